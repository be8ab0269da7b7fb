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

template <typename Record>
using ListQuery = HRESULT (IZARGatrix::*)(LONG, LONG*, Record**);

// Takes over every entry a list query handed out, so none is leaked; keeps the first `used`.
template <typename Record>
void TakeOver(Record** filled, LONG capacity, LONG used, std::vector<ComPtr<Record>>* records) {
  used = std::clamp<LONG>(used, 0, capacity);
  for (LONG i = 0; i < capacity; ++i) {
    if (filled[i] == nullptr) continue;
    ComPtr<Record> record;
    record.Attach(filled[i]);
    if (i < used) records->push_back(std::move(record));
  }
}

template <typename Record>
std::vector<ComPtr<Record>> ManagerRecords(IZARGatrix* manager, ListQuery<Record> query) {
  std::vector<ComPtr<Record>> records;
  if (manager == nullptr) return records;
  // Every user's load asks for the groups, and data sets hold few: a small array first, the
  // whole room only when the list does not fit in it.
  constexpr LONG kFirstTry = 32;
  Record* few[kFirstTry] = {};
  LONG size = 0;
  const HRESULT hr = (manager->*query)(kFirstTry, &size, few);
  TakeOver(few, kFirstTry, SUCCEEDED(hr) ? size : 0, &records);
  if (hr != ZAR_E_ARRAY_FULL || size <= kFirstTry) return records;
  records.clear();
  std::vector<Record*> filled(kManagerListLimit, nullptr);
  (manager->*query)(kManagerListLimit, &size, filled.data());
  TakeOver(filled.data(), kManagerListLimit, size, &records);
  return records;
}

}  // namespace

std::vector<ComPtr<IZARACGroupObj>> ManagerGroups(IZARGatrix* manager) {
  return ManagerRecords<IZARACGroupObj>(manager, &IZARGatrix::GetGroupList);
}

std::vector<ComPtr<IZARACUserObj>> ManagerUsers(IZARGatrix* manager) {
  return ManagerRecords<IZARACUserObj>(manager, &IZARGatrix::GetUserList);
}

ManagerGroupFinder::ManagerGroupFinder(IZARGatrix* manager) : manager_(manager) {
  if (manager != nullptr) ComQuery(manager, &lookup_);
}

ComPtr<IZARACGroupObj> ManagerGroupFinder::Find(const GUID& guid) {
  if (lookup_) {
    ComPtr<IZARACGroupObj> group;
    return lookup_->FindGroupByGuid(&guid, group.GetAddressOf()) == S_OK ? group : nullptr;
  }
  if (!listed_) {
    groups_ = ManagerGroups(manager_);
    listed_ = true;
  }
  for (const auto& group : groups_) {
    GUID held{};
    if (SUCCEEDED(RecordGuid(group.Get(), &held)) && held == guid) return group;
  }
  return nullptr;
}
