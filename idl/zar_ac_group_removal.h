// How a group is taken out when a freshly read stream no longer holds it: that very node, by
// identity, never another group that happens to carry the same name. Internal to the extension;
// never in the type library.
#pragma once

#include "platform/com/unknown.h"

// On a group node.
struct IZARACGroupRemoval : IUnknown {
  GATRIX_IID(0x5E2B26FD, 0x968F, 0x466F, 0x95, 0x8E, 0x63, 0x68, 0x2B, 0x12, 0xB9, 0x45);
  // The delete command's steps for this node: the confirmation rule, the list's removal, then
  // ObjectDeleted to the other extensions.
  virtual HRESULT DeleteStale() = 0;
};

// On the group list.
struct IZARACGroupListRemoval : IUnknown {
  GATRIX_IID(0xAB29A0F2, 0xB8BC, 0x4A07, 0xA9, 0xAC, 0xFD, 0x50, 0x70, 0xA0, 0x2D, 0x21);
  // Audits the removal under the node's name, takes the node out of the navigator, shuts it down
  // and drops it; E_FAIL when the list does not hold `node`.
  virtual HRESULT RemoveGroupNode(IUnknown* node) = 0;
};
