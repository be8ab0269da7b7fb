// IZARACPermsSink: how a permission set asks its owner, the permission-set node, for the name of
// the group whose rights it holds.
#pragma once

#include "platform/com/unknown.h"

struct IZARACPermsSink : IUnknown {
  GATRIX_IID(0x3D145579, 0x70FB, 0x11D1, 0xA6, 0x90, 0x82, 0x5F, 0x75, 0xF9, 0xC4, 0x75);
  // A new BSTR the caller frees.
  virtual HRESULT GetGroupName(BSTR* name) = 0;
};
