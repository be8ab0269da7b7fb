/*
 * Reads the manager's group and user lists through one template that hands a pointer to an
 * IZARGatrix list method to TakeWholeList, then drops null entries, so callers see only non-null
 * counted references.
 */
#include "module/manager_lists.h"

#include "util/whole_list.h"

namespace {

template <typename Record>
using ListQuery = HRESULT (IZARGatrix::*)(LONG, LONG*, Record**);

template <typename Record>
HRESULT ReadManagerRecords(IZARGatrix* manager, ListQuery<Record> query,
                           std::vector<ComPtr<Record>>* records) {
  records->clear();
  // The vector is already cleared, so a null manager yields an empty list and E_POINTER.
  if (manager == nullptr) return E_POINTER;
  const HRESULT hr = TakeWholeList<Record>(
      [&](LONG room, LONG* count, Record** array) { return (manager->*query)(room, count, array); },
      records);
  // Null records are removed even when the query failed, and the query's HRESULT is returned
  // unchanged.
  std::erase_if(*records, [](const ComPtr<Record>& record) { return !record; });
  return hr;
}

}  // namespace

HRESULT ReadManagerGroups(IZARGatrix* manager, std::vector<ComPtr<IZARACGroupObj>>* groups) {
  return ReadManagerRecords<IZARACGroupObj>(manager, &IZARGatrix::GetGroupList, groups);
}

std::vector<ComPtr<IZARACGroupObj>> ManagerGroups(IZARGatrix* manager) {
  std::vector<ComPtr<IZARACGroupObj>> groups;
  ReadManagerGroups(manager, &groups);
  return groups;
}

std::vector<ComPtr<IZARACUserObj>> ManagerUsers(IZARGatrix* manager) {
  std::vector<ComPtr<IZARACUserObj>> users;
  ReadManagerRecords<IZARACUserObj>(manager, &IZARGatrix::GetUserList, &users);
  return users;
}
