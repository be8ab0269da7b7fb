/*
 * Builds the manager extension together with its one audit settings object and hands that object
 * out by CLSID; the settings report the enabled flag fixed at creation as 1 or 0.
 */
#include "host/gdx_manager_extension.h"

HRESULT GdxAuditSettings::Create(bool enabled, ComPtr<GdxAuditSettings>* settings) {
  if (HRESULT hr = CreateObject(settings); FAILED(hr)) return hr;
  (*settings)->enabled_ = enabled;
  return S_OK;
}

HRESULT GdxAuditSettings::GetAuditEnabled(LONG* enabled) {
  if (enabled == nullptr) return E_POINTER;
  *enabled = enabled_ ? 1 : 0;
  return S_OK;
}

HRESULT GdxManagerExtension::Create(bool audit_enabled, ComPtr<GdxManagerExtension>* extension) {
  if (HRESULT hr = CreateObject(extension); FAILED(hr)) return hr;
  return GdxAuditSettings::Create(audit_enabled, &(*extension)->audit_settings_);
}

HRESULT GdxManagerExtension::GetObject(REFCLSID clsid, IUnknown** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // Any CLSID other than CLSID_GdxAuditSettings is E_FAIL, with *object already set to null.
  if (!IsEqualCLSID(clsid, CLSID_GdxAuditSettings)) return E_FAIL;
  return audit_settings_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(object));
}
