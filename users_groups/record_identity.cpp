#include "users_groups/record_identity.h"

#include "idl/zar_guid_identification.h"
#include "platform/com/com_ptr.h"

HRESULT RecordGuid(IUnknown* record, GUID* guid) {
  if (guid == nullptr) return E_POINTER;
  ComPtr<IZARGUIDIdentification> identity;
  if (record == nullptr || FAILED(ComQuery(record, &identity))) return E_NOINTERFACE;
  return identity->GetGUID(guid);
}

bool RecordHasGuid(IUnknown* record, const GUID* guid) {
  if (guid == nullptr) return false;
  ComPtr<IZARGUIDIdentification> identity;
  if (record == nullptr || FAILED(ComQuery(record, &identity))) return false;
  GUID wanted = *guid;
  return identity->IsEqualGUID(&wanted) == S_OK;
}
