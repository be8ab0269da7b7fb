// IZARACPermsObj, the interface every permission set implements (attachment to its owner, name,
// reset, clone, merge, help), and IZARACPermsObj_Priv, which the permissions list asks after
// reading a group to learn whether a set was loaded.
#pragma once

#include "platform/automation/idispatch.h"

// The presets of IZARACPermsObj::Reset; every other value is refused with E_FAIL.
enum eResetType : LONG {
  ertNone = 0,
  ertDeleted = 1,   // no rights
  ertAdmin = 2,     // the administrators group's rights
  ert_Admin = 3,    // the built-in administrator's rights
  ertEveryone = 4,  // the everyone group's rights
};

struct IZARACPermsObj : IDispatch {
  GATRIX_IID(0x3D145578, 0x70FB, 0x11D1, 0xA6, 0x90, 0x82, 0x5F, 0x75, 0xF9, 0xC4, 0x75);
  virtual HRESULT Initialize(IUnknown* framework_sink, IUnknown* gardix, IUnknown* parent) = 0;
  virtual HRESULT Shutdown() = 0;
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT Reset(eResetType type) = 0;
  virtual HRESULT Clone(IZARACPermsObj** copy) = 0;
  virtual HRESULT Merge(IZARACPermsObj* target) = 0;
  virtual HRESULT ShowHelp(IUnknown* help) = 0;
  virtual HRESULT ShowCompanionHelp(IUnknown* help) = 0;
  virtual HRESULT ShowCompanionHelpProp(IUnknown* help, LONG property_id) = 0;
};

struct IZARACPermsObj_Priv : IUnknown {
  GATRIX_IID(0xEA722487, 0xEF7C, 0x48F9, 0x99, 0x62, 0x5A, 0xFB, 0xEB, 0x5B, 0xDE, 0x4B);
  // S_OK once the set was read from a stream, S_FALSE before.
  virtual HRESULT IsLoaded() = 0;
};
