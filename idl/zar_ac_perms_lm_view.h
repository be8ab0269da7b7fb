// IZARACPermsLMView: a group's rights in the operator's view, nineteen booleans (0 not granted,
// any other value granted) and a runtime level from 1 to 999. Dispid 6 is unused. Properties
// whose dispatch names start with an underscore keep them there; their C++ names drop it.
#pragma once

#include "idl/zar_runtime_rights.h"
#include "platform/automation/idispatch.h"

struct IZARACPermsLMView : IDispatch {
  GATRIX_IID(0x86FA9EE1, 0xDF7E, 0x11D1, 0xAE, 0x1F, 0x00, 0x60, 0x08, 0x48, 0x42, 0x5F);
  // Properties in dispatch-id order, 1 to 21 without 6.
  virtual HRESULT get_EditPanels(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditPanels(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditScripts(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditScripts(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditLogging(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditLogging(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditAlarming(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditAlarming(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditPLCDrivers(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditPLCDrivers(VARIANT_BOOL value) = 0;
  virtual HRESULT get_RuntimeLevel(LONG* value) = 0;
  virtual HRESULT put_RuntimeLevel(LONG value) = 0;
  GATRIX_RUNTIME_RIGHTS(GATRIX_DECLARE_BOOLEAN_PROPERTY)
};
