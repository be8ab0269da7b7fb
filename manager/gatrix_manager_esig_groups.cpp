// ZARGatrix's group and status answers for callers of the electronic signatures: membership,
// a group's GUID and name, and whether approvals by dialog are configured.
#include <vector>

#include "idl/zar_ac_group_obj.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "idl/zar_guid_identification.h"
#include "manager/gatrix_manager.h"
#include "manager/list_entries.h"
#include "manager/user_name_view.h"
#include "module/extension_module.h"
#include "platform/resources/module_state.h"
#include "platform/text/ascii_case.h"

namespace {

// The ESigStatus value that ApprovalsEnabled reads as signatures collected by dialog; any other
// status makes it answer 0.
constexpr LONG kSignaturesByDialog = 1;

}  // namespace

// Walks the collected groups in list order, skipping null entries and those whose name cannot be
// read, and matches names ignoring ASCII case, so of two groups named "QA" and "qa" the earlier
// one is found. Answers S_OK with the group moved into *found, otherwise S_FALSE with *found
// untouched.
HRESULT ZARGatrix::FindGroupByName(BSTR name, ComPtr<IZARACGroupObj>* found) {
  std::vector<ComPtr<IZARACGroupObj>> groups;
  // A list that cannot be read holds no group of that name.
  if (FAILED(CollectGroups(&groups))) return S_FALSE;
  for (ComPtr<IZARACGroupObj>& group : groups) {
    Bstr group_name;
    if (!group || FAILED(group->get_Name(group_name.Out()))) continue;
    if (!EqualsIgnoringAsciiCase(group_name.View(), UnitsOf(name))) continue;
    *found = std::move(group);
    return S_OK;
  }
  return S_FALSE;
}

// The status is written before the level is read, so when the level getter fails *status may
// already hold a value; without settings the answer is E_NOTIMPL.
HRESULT ZARGatrix::ReadESigSettings(LONG* status, LONG* level) {
  ComPtr<IZARGatrixProperties> settings(ActiveSettings());
  if (!settings) return E_NOTIMPL;
  if (HRESULT hr = settings->get_ESigStatus(status); FAILED(hr)) return hr;
  return settings->get_ApprovalLevel(level);
}

// ---- IZARGatrix2 ----

HRESULT ZARGatrix::IsUserInGroup(BSTR user, BSTR group) {
  ModuleStateScope scope(ExtensionModuleState());
  return NothingThrown([&] {
    ComPtr<IZARACGroupObj> found;
    // An unknown group gives E_INVALIDARG, not S_FALSE, so a caller can tell a missing group from
    // a user outside it.
    if (FindGroupByName(group, &found) != S_OK) return E_INVALIDARG;
    GUID lm_manager = IidOf<IZARACPermsLMManager>();
    IZARACGroupObj* one[] = {found.Get()};
    ComPtr<IUnknown> perms;
    // Membership is judged by whether a permission set comes back for this one group, not by the
    // returned code alone.
    const HRESULT hr = GetPermsFromGroups(user, 1, one, &lm_manager, perms.GetAddressOf());
    // The group's rights are handed out only to its members.
    return perms ? hr : S_FALSE;
  });
}

// ---- IZARGatrix3 ----

HRESULT ZARGatrix::GroupNameToGUID(BSTR group, GUID* guid) {
  ModuleStateScope scope(ExtensionModuleState());
  if (guid == nullptr) return E_POINTER;
  return NothingThrown([&] {
    ComPtr<IZARACGroupObj> found;
    // An unknown group, or one without a GUID interface, gives S_FALSE with *guid untouched.
    if (FindGroupByName(group, &found) != S_OK) return S_FALSE;
    ComPtr<IZARGUIDIdentification> identity;
    if (FAILED(ComQuery(found.Get(), &identity)) || !identity) return S_FALSE;
    return identity->GetGUID(guid);
  });
}

HRESULT ZARGatrix::GroupGUIDToName(GUID* guid, BSTR* group) {
  ModuleStateScope scope(ExtensionModuleState());
  if (guid == nullptr || group == nullptr) return E_POINTER;
  return NothingThrown([&] {
    std::vector<ComPtr<IZARACGroupObj>> groups;
    if (FAILED(CollectGroups(&groups))) return S_FALSE;
    // Linear search: the first group whose GUID equals *guid supplies the name, and groups whose
    // GUID cannot be read are passed over rather than failing the search.
    for (const ComPtr<IZARACGroupObj>& candidate : groups) {
      ComPtr<IZARGUIDIdentification> identity;
      GUID candidate_guid{};
      if (!candidate || FAILED(ComQuery(candidate.Get(), &identity)) || !identity ||
          FAILED(identity->GetGUID(&candidate_guid)) || candidate_guid != *guid) {
        continue;
      }
      return candidate->get_Name(group);
    }
    return S_FALSE;
  });
}

HRESULT ZARGatrix::ApprovalsEnabled(LONG* enabled) {
  ModuleStateScope scope(ExtensionModuleState());
  if (enabled == nullptr) return E_POINTER;
  LONG status = 0;
  LONG level = 0;
  if (HRESULT hr = ReadESigSettings(&status, &level); FAILED(hr)) return hr;
  // Signatures a host collects itself are no approvals that a caller must ask for.
  *enabled = status == kSignaturesByDialog && (level == 1 || level == 2) ? 1 : 0;
  return S_OK;
}

// ---- IZARGatrix5 ----

HRESULT ZARGatrix::GetESigStatus(LONG* status, LONG* level) {
  ModuleStateScope scope(ExtensionModuleState());
  if (status == nullptr || level == nullptr) return E_POINTER;
  // Unlike ApprovalsEnabled, this passes the raw values to the caller, along with any failure to
  // read them.
  return ReadESigSettings(status, level);
}
