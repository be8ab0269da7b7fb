// IZARACPermsDurodode: a group's rights in Durodode, eight booleans (0 not granted, any other
// value granted).
#pragma once

#include "platform/automation/idispatch.h"

// A dual interface: each right is a get_/put_ pair, so the eight properties take sixteen vtable
// slots after those of IDispatch, and callers bound to the vtable depend on that order staying as
// it is.
struct IZARACPermsDurodode : IDispatch {
  GATRIX_IID(0xFB5C4AE6, 0x8280, 0x46F5, 0x8E, 0x2D, 0x47, 0x84, 0x24, 0xEE, 0xBF, 0x34);
  // Properties in dispatch-id order, 3 to 10.
  virtual HRESULT get_Upload(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Upload(VARIANT_BOOL value) = 0;
  virtual HRESULT get_Download(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Download(VARIANT_BOOL value) = 0;
  virtual HRESULT get_GoOnline(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_GoOnline(VARIANT_BOOL value) = 0;
  virtual HRESULT get_Forces(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Forces(VARIANT_BOOL value) = 0;
  // FileAccess is the fifth property, so its dispatch id is 3 + 4 = 7; Upload holds 3 and Password
  // 10.
  virtual HRESULT get_FileAccess(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_FileAccess(VARIANT_BOOL value) = 0;
  virtual HRESULT get_LogicEdit(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_LogicEdit(VARIANT_BOOL value) = 0;
  virtual HRESULT get_DataEdit(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_DataEdit(VARIANT_BOOL value) = 0;
  virtual HRESULT get_Password(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Password(VARIANT_BOOL value) = 0;
};
