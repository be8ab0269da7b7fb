// IZARACPermsKelvane: a group's rights in the Kelvane, four booleans (0 not granted, any other
// value granted).
#pragma once

#include "platform/automation/idispatch.h"

struct IZARACPermsKelvane : IDispatch {
  GATRIX_IID(0x571250AC, 0x9FAC, 0x4FF1, 0x99, 0x1C, 0x99, 0xEC, 0xF2, 0x0E, 0x8A, 0xC9);
  // Properties in dispatch-id order, 1 to 4.
  virtual HRESULT get_CheckInOut(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_CheckInOut(VARIANT_BOOL value) = 0;
  virtual HRESULT get_OverrideCheckout(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_OverrideCheckout(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditGroupList(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditGroupList(VARIANT_BOOL value) = 0;
  virtual HRESULT get_DeleteDrawer(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_DeleteDrawer(VARIANT_BOOL value) = 0;
};
