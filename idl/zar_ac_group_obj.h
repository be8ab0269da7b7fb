// IZARACGroupObj, the dual interface of a group's record: attachment to its group node, the
// group's name and description, and the built-in presets. Implemented by ZARACGroupObj.
#pragma once

#include "idl/zar_ac_perms_obj.h"
#include "platform/automation/idispatch.h"

struct IZARACGroupObj : IDispatch {
  GATRIX_IID(0x3D145564, 0x70FB, 0x11D1, 0xA6, 0x90, 0x82, 0x5F, 0x75, 0xF9, 0xC4, 0x75);
  // The framework sink may be null (no user interface); always S_OK.
  virtual HRESULT Initialize(IUnknown* framework_sink, IUnknown* extensions, IUnknown* parent) = 0;
  virtual HRESULT Shutdown() = 0;
  // A new BSTR the caller frees (null for no name).
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_Description(BSTR* description) = 0;
  virtual HRESULT put_Description(BSTR description) = 0;
  // ertDeleted, ertAdmin and ertEveryone; any other type is refused with E_FAIL.
  virtual HRESULT Reset(eResetType type) = 0;
};
