// The "Groups" stream: a 32-bit count, then one record per group in list order, each led by the
// group's GUID, which the list reads to find the group it belongs to; the group node reads the
// rest. A stream the list cannot follow stops the load and marks the data set bad, so that
// nothing is saved over it; damage a group could read past marks it and the load goes on.
#include "users_groups/group_list.h"

#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "idl/gatrix_classes.h"
#include "idl/zar_load_outcome.h"
#include "module/create_in_process.h"
#include "users_groups/list_stream.h"
#include "util/coding.h"

namespace {

bool ReportsDamage(IUnknown* group) {
  ComPtr<IZARLoadOutcome> outcome;
  LONG value = kLoadOutcomeRead;
  return SUCCEEDED(ComQuery(group, &outcome)) && SUCCEEDED(outcome->GetLoadOutcome(&value)) &&
         value == kLoadOutcomeDamaged;
}

}  // namespace

void ZARACGroupList::MarkBadFile() {
  if (node_state().manager_priv()) node_state().manager_priv()->SetBadFile();
}

HRESULT ZARACGroupList::LoadGroups(IStream* stream) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  ComPtr<ZARACGroupList> hold(this);
  bool marked = false;
  auto stop = [&](HRESULT hr) {
    if (!marked) MarkBadFile();
    return hr;
  };
  uint32_t count = 0;
  if (HRESULT hr = ReadU32(stream, &count); FAILED(hr)) return stop(hr);

  // The groups held before the load, by GUID; a stream names each group once, so the groups it
  // adds are never looked up.
  const auto before = Groups();
  std::unordered_map<GUID, std::pair<uint64_t, ComPtr<GroupLink>>> held;
  for (const auto& [order, group] : groups_) {
    if (group.has_guid) held.emplace(group.guid, std::make_pair(order, group.link));
  }
  std::unordered_set<GUID> read;
  // Each pass reads at least the 16 bytes of a GUID, so a count larger than the stream ends at
  // its first short read.
  for (uint32_t i = 0; i < count; ++i) {
    GUID leading{};
    if (HRESULT hr = ReadGuid(stream, &leading); FAILED(hr)) return stop(hr);
    if (!read.insert(leading).second) return stop(STG_E_DOCFILECORRUPT);
    uint64_t order = 0;
    ComPtr<GroupLink> link;
    if (auto found = held.find(leading); found != held.end()) {
      std::tie(order, link) = found->second;
    }
    const bool created = !link;
    if (created) {
      ComPtr<IZARACGroup_Priv> group;
      if (FAILED(CreateInProcess(CLSID_ZARACGroup, &group)) || !group) return stop(E_FAIL);
      order = Append(group.Get());
      link = groups_.at(order).link;
      InitializeGroup(group.Get());
    }
    HRESULT loaded = E_NOINTERFACE;
    ComPtr<IPersistStream> persist;
    if (SUCCEEDED(ComQuery(link->node(), &persist))) loaded = persist->Load(stream);
    GUID inner{};
    if (SUCCEEDED(loaded) &&
        (FAILED(GroupGuid(link->node(), &inner)) || inner != leading)) {
      loaded = STG_E_DOCFILECORRUPT;
    }
    if (FAILED(loaded)) {
      // A group made for a record that could not be read holds nothing of it.
      if (created) {
        Drop(order);
      } else {
        Reindex(order);
      }
      return stop(loaded);
    }
    Reindex(order);
    if (!marked && ReportsDamage(link->node())) {
      MarkBadFile();
      marked = true;
    }
    const NodeState& node = node_state();
    if (created && node.children_added) {
      link->AddToNavigator(node.tab, node.node_id, node.image_list);
    }
  }

  // Groups the stream no longer holds were deleted elsewhere; they go in list order.
  DeleteStaleNodes<IZARACGroupRemoval>(before, [&](IZARACGroup_Priv* group) {
    GUID guid{};
    return FAILED(GroupGuid(group, &guid)) || read.count(guid) != 0;
  });
  return S_OK;
}

HRESULT ZARACGroupList::SaveGroups(IStream* stream) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  return SaveListStream(stream, Groups());
}
