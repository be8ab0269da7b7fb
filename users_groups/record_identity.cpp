#include "users_groups/record_identity.h"

#include "idl/zar_guid_identification.h"

HRESULT RecordGuid(IUnknown* record, GUID* guid) {
  ComPtr<IZARGUIDIdentification> identity;
  if (HRESULT hr = ComQuery(record, &identity); FAILED(hr)) return hr;
  return identity->GetGUID(guid);
}

bool IsRecordOf(IUnknown* record, const GUID* object) {
  if (object == nullptr) return false;
  ComPtr<IZARGUIDIdentification> identity;
  if (FAILED(ComQuery(record, &identity))) return false;
  GUID guid = *object;
  return identity->IsEqualGUID(&guid) == S_OK;
}
