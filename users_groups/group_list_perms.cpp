// The group list's queries: its groups' records, and a user's permission sets of one product
// area as the union of the sets of the groups the user belongs to.
#include "users_groups/group_list.h"

#include <algorithm>
#include <array>

#include "idl/zar_ac_group_obj.h"
#include "idl/zar_ac_perms_obj.h"
#include "idl/zar_guid_identification.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/text/ascii_case.h"

namespace {

// Takes over the references a callee wrote into `found`: every element it filled is owned here,
// so that those not handed on are released, also after a failure.
template <size_t kSize>
std::array<ComPtr<IUnknown>, kSize> TakeOver(std::array<IUnknown*, kSize>& found) {
  std::array<ComPtr<IUnknown>, kSize> owned;
  for (size_t i = 0; i < kSize; ++i) owned[i].Attach(std::exchange(found[i], nullptr));
  return owned;
}

}  // namespace

HRESULT ZARACGroupList::GetGroupList(LONG max_size, LONG* actual_size, IZARACGroupObj** groups) {
  ModuleStateScope scope(ExtensionModuleState());
  if (actual_size == nullptr) return E_POINTER;
  const auto links = Groups();
  *actual_size = static_cast<LONG>(links.size());
  if (max_size < *actual_size) return ZAR_E_ARRAY_FULL;
  if (!links.empty() && groups == nullptr) return E_POINTER;
  for (size_t i = 0; i < links.size(); ++i) {
    groups[i] = nullptr;
    links[i]->node()->GetGroupObject(&groups[i]);
  }
  return S_OK;
}

HRESULT ZARACGroupList::AppendGroupSets(IZARACGroup_Priv* group, GUID* perm_type,
                                        LONG max_size, std::vector<ComPtr<IUnknown>>* sets) {
  std::array<IUnknown*, kMaxSets> found{};
  LONG count = 0;
  group->GetPermsList(perm_type, kMaxSets, &count, found.data());
  count = std::clamp<LONG>(count, 0, kMaxSets);
  // Every element the callee filled is owned here: those not handed on are released, also
  // after the collection is full.
  HRESULT result = S_OK;
  for (LONG i = 0; i < kMaxSets; ++i) {
    if (found[i] == nullptr) continue;
    ComPtr<IUnknown> set;
    set.Attach(found[i]);
    if (i >= count || result != S_OK) continue;
    if (static_cast<LONG>(sets->size()) >= max_size) {
      result = ZAR_E_ARRAY_FULL;
      continue;
    }
    sets->push_back(std::move(set));
    if (static_cast<LONG>(sets->size()) == max_size) result = ZAR_E_ARRAY_FULL;
  }
  return result;
}

HRESULT ZARACGroupList::CollectSets(BSTR user, GUID* perm_type, LONG max_size,
                                    std::vector<ComPtr<IUnknown>>* sets) {
  for (const auto& link : Groups()) {
    if (link->node()->IsUserInGroup(user) != S_OK) continue;
    if (HRESULT full = AppendGroupSets(link->node(), perm_type, max_size, sets); full != S_OK) {
      return full;
    }
  }
  return S_OK;
}

HRESULT ZARACGroupList::MergeSets(const std::vector<ComPtr<IUnknown>>& sets, IUnknown** perms) {
  std::vector<ComPtr<IZARACPermsObj>> held(sets.size());
  std::vector<IZARACPermsObj*> objects(sets.size(), nullptr);
  for (size_t i = 0; i < sets.size(); ++i) {
    if (SUCCEEDED(ComQuery(sets[i].Get(), &held[i]))) objects[i] = held[i].Get();
  }
  return MergeObjects(objects, perms);
}

HRESULT ZARACGroupList::MergeObjects(const std::vector<IZARACPermsObj*>& sets, IUnknown** perms) {
  if (sets.empty() || sets.front() == nullptr) return E_NOINTERFACE;
  // The answer is a copy attached to no group, so that a caller's changes reach no group.
  ComPtr<IZARACPermsObj> merged;
  if (HRESULT hr = sets.front()->Clone(merged.GetAddressOf()); FAILED(hr)) return hr;
  if (!merged) return E_FAIL;
  for (size_t i = 1; i < sets.size(); ++i) {
    if (sets[i] != nullptr) sets[i]->Merge(merged.Get());
  }
  return merged->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(perms));
}

HRESULT ZARACGroupList::GetPermsList(BSTR user, GUID* perm_type, LONG max_size,
                                     LONG* actual_size, IUnknown** perms) {
  ModuleStateScope scope(ExtensionModuleState());
  if (actual_size == nullptr) return E_POINTER;
  *actual_size = 0;
  std::vector<ComPtr<IUnknown>> sets;
  const HRESULT hr = CollectSets(user, perm_type, max_size, &sets);
  if (!sets.empty() && perms == nullptr) return E_POINTER;
  for (size_t i = 0; i < sets.size(); ++i) perms[i] = sets[i].Detach();
  *actual_size = static_cast<LONG>(sets.size());
  return hr;
}

HRESULT ZARACGroupList::GetPerms(BSTR user, GUID* perm_type, IUnknown** perms) {
  ModuleStateScope scope(ExtensionModuleState());
  if (perms == nullptr) return E_POINTER;
  *perms = nullptr;
  std::vector<IZARACPermsObj*> own;
  own.reserve(kMaxSets);
  if (perm_type != nullptr && CollectOwnSets(user, *perm_type, &own)) {
    return MergeObjects(own, perms);
  }
  std::vector<ComPtr<IUnknown>> sets;
  sets.reserve(kMaxSets);
  // Beyond the first kMaxSets sets the others are left out.
  CollectSets(user, perm_type, kMaxSets, &sets);
  return MergeSets(sets, perms);
}

HRESULT ZARACGroupList::GetPermsFromGroups(BSTR user, LONG size, IZARACGroupObj** groups,
                                           GUID* perm_type, IUnknown** perms) {
  ModuleStateScope scope(ExtensionModuleState());
  if (perms == nullptr) return E_POINTER;
  *perms = nullptr;
  if (size > 0 && groups == nullptr) return E_POINTER;
  std::vector<ComPtr<IZARGUIDIdentification>> given;
  for (LONG i = 0; i < size; ++i) {
    ComPtr<IZARGUIDIdentification> identification;
    if (groups[i] != nullptr && SUCCEEDED(ComQuery(groups[i], &identification))) {
      given.push_back(identification);
    }
  }
  std::vector<ComPtr<IUnknown>> sets;
  for (const auto& link : Groups()) {
    GUID guid{};
    if (FAILED(GroupGuid(link->node(), &guid))) continue;
    const bool listed = std::any_of(given.begin(), given.end(), [&](const auto& group) {
      return group->IsEqualGUID(&guid) == S_OK;
    });
    if (!listed || link->node()->IsUserInGroup(user) != S_OK) continue;
    // Reaching the most sets one query holds fails the whole query.
    if (AppendGroupSets(link->node(), perm_type, kMaxSets, &sets) != S_OK) return E_FAIL;
  }
  return MergeSets(sets, perms);
}

HRESULT ZARACGroupList::GetPermsForGroup(BSTR group, GUID* perm_type, IUnknown** perms) {
  ModuleStateScope scope(ExtensionModuleState());
  if (perms == nullptr) return E_POINTER;
  *perms = nullptr;
  const std::u16string_view wanted(group != nullptr ? group : u"", SysStringLen(group));
  if (wanted.empty()) return ZAR_E_NO_SUCH_GROUP_SET;
  // Names equal with ASCII letters folded are equal so in UTF-8 too: the index narrows.
  for (uint64_t order : NamedLike(Utf8FromBstr(group))) {
    ComPtr<GroupLink> link = groups_.at(order).link;
    Bstr name;
    link->node()->GetName(name.Out());
    if (!EqualsIgnoringAsciiCase(name.View(), wanted)) continue;
    std::array<IUnknown*, 2> found{};
    LONG count = 0;
    const HRESULT hr = link->node()->GetPermsList(perm_type, 2, &count, found.data());
    auto owned = TakeOver(found);
    if (FAILED(hr)) return hr;
    if (count < 1 || !owned[0]) return ZAR_E_NO_SUCH_GROUP_SET;
    *perms = owned[0].Detach();
    return S_OK;
  }
  return ZAR_E_NO_SUCH_GROUP_SET;
}
