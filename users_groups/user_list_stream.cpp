// The "Users" stream: a 32-bit count, then one entry per user in list order, each the user's
// record (led by the user's GUID, which the list reads to find the user it belongs to) and the
// user's memberships; the user node reads the rest. A stream the list cannot follow stops the
// load and marks the data set bad, so that nothing is saved over it, and no user is deleted.
#include "users_groups/user_list.h"

#include <unordered_set>

#include "idl/gatrix_classes.h"
#include "module/create_in_process.h"
#include "users_groups/list_stream.h"
#include "util/coding.h"

void ZARACUserList::MarkBadFile() {
  if (node_state().manager_priv()) node_state().manager_priv()->SetBadFile();
}

HRESULT ZARACUserList::LoadUsers(IStream* stream) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  ComPtr<ZARACUserList> hold(this);
  auto stop = [&](HRESULT hr) {
    MarkBadFile();
    return hr;
  };
  uint32_t count = 0;
  if (HRESULT hr = ReadU32(stream, &count); FAILED(hr)) return stop(hr);

  // The users held before the load, in list order, for the stale ones afterwards.
  std::vector<std::pair<uint64_t, GUID>> before;
  for (const auto& [order, user] : users_) {
    if (user.has_guid) before.emplace_back(order, user.guid);
  }
  std::unordered_set<GUID> read;
  // Each pass reads at least the 16 bytes of a GUID, so a count larger than the stream ends at
  // its first short read; nothing is reserved by the count.
  for (uint32_t i = 0; i < count; ++i) {
    GUID leading{};
    if (HRESULT hr = ReadGuid(stream, &leading); FAILED(hr)) return stop(hr);
    if (!read.insert(leading).second) return stop(STG_E_DOCFILECORRUPT);
    uint64_t order = 0;
    const bool created = FindByGuid(leading) == nullptr;
    if (created) {
      ComPtr<IZARACUser_Priv> node;
      if (FAILED(CreateInProcess(CLSID_ZARACUser, &node)) || !node) return stop(E_FAIL);
      // Findable by its GUID before its node reads on: the node announces the user's groups
      // while it loads, and each group looks the user up by GUID.
      order = Append(node.Get(), &leading);
    } else {
      order = *users_.OrderOfGuid(leading);
    }
    ComPtr<UserLink> link = users_.at(order).link;
    HRESULT loaded = E_NOINTERFACE;
    ComPtr<IPersistStream> persist;
    if (SUCCEEDED(ComQuery(link->node(), &persist))) loaded = persist->Load(stream);
    GUID inner{};
    ComPtr<IZARACUserObj> record;
    if (SUCCEEDED(loaded) &&
        (FAILED(link->node()->GetUserObject(record.GetAddressOf())) || !record ||
         FAILED(UserGuid(record.Get(), &inner)) || inner != leading)) {
      loaded = STG_E_DOCFILECORRUPT;
    }
    if (FAILED(loaded)) {
      // A user made for an entry that could not be read holds nothing of it.
      if (created) {
        Drop(order);
      } else {
        Reindex(order);
      }
      return stop(loaded);
    }
    Reindex(order, &leading);
    const NodeState& node = node_state();
    if (created && node.children_added) {
      link->AddToNavigator(node.tab, node.node_id, node.image_list);
    }
  }

  // Users the stream no longer holds were deleted elsewhere; they go in list order, each by its
  // node's own delete steps.
  for (const auto& [order, guid] : before) {
    if (read.count(guid) != 0 || !users_.contains(order)) continue;
    ComPtr<IZARACUserRemoval> removal;
    if (SUCCEEDED(ComQuery(users_.at(order).link->node(), &removal))) removal->DeleteStale();
  }
  return S_OK;
}

HRESULT ZARACUserList::SaveUsers(IStream* stream) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  return SaveListStream(stream, Users());
}
