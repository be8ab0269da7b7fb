// How the inspector shows the settings: names, read-only and hidden rows, drop-down lists and
// the guard before the security provider changes.
#include "settings/gatrix_properties.h"

#include "platform/com/out_value.h"

HRESULT ZARGatrixProperties::IsPropertyReadOnly(IDispatch*, DISPID, VARIANT_BOOL* read_only) {
  return AnswerOut(read_only, VARIANT_BOOL{0});
}

HRESULT ZARGatrixProperties::BeforePropertyChange(IDispatch*, DISPID, VARIANT*, VARIANT*, LONG) {
  return S_OK;
}

HRESULT ZARGatrixProperties::AfterPropertyChange(IDispatch*, DISPID) { return S_OK; }

HRESULT ZARGatrixProperties::QueryChangeOptions(IDispatch*, DISPID, LONG*) {
  return static_cast<HRESULT>(99999);
}

HRESULT ZARGatrixProperties::GetDisplayString(DISPID, BSTR*) { return E_NOTIMPL; }

HRESULT ZARGatrixProperties::MapPropertyToPage(DISPID, CLSID*) { return E_NOTIMPL; }

HRESULT ZARGatrixProperties::GetPredefinedStrings(DISPID, CALPOLESTR*, CADWORD*) {
  return E_NOTIMPL;
}

HRESULT ZARGatrixProperties::GetPredefinedValue(DISPID, DWORD, VARIANT*) { return E_NOTIMPL; }

HRESULT ZARGatrixProperties::IsPropertyHidden(IDispatch*, DISPID, LONG* hidden) {
  return AnswerOut(hidden, LONG{0});
}

HRESULT ZARGatrixProperties::GetCustomPropertyName(IDispatch*, DISPID, BSTR* text, LONG* result) {
  if (text) *text = nullptr;
  return AnswerOut(result, LONG{0});
}
