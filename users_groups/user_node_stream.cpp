// The user node's part of the "Users" stream (the record, then the memberships' group GUIDs in
// the order of the membership nodes) and the memberships a reset gives.
#include "users_groups/user_node.h"

#include "idl/gatrix_classes.h"
#include "module/extension_module.h"
#include "module/manager_lists.h"
#include "module/name_tests.h"
#include "platform/automation/bstr.h"
#include "users_groups/record_identity.h"
#include "util/coding.h"

namespace {

GUID GroupGuidOf(IZARACGroupShadow_Priv* mirror, HRESULT* result) {
  GUID guid{};
  ComPtr<IZARACGroupObj> group;
  *result = mirror->GetGroupObject(group.GetAddressOf());
  if (SUCCEEDED(*result)) *result = RecordGuid(group.Get(), &guid);
  return guid;
}

}  // namespace

HRESULT ZARACUser::GetClassID(CLSID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  *clsid = CLSID_ZARACUser;
  return S_OK;
}

HRESULT ZARACUser::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

// A failing read ends the load with the memberships read so far; only a whole list tells which
// memberships the stream no longer holds.
HRESULT ZARACUser::Load(IStream* stream) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  ComPtr<IPersistStream> record;
  if (HRESULT hr = ComQuery(record_.Get(), &record); FAILED(hr)) return hr;
  if (HRESULT hr = record->Load(stream); FAILED(hr)) return hr;
  uint32_t count = 0;
  if (HRESULT hr = ReadU32(stream, &count); FAILED(hr)) return hr;
  ComPtr<ZARACUser> hold(this);
  ManagerGroupFinder groups(node_state().manager().Get());
  std::vector<GUID> listed;
  // The count is not trusted: the stream's end stops the reading.
  for (uint32_t i = 0; i < count; ++i) {
    GUID guid{};
    if (HRESULT hr = ReadGuid(stream, &guid); FAILED(hr)) return hr;
    listed.push_back(guid);
    if (FindMirror(guid)) continue;
    // A group that no longer exists is left out; the next save drops it.
    if (ComPtr<IZARACGroupObj> group = groups.Find(guid)) {
      AddGroupMirror(group.Get(), /*select=*/false);
    }
  }
  for (const auto& mirror : Memberships(mirrors_)) {
    HRESULT hr = S_OK;
    const GUID guid = GroupGuidOf(mirror->node(), &hr);
    if (std::find(listed.begin(), listed.end(), guid) != listed.end()) continue;
    ComPtr<IZARCommand> command;
    if (FAILED(ComQuery(mirror->node(), &command))) continue;
    mirror->node()->SetDeleteCalledFromUndo();
    command->OnCommand(kCommandDelete);
  }
  dirty_ = false;
  return S_OK;
}

// The first failure is passed up, the record's too, so that no short entry is committed.
HRESULT ZARACUser::Save(IStream* stream, BOOL) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  ComPtr<IPersistStream> record;
  if (HRESULT hr = ComQuery(record_.Get(), &record); FAILED(hr)) return hr;
  std::vector<GUID> groups;
  for (const auto& mirror : mirrors_) {
    HRESULT hr = S_OK;
    groups.push_back(GroupGuidOf(mirror->node(), &hr));
    if (FAILED(hr)) return hr;
  }
  if (HRESULT hr = record->Save(stream, TRUE); FAILED(hr)) return hr;
  if (HRESULT hr = WriteU32(stream, static_cast<uint32_t>(groups.size())); FAILED(hr)) return hr;
  for (const GUID& guid : groups) {
    if (HRESULT hr = WriteGuid(stream, guid); FAILED(hr)) return hr;
  }
  dirty_ = false;
  return S_OK;
}

HRESULT ZARACUser::GetSizeMax(ULARGE_INTEGER* size) {
  if (size == nullptr) return E_POINTER;
  ComPtr<IPersistStream> record;
  if (HRESULT hr = ComQuery(record_.Get(), &record); FAILED(hr)) return hr;
  if (HRESULT hr = record->GetSizeMax(size); FAILED(hr)) return hr;
  // The membership count and one GUID per membership.
  size->QuadPart += sizeof(uint32_t) + mirrors_.size() * kGuidByteLength;
  return S_OK;
}

// Memberships are only added: the ones the user has stay.
HRESULT ZARACUser::Reset(eResetType type) {
  ModuleStateScope scope(ExtensionModuleState());
  if (record_) record_->Reset(type);
  bool (*joins)(BSTR) = nullptr;
  bool first_only = true;
  switch (type) {
    case ertDeleted: return S_OK;
    case ertAdmin:
      // Every group named like either built-in group, in one pass over the list.
      joins = [](BSTR name) { return IsAdminGroupName(name) || IsEveryoneGroupName(name); };
      first_only = false;
      break;
    case ert_Admin: joins = [](BSTR name) { return IsAdminGroupName(name); }; break;
    case ertEveryone: joins = [](BSTR name) { return IsEveryoneGroupName(name); }; break;
    default: return E_FAIL;
  }
  ComPtr<ZARACUser> hold(this);
  for (const auto& group : ManagerGroups(node_state().manager().Get())) {
    Bstr name;
    group->get_Name(name.Out());
    if (!joins(name.Get())) continue;
    AddGroupMirror(group.Get(), /*select=*/false);
    if (first_only) break;
  }
  return S_OK;
}
