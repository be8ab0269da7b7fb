// How a user is taken out when a freshly read "Users" stream no longer holds it: that very node,
// by identity, never another user that happens to carry the same name. Internal to the
// extension; never in the type library.
#pragma once

#include "platform/com/unknown.h"

// On a user node.
struct IZARACUserRemoval : IUnknown {
  GATRIX_IID(0x3F0C8E51, 0x7A2D, 0x4B6E, 0x9D, 0x14, 0x5C, 0x2B, 0xA7, 0x61, 0xE0, 0x93);
  // The delete command's steps without its edit test: the refusals (the logged-in user, the
  // reserved user), the confirmation rule, the list's removal of this node, then ObjectDeleted
  // to the other extensions.
  virtual HRESULT DeleteStale() = 0;
};

// On the user list.
struct IZARACUserListRemoval : IUnknown {
  GATRIX_IID(0x8B6D41A7, 0x2E93, 0x4C05, 0xB1, 0x7F, 0x09, 0xD4, 0x3A, 0x6C, 0x52, 0xE8);
  // Audits the removal under the node's name, takes the node out of the navigator, shuts it down
  // and drops it; E_FAIL when the list does not hold `node`.
  virtual HRESULT RemoveUserNode(IUnknown* node) = 0;
};
