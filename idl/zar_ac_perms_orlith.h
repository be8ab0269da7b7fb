// IZARACPermsOrlith: a group's rights in Orlith, twenty booleans for editing and running
// screens and scripts (0 not granted, any other value granted) and a runtime level.
#pragma once

#include "idl/zar_runtime_rights.h"
#include "platform/automation/idispatch.h"

struct IZARACPermsOrlith : IDispatch {
  GATRIX_IID(0x3D145592, 0x70FB, 0x11D1, 0xA6, 0x90, 0x82, 0x5F, 0x75, 0xF9, 0xC4, 0x75);
  // Properties in dispatch-id order, 1 to 21.
  virtual HRESULT get_AccessEditor(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_AccessEditor(VARIANT_BOOL value) = 0;
  virtual HRESULT get_WindowCreate(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_WindowCreate(VARIANT_BOOL value) = 0;
  virtual HRESULT get_WindowModify(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_WindowModify(VARIANT_BOOL value) = 0;
  virtual HRESULT get_WindowDelete(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_WindowDelete(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditDatabase(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditDatabase(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditAppScripts(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditAppScripts(VARIANT_BOOL value) = 0;
  virtual HRESULT get_RuntimeLevel(LONG* value) = 0;
  virtual HRESULT put_RuntimeLevel(LONG value) = 0;
  GATRIX_RUNTIME_RIGHTS(GATRIX_DECLARE_BOOLEAN_PROPERTY)
};
