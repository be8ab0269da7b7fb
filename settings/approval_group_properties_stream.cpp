// The approval groups' record inside the settings stream: a version word and the four cells'
// GUIDs, check-in before destroy, first approver before second.
#include "idl/gatrix_classes.h"
#include "module/extension_module.h"
#include "settings/approval_group_properties.h"
#include "util/coding.h"

HRESULT ZARGatrixESigApprovalGroupProperties::GetClassID(CLSID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  *clsid = CLSID_ZARGatrixESigApprovalGroupProperties;
  return S_OK;
}

HRESULT ZARGatrixESigApprovalGroupProperties::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

HRESULT ZARGatrixESigApprovalGroupProperties::Load(IStream* stream) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  if (HRESULT hr = ReadU32(stream, &record_version_); FAILED(hr)) return hr;
  // A cell whose GUID cannot be read names no group; the cells before it keep what they read.
  for (auto& row : cells_) {
    for (Cell& cell : row) {
      cell.guid = GUID{};
      if (HRESULT hr = ReadGuid(stream, &cell.guid); FAILED(hr)) return hr;
    }
  }
  // The names come from the groups only when the cache is built here; a cache built before is
  // kept, and with it the names the cells had.
  EnsureGroupCache();
  dirty_ = false;
  return S_OK;
}

HRESULT ZARGatrixESigApprovalGroupProperties::Save(IStream* stream, BOOL) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  if (HRESULT hr = WriteU32(stream, kRecordVersion); FAILED(hr)) return hr;
  for (const auto& row : cells_) {
    for (const Cell& cell : row) {
      if (HRESULT hr = WriteGuid(stream, cell.guid); FAILED(hr)) return hr;
    }
  }
  dirty_ = false;
  return S_OK;
}

HRESULT ZARGatrixESigApprovalGroupProperties::GetSizeMax(ULARGE_INTEGER* size) {
  if (size == nullptr) return E_POINTER;
  size->QuadPart = kRecordSize;
  return S_OK;
}
