#include "users_groups/record_identity.h"

#include <algorithm>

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

std::vector<ComPtr<IZARACGroupObj>> ManagerGroups(IZARGatrix* manager) {
  std::vector<ComPtr<IZARACGroupObj>> groups;
  if (manager == nullptr) return groups;
  std::vector<IZARACGroupObj*> filled(kManagerGroupLimit, nullptr);
  LONG size = 0;
  manager->GetGroupList(kManagerGroupLimit, &size, filled.data());
  // Whatever the answer, every entry handed out is taken over, so none is leaked.
  const LONG used = std::clamp<LONG>(size, 0, kManagerGroupLimit);
  for (LONG i = 0; i < kManagerGroupLimit; ++i) {
    if (filled[i] == nullptr) continue;
    ComPtr<IZARACGroupObj> group;
    group.Attach(filled[i]);
    if (i < used) groups.push_back(std::move(group));
  }
  return groups;
}
