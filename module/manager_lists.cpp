#include "module/manager_groups.h"

#include <algorithm>

std::vector<ComPtr<IZARACGroupObj>> FetchManagerGroups(IZARGatrix* manager, LONG max_count) {
  const LONG size = std::max<LONG>(max_count, 0);
  std::vector<IZARACGroupObj*> filled(static_cast<size_t>(size), nullptr);
  LONG count = 0;
  const HRESULT hr = manager->GetGroupList(size, &count, filled.data());
  const LONG used = SUCCEEDED(hr) ? std::clamp<LONG>(count, 0, size) : 0;
  // Every entry filled is ours to release, used or not: a failing call may fill some too.
  std::vector<ComPtr<IZARACGroupObj>> groups;
  for (LONG i = 0; i < size; ++i) {
    ComPtr<IZARACGroupObj> group;
    group.Attach(filled[static_cast<size_t>(i)]);
    if (i < used && group) groups.push_back(std::move(group));
  }
  return groups;
}
