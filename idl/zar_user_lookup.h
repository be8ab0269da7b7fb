// IZARUserLookup: how the extension's own objects find a user without a capped copy of the
// whole list. The user list answers it from its indexes; the manager answers it by asking its
// user list (an inactive manager finds nobody). Not in the type library: outside callers keep
// IZARGatrix::GetUserList.
#pragma once

#include "platform/automation/bstr.h"
#include "platform/com/unknown.h"

struct IZARACUserObj;

struct IZARUserLookup : IUnknown {
  GATRIX_IID(0x9DC032AA, 0xBAD9, 0x432F, 0xB5, 0x81, 0xAB, 0x18, 0x66, 0x0D, 0x59, 0x7E);
  // The first user in list order whose name equals `name` with ASCII letters folded
  // (platform/text/ascii_case.h). S_OK and a counted record, or S_FALSE and null. A null or
  // empty name matches nobody.
  virtual HRESULT FindUserByName(BSTR name, IZARACUserObj** user) = 0;
  // The user with this GUID: S_OK and a counted record, or S_FALSE and null.
  virtual HRESULT FindUserByGuid(const GUID* guid, IZARACUserObj** user) = 0;
  // The first user in list order mapped to this Windows account: its SecureLoginName equals
  // `account` and its SecureAuthority equals `domain`, both with ASCII letters folded (null and
  // empty are equal). Both empty: S_FALSE. S_OK and a counted record, or S_FALSE and null.
  virtual HRESULT FindUserByAccount(BSTR domain, BSTR account, IZARACUserObj** user) = 0;
  // The number of users, uncapped.
  virtual HRESULT GetUserCount(LONG* count) = 0;
};
