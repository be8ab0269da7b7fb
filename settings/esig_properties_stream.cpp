// The e-signature configuration's own record: its version only. The values are fields of the
// settings' stream, which the settings object reads and writes through IZARESigValues.
#include "idl/gatrix_classes.h"
#include "module/extension_module.h"
#include "settings/esig_properties.h"
#include "util/coding.h"

HRESULT ZARGatrixESigProperties::GetClassID(CLSID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  *clsid = CLSID_ZARGatrixESigProperties;
  return S_OK;
}

HRESULT ZARGatrixESigProperties::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

HRESULT ZARGatrixESigProperties::Load(IStream* stream) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  uint32_t version = 0;
  if (HRESULT hr = ReadU32(stream, &version); FAILED(hr)) return hr;
  // Kept, not judged: every version so far has the same record.
  record_version_ = version;
  dirty_ = false;
  return S_OK;
}

HRESULT ZARGatrixESigProperties::Save(IStream* stream, BOOL) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  if (HRESULT hr = WriteU32(stream, kRecordVersion); FAILED(hr)) return hr;
  dirty_ = false;
  return S_OK;
}

HRESULT ZARGatrixESigProperties::GetSizeMax(ULARGE_INTEGER* size) {
  if (size == nullptr) return E_POINTER;
  size->QuadPart = sizeof(uint32_t);
  return S_OK;
}
