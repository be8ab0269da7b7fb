// What an inspected object may answer to change how the inspector shows its properties:
// read-only and hidden properties, a veto before a change, custom names and edit dialogs, and
// properties opened on their own. The extension implements them; the host's inspector asks.
#pragma once

#include "hostapi/handles.h"
#include "platform/automation/idispatch.h"

struct IZARPropertyReadOnly : IUnknown {
  GATRIX_IID(0x89D57BD3, 0x72A5, 0x43CC, 0x86, 0xF7, 0x86, 0x8D, 0x34, 0x89, 0x04, 0x03);
  virtual HRESULT IsPropertyReadOnly(IDispatch* object, DISPID id, VARIANT_BOOL* read_only) = 0;
};

struct IZARPropertyVisibility : IUnknown {
  GATRIX_IID(0xA22EF6E8, 0x5F51, 0x4AD3, 0x88, 0xF8, 0x13, 0x13, 0x1A, 0x55, 0x8D, 0x55);
  // hidden 1 keeps the property out of the inspector.
  virtual HRESULT IsPropertyHidden(IDispatch* object, DISPID id, LONG* hidden) = 0;
};

struct IZARPropertyChangeHook : IUnknown {
  GATRIX_IID(0xDE932F3C, 0x313A, 0x48A7, 0xBF, 0xDC, 0xBB, 0x45, 0x88, 0x52, 0x5F, 0x04);
  // Called before the inspector puts a new value; a failure vetoes the put.
  virtual HRESULT BeforePropertyChange(IDispatch* object, DISPID id, VARIANT* new_value,
                                       VARIANT* old_value, LONG reserved) = 0;
  virtual HRESULT AfterPropertyChange(IDispatch* object, DISPID id) = 0;
  virtual HRESULT QueryChangeOptions(IDispatch* object, DISPID id, LONG* options) = 0;

  // What QueryChangeOptions answers for an object without change options.
  static constexpr HRESULT kNoChangeOptions = 99999;
};

struct IZARPropertyInspectorCustomEdit : IUnknown {
  GATRIX_IID(0x3F31C4FF, 0xD44F, 0x4CCA, 0xBB, 0xE9, 0xAA, 0xF3, 0xB6, 0xF6, 0x23, 0x6F);
  virtual HRESULT SupportCustomEditDialog(IDispatch* object, DISPID id, LONG* result) = 0;
  // result 1: the dialog changed the value.
  virtual HRESULT DisplayCustomEditDialog(HWND parent, IDispatch* object, DISPID id,
                                          LONG* result) = 0;
  virtual HRESULT SupportIconOnLeft(IDispatch* object, DISPID id, LONG* result) = 0;
  virtual HRESULT GetLeftIconHandle(IDispatch* object, DISPID id, HBITMAP* icon) = 0;
  virtual HRESULT SupportCustomViewOnRight(IDispatch* object, DISPID id, LONG* result) = 0;
  virtual HRESULT GetCustomViewInfo(IDispatch* object, DISPID id, BSTR* text, LONG* result) = 0;
  // result 1: `text` is the name to show in place of the property's own.
  virtual HRESULT GetCustomPropertyName(IDispatch* object, DISPID id, BSTR* text,
                                        LONG* result) = 0;
};

struct IZARPropertyInspectorCustomEdit2 : IZARPropertyInspectorCustomEdit {
  GATRIX_IID(0x27B5D282, 0x9494, 0x4700, 0x85, 0xBC, 0xFD, 0xFD, 0x5E, 0x5C, 0xE0, 0x65);
  // S_OK when the property is edited only through its dialog.
  virtual HRESULT HasCustomEditDialog(DISPID id) = 0;
};

struct IZARPropertyAutoExpand : IUnknown {
  GATRIX_IID(0xD725A1E2, 0xF338, 0x43C1, 0xBD, 0x59, 0xFC, 0xF2, 0x19, 0x99, 0xF8, 0x93);
  // S_OK: open the object-valued property `id` without the user asking.
  virtual HRESULT ShouldAutoExpand(IDispatch* object, DISPID id) = 0;
  virtual HRESULT ShouldAutoCollapse(IDispatch* object, DISPID id) = 0;
};
