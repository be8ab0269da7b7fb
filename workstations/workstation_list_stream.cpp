// The "Workstations" stream: a version (written 1, never checked), a group count, then one
// record per group in list order, each led by the group's GUID, which the list reads to find
// the group; the group reads the rest. A stream the list cannot follow stops the load and marks
// the data set bad, so that nothing is saved over it, and nothing is swept.
#include <unordered_set>

#include "idl/gatrix_classes.h"
#include "idl/zar_guid_identification.h"
#include "module/create_in_process.h"
#include "users_groups/list_stream.h"
#include "util/coding.h"
#include "workstations/workstation_list.h"

HRESULT ZARACWorkstationList::LoadWorkstations(IStream* stream) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  ComPtr<ZARACWorkstationList> hold(this);
  auto stop = [&](HRESULT hr) {
    MarkBadFile();
    return hr;
  };
  uint32_t version = 0, count = 0;
  if (HRESULT hr = ReadU32(stream, &version); FAILED(hr)) return stop(hr);
  if (HRESULT hr = ReadU32(stream, &count); FAILED(hr)) return stop(hr);

  const auto before = Groups();
  std::unordered_set<GUID> read;
  // Each pass reads at least the 16 bytes of a GUID, so a count larger than the stream ends at
  // its first short read.
  for (uint32_t i = 0; i < count; ++i) {
    GUID leading{};
    if (HRESULT hr = ReadGuid(stream, &leading); FAILED(hr)) return stop(hr);
    // The first of two records with one GUID would be lost at the next save.
    if (!read.insert(leading).second) return stop(STG_E_DOCFILECORRUPT);
    const uint64_t* held = groups_.OrderOfGuid(leading);
    const bool created = held == nullptr;
    uint64_t order = 0;
    if (created) {
      ComPtr<IZARACWorkstnGroup> group;
      if (FAILED(CreateInProcess(CLSID_ZARACWorkstnGroup, &group)) || !group) {
        return stop(E_FAIL);
      }
      order = Adopt(group.Get());
    } else {
      order = *held;
    }
    ComPtr<GroupLink> link = groups_.at(order).link;
    ComPtr<IPersistStream> persist;
    if (HRESULT hr = ComQuery(link->node(), &persist); FAILED(hr)) return stop(hr);
    const HRESULT loaded = persist->Load(stream);
    // What the group read may have changed its GUID and name, also when it failed part-way.
    Reindex(order);
    if (FAILED(loaded)) return stop(loaded);
    GUID inner{};
    if (FAILED(GroupGuid(link->node(), &inner)) || inner != leading) {
      return stop(STG_E_DOCFILECORRUPT);
    }
    if (created && node_state().children_added) {
      link->AddToNavigator(node_state().tab, node_state().node_id, node_state().image_list);
    }
  }

  // Groups the stream no longer holds were deleted elsewhere; they go in list order.
  DeleteStaleNodes<IZARACWorkstationsRemoval>(before, [&](IZARACWorkstnGroup* group) {
    GUID guid{};
    return FAILED(GroupGuid(group, &guid)) || read.count(guid) != 0;
  });
  return S_OK;
}

HRESULT ZARACWorkstationList::SaveWorkstations(IStream* stream) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  const auto groups = Groups();
  if (HRESULT hr = WriteU32(stream, kStreamVersion); FAILED(hr)) return hr;
  return SaveListStream(stream, groups);
}
