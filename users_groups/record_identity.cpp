/*
 * Every identity question goes through the record's IZARGUIDIdentification. A record without it
 * gives the query's failure from RecordGuid, and false from IsRecordOf.
 */
#include "users_groups/record_identity.h"

#include "idl/zar_guid_identification.h"
#include "module/manager_lists.h"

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
  // Only S_OK counts as equal.
  return identity->IsEqualGUID(&guid) == S_OK;
}

ManagerGroupFinder::ManagerGroupFinder(IZARGatrix* manager) : manager_(manager) {
  // A failed query leaves lookup_ null, so Find falls back to the copied list.
  if (manager != nullptr) ComQuery(manager, &lookup_);
}

ComPtr<IZARACGroupObj> ManagerGroupFinder::Find(const GUID& guid) {
  if (lookup_) {
    ComPtr<IZARACGroupObj> group;
    // When the lookup exists, its answer is final: anything but S_OK means not found, and the list
    // is never consulted.
    return lookup_->FindGroupByGuid(&guid, group.GetAddressOf()) == S_OK ? group : nullptr;
  }
  if (!listed_) {
    // The list is copied once, so groups the manager gains after the first Find are not seen by
    // this finder.
    groups_ = ManagerGroups(manager_);
    listed_ = true;
  }
  for (const auto& group : groups_) {
    GUID held{};
    if (SUCCEEDED(RecordGuid(group.Get(), &held)) && held == guid) return group;
  }
  return nullptr;
}
