// IZARGatrix: the access-control manager's public interface. Only the permission query is
// declared so far, which the permission sets use to learn the current user's rights; the
// manager adds its other methods.
#pragma once

#include "platform/com/unknown.h"

struct IZARGatrix : IUnknown {
  GATRIX_IID(0x122535E8, 0xDDDF, 0x40AA, 0xA8, 0xF9, 0xB4, 0xA5, 0xC0, 0x2B, 0xD5, 0x44);
  // The user's merged rights in the product area whose interface is `perm_type`: a counted
  // permission set in `perms`, or a failure and null.
  virtual HRESULT GetPerms(BSTR user, const IID* perm_type, IUnknown** perms) = 0;
};
