// The data set's groups as the approval cells see them: fetched from the manager once, sorted by
// name, and kept with their references until the groups are refreshed.
#include <algorithm>

#include "idl/zar_guid_identification.h"
#include "module/manager_lists.h"
#include "platform/automation/utf.h"
#include "platform/text/ascii_case.h"
#include "settings/approval_group_properties.h"

namespace {

// Names are compared without regard to letter case, as folded UTF-8 bytes.
std::string FoldedName(std::u16string_view name) { return LowerAscii(Utf16ToUtf8(name)); }

}  // namespace

void ZARGatrixESigApprovalGroupProperties::ClearGroupCache() {
  group_by_name_.clear();
  groups_.clear();
  cache_valid_ = false;
}

void ZARGatrixESigApprovalGroupProperties::EnsureGroupCache() {
  // Without a manager the cells keep the names they have.
  if (!manager_ || cache_valid_) return;
  ClearGroupCache();

  std::vector<ComPtr<IZARACGroupObj>> groups;
  // Groups that cannot be read prove no cell's group gone: every cell keeps its GUID, so that a
  // save keeps it, and the cache is built again at the next need.
  if (FAILED(ReadManagerGroups(manager_.Get(), &groups))) return;
  struct Named {
    CachedGroup entry;
    std::string key;
  };
  std::vector<Named> named;
  for (ComPtr<IZARACGroupObj>& group : groups) {
    Bstr name;
    group->get_Name(name.Out());
    std::string key = FoldedName(name.View());
    named.push_back({{std::move(group), std::move(name)}, std::move(key)});
  }
  std::stable_sort(named.begin(), named.end(),
                   [](const Named& a, const Named& b) { return a.key < b.key; });

  std::array<std::array<bool, 2>, 2> matched{};
  for (Named& item : named) {
    group_by_name_.try_emplace(std::move(item.key), groups_.size());
    const CachedGroup& cached = groups_.emplace_back(std::move(item.entry));
    ComPtr<IZARGUIDIdentification> identity;
    if (FAILED(ComQuery(cached.group.Get(), &identity))) continue;
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 2; ++column) {
        Cell& cell = cells_[row][column];
        if (matched[row][column] || identity->IsEqualGUID(&cell.guid) != S_OK) continue;
        cell.name = cached.name;
        matched[row][column] = true;
      }
    }
  }

  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      if (matched[row][column]) continue;
      Cell& cell = cells_[row][column];
      if (context_ == kOverrideLevel && cell.guid == DefaultApprovalGroupGuid) {
        cell.name = Bstr(DefaultText(cell));
      } else {
        cell.guid = GUID{};
        cell.name = Bstr(NotAssignedText());
      }
    }
  }
  cache_valid_ = true;
}

GUID ZARGatrixESigApprovalGroupProperties::FindGroupGuid(std::u16string_view name) {
  EnsureGroupCache();
  const std::string key = FoldedName(name);
  if (auto found = group_by_name_.find(key); found != group_by_name_.end()) {
    ComPtr<IZARGUIDIdentification> identity;
    GUID guid{};
    if (SUCCEEDED(ComQuery(groups_[found->second].group.Get(), &identity)) &&
        SUCCEEDED(identity->GetGUID(&guid))) {
      return guid;
    }
  }
  if (key == FoldedName(NotAssignedText())) return GUID{};
  if (context_ == kOverrideLevel) {
    for (const auto& row : cells_) {
      for (const Cell& cell : row) {
        if (key == FoldedName(DefaultText(cell))) return DefaultApprovalGroupGuid;
      }
    }
  }
  return GUID{};
}

Bstr ZARGatrixESigApprovalGroupProperties::FindGroupName(const GUID& guid) {
  if (guid == GUID{}) return Bstr(NotAssignedText());
  EnsureGroupCache();
  for (const CachedGroup& cached : groups_) {
    ComPtr<IZARGUIDIdentification> identity;
    GUID asked = guid;
    if (SUCCEEDED(ComQuery(cached.group.Get(), &identity)) &&
        identity->IsEqualGUID(&asked) == S_OK) {
      return cached.name;
    }
  }
  return Bstr(NotAssignedText());
}
