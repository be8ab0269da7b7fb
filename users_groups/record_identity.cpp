#include "users_groups/record_identity.h"

#include <algorithm>

#include "idl/zar_guid_identification.h"
#include "idl/zar_list_results.h"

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

namespace {

// Takes over every entry a list query handed out, so none is leaked; keeps the first `used`.
void TakeOver(IZARACGroupObj** filled, LONG capacity, LONG used,
              std::vector<ComPtr<IZARACGroupObj>>* groups) {
  used = std::clamp<LONG>(used, 0, capacity);
  for (LONG i = 0; i < capacity; ++i) {
    if (filled[i] == nullptr) continue;
    ComPtr<IZARACGroupObj> group;
    group.Attach(filled[i]);
    if (i < used) groups->push_back(std::move(group));
  }
}

}  // namespace

std::vector<ComPtr<IZARACGroupObj>> ManagerGroups(IZARGatrix* manager) {
  std::vector<ComPtr<IZARACGroupObj>> groups;
  if (manager == nullptr) return groups;
  // Every user's load asks, and data sets hold few groups: a small array first, the whole room
  // only when the list does not fit in it.
  constexpr LONG kFirstTry = 32;
  IZARACGroupObj* few[kFirstTry] = {};
  LONG size = 0;
  const HRESULT hr = manager->GetGroupList(kFirstTry, &size, few);
  TakeOver(few, kFirstTry, SUCCEEDED(hr) ? size : 0, &groups);
  if (hr != ZAR_E_ARRAY_FULL || size <= kFirstTry) return groups;
  groups.clear();
  std::vector<IZARACGroupObj*> filled(kManagerGroupLimit, nullptr);
  manager->GetGroupList(kManagerGroupLimit, &size, filled.data());
  TakeOver(filled.data(), kManagerGroupLimit, size, &groups);
  return groups;
}
