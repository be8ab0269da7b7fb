// IZARGatrix_Sane: the manager's check-out operations on the data set and the list and
// add/delete operations in script-friendly form (safe arrays in VARIANTs). Implemented by
// ZARGatrix; called by the manager's own commands and by host scripts.
#pragma once

#include "platform/automation/variant.h"
#include "platform/com/unknown.h"

struct IZARGatrix_Sane : IUnknown {
  GATRIX_IID(0xFC95240B, 0xB77F, 0x4F4E, 0x87, 0x0B, 0x4A, 0x60, 0xA6, 0x15, 0xDE, 0x25);
  virtual HRESULT CheckOut() = 0;
  virtual HRESULT CheckIn() = 0;
  virtual HRESULT UndoCheckOut() = 0;
  virtual HRESULT GetPermsForGroup(BSTR group, GUID* perm_type, IUnknown** perms) = 0;
  virtual HRESULT GetUserList(VARIANT* users) = 0;
  virtual HRESULT GetGroupList(VARIANT* groups) = 0;
  virtual HRESULT AddUserInternal(BSTR user, BSTR password, BSTR remote_user, BSTR domain,
                                  IUnknown** created) = 0;
  virtual HRESULT DeleteUserInternal(BSTR user) = 0;
  virtual HRESULT AddGroupInternal(BSTR group, IUnknown** created) = 0;
  virtual HRESULT DeleteGroupInternal(BSTR group) = 0;
  virtual HRESULT GetAllSupportedPerms(VARIANT* perms) = 0;
};
