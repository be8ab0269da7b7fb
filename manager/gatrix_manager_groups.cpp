// ZARGatrix's group queries: the group list's answers passed on, the all-rights set while
// nobody is logged in, the script forms, and the internal add and delete that save the data
// set after they changed it.
#include <vector>

#include "idl/zar_ac_group.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "idl/zar_group_lookup.h"
#include "idl/zar_guid_identification.h"
#include "manager/all_rights_set.h"
#include "manager/gatrix_manager.h"
#include "manager/list_entries.h"
#include "manager/supported_perm_types.h"
#include "module/extension_module.h"
#include "module/manager_lists.h"
#include "module/name_tests.h"
#include "platform/resources/module_state.h"
#include "util/whole_list.h"

namespace {

// The GUID of the group the list holds under `name`.
HRESULT GroupGuidByName(IZARACGroupList_Priv* list, BSTR name, GUID* guid) {
  ComPtr<IZARACGroup_Priv> group;
  // Every step must succeed, and GetGroupPriv must answer exactly S_OK; any other outcome,
  // including S_FALSE for an unknown name, becomes E_FAIL.
  if (list->GetGroupPriv(name, group.GetAddressOf()) != S_OK || !group) return E_FAIL;
  ComPtr<IZARACGroupObj> record;
  if (FAILED(group->GetGroupObject(record.GetAddressOf())) || !record) return E_FAIL;
  ComPtr<IZARGUIDIdentification> identity;
  if (FAILED(ComQuery(record.Get(), &identity)) || !identity) return E_FAIL;
  return identity->GetGUID(guid);
}

}  // namespace

// An inactive manager holds no lists; after shut-down it holds none either, and both answer
// as the inactive manager does.
IZARACGroupList_Priv* ZARGatrix::ActiveGroupList() const {
  // Each pass-through below turns a null answer into E_NOTIMPL, so to its callers an inactive
  // manager looks the same as one without a group list.
  return inactive_ ? nullptr : group_list_.Get();
}

HRESULT ZARGatrix::CollectGroups(std::vector<ComPtr<IZARACGroupObj>>* groups) {
  // FindGroupByName, GroupGUIDToName and FindAdminGroup all read the groups through this one call,
  // by way of the IZARGatrix6 view of this object.
  return ReadManagerGroups(static_cast<IZARGatrix6*>(this), groups);
}

// ---- IZARGroupLookup ----

HRESULT ZARGatrix::FindGroupByGuid(const GUID* guid, IZARACGroupObj** group) {
  ModuleStateScope scope(ExtensionModuleState());
  if (group == nullptr) return E_POINTER;
  *group = nullptr;
  // Because *group was cleared above, every S_FALSE below leaves the caller a null pointer.
  ComPtr<IZARGroupLookup> lookup;
  IZARACGroupList_Priv* list = ActiveGroupList();
  // An inactive manager, or a list that lacks IZARGroupLookup, answers S_FALSE rather than an
  // error.
  if (list == nullptr || FAILED(ComQuery(list, &lookup))) return S_FALSE;
  return lookup->FindGroupByGuid(guid, group);
}

// ---- IZARGatrix ----

HRESULT ZARGatrix::GetGroupList(LONG max_size, LONG* actual_size, IZARACGroupObj** groups) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARACGroupList_Priv> list(ActiveGroupList());
  if (!list) return E_NOTIMPL;
  return list->GetGroupList(max_size, actual_size, groups);
}

HRESULT ZARGatrix::GetPermsList(BSTR user, GUID* perm_type, LONG max_size, LONG* actual_size,
                                IUnknown** perms) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARACGroupList_Priv> list(ActiveGroupList());
  if (!list) return E_NOTIMPL;
  return list->GetPermsList(user, perm_type, max_size, actual_size, perms);
}

HRESULT ZARGatrix::GetPermsFromGroups(BSTR user, LONG size, IZARACGroupObj** groups,
                                      GUID* perm_type, IUnknown** perms) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARACGroupList_Priv> list(ActiveGroupList());
  if (!list) return E_NOTIMPL;
  return list->GetPermsFromGroups(user, size, groups, perm_type, perms);
}

HRESULT ZARGatrix::GetPerms(BSTR user, GUID* perm_type, IUnknown** perms) {
  ModuleStateScope scope(ExtensionModuleState());
  // While nobody is logged in every product area is fully allowed.
  if (inactive_) return AllRightsPermissionSet(perm_type, perms);
  // inactive_ was handled above, so the member is read directly. A missing list then gives
  // E_NOINTERFACE, unlike the E_NOTIMPL of the pass-throughs, and clears *perms when the caller
  // supplied one.
  ComPtr<IZARACGroupList_Priv> list(group_list_);
  if (!list) {
    if (perms != nullptr) *perms = nullptr;
    return E_NOINTERFACE;
  }
  return list->GetPerms(user, perm_type, perms);
}

// Unlike FindGroupByName, a list that cannot be read passes its failure code on. The first group
// whose name IsAdminGroupName accepts wins, and S_FALSE means none did.
HRESULT ZARGatrix::FindAdminGroup(ComPtr<IZARACGroupObj>* found) {
  std::vector<ComPtr<IZARACGroupObj>> groups;
  if (HRESULT hr = CollectGroups(&groups); FAILED(hr)) return hr;
  for (ComPtr<IZARACGroupObj>& group : groups) {
    if (!group) continue;
    Bstr name;
    if (FAILED(group->get_Name(name.Out())) || !IsAdminGroupName(name.Get())) continue;
    *found = std::move(group);
    return S_OK;
  }
  return S_FALSE;
}

HRESULT ZARGatrix::GetAdminGroupGuid(GUID* admin_group) {
  ModuleStateScope scope(ExtensionModuleState());
  if (admin_group == nullptr) return E_POINTER;
  return NothingThrown([&] {
    ComPtr<IZARACGroupObj> admins;
    // A missing administrators group and an unreadable list both end in E_FAIL here.
    if (FindAdminGroup(&admins) != S_OK) return E_FAIL;
    ComPtr<IZARGUIDIdentification> identity;
    if (FAILED(ComQuery(admins.Get(), &identity)) || !identity) return E_FAIL;
    return identity->GetGUID(admin_group);
  });
}

HRESULT ZARGatrix::GetPermsFromProject(BSTR user, BSTR project_key, BSTR project_name,
                                       GUID* perm_type, IUnknown** perms) {
  ModuleStateScope scope(ExtensionModuleState());
  // The inactive answer comes before the null check, so a null perms is only refused while someone
  // is logged in.
  if (inactive_) return AllRightsPermissionSet(perm_type, perms);
  if (perms == nullptr) return E_POINTER;
  *perms = nullptr;
  ComPtr<IZARACGroupList_Priv> list(group_list_);
  ComPtr<IGdxProjects> projects(projects_);
  // All three members must be present before the project's groups are asked for; a missing one
  // gives E_NOINTERFACE with *perms already null.
  if (!list || !manager_extension_ || !projects) return E_NOINTERFACE;
  return NothingThrown([&] {
    std::vector<ComPtr<IUnknown>> handed_out;
    // TakeWholeList gathers the project's groups through the sized GetProjectGroups query into
    // handed_out; any failure of it is reported as E_NOINTERFACE.
    const HRESULT hr = TakeWholeList<IUnknown>(
        [&](LONG max_size, LONG* actual_size, IUnknown** array) {
          return projects->GetProjectGroups(project_key, project_name, max_size, actual_size,
                                            array);
        },
        &handed_out);
    if (FAILED(hr)) return E_NOINTERFACE;
    std::vector<ComPtr<IZARACGroupObj>> groups;
    // Entries that are null or do not answer for IZARACGroupObj are dropped without an error.
    for (const ComPtr<IUnknown>& entry : handed_out) {
      ComPtr<IZARACGroupObj> group;
      if (entry && SUCCEEDED(ComQuery(entry.Get(), &group)) && group) {
        groups.push_back(std::move(group));
      }
    }
    // A project with no usable group answers the same way a missing list does.
    if (groups.empty()) return E_NOINTERFACE;
    // The raw pointers are only borrowed: groups keeps the objects alive until GetPermsFromGroups
    // returns.
    std::vector<IZARACGroupObj*> lent;
    for (const ComPtr<IZARACGroupObj>& group : groups) lent.push_back(group.Get());
    return list->GetPermsFromGroups(user, static_cast<LONG>(lent.size()), lent.data(), perm_type,
                                    perms);
  });
}

// ---- IZARGatrix2 ----

HRESULT ZARGatrix::IsUserAdministrator(BSTR user) {
  ModuleStateScope scope(ExtensionModuleState());
  return NothingThrown([&] {
    ComPtr<IZARACGroupObj> admins;
    // A list that cannot be read has no administrators group to be a member of.
    if (FindAdminGroup(&admins) != S_OK) return S_FALSE;
    IZARACGroupObj* only = admins.Get();
    GUID perm_type = IidOf<IZARACPermsLMManager>();
    ComPtr<IUnknown> perms;
    // Worked through: if a set is returned, hr is passed on as it is; with no set and S_OK the
    // answer is S_FALSE; any other failure, such as E_FAIL, is passed on unchanged.
    const HRESULT hr = GetPermsFromGroups(user, 1, &only, &perm_type, perms.GetAddressOf());
    if (perms) return hr;
    // E_NOINTERFACE is the union's answer when the user is no member: no set was collected.
    return SUCCEEDED(hr) || hr == E_NOINTERFACE ? S_FALSE : hr;
  });
}

// ---- IZARGatrix_Sane ----

HRESULT ZARGatrix::GetPermsForGroup(BSTR group, GUID* perm_type, IUnknown** perms) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARACGroupList_Priv> list(ActiveGroupList());
  if (!list) return E_NOTIMPL;
  return list->GetPermsForGroup(group, perm_type, perms);
}

HRESULT ZARGatrix::GetGroupList(VARIANT* groups) {
  ModuleStateScope scope(ExtensionModuleState());
  return ListQueryToVariant<IZARACGroupObj>(
      [this](LONG max_size, LONG* actual_size, IZARACGroupObj** array) {
        return GetGroupList(max_size, actual_size, array);
      },
      groups);
}

HRESULT ZARGatrix::AddGroupInternal(BSTR group, IUnknown** created) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARACGroupList_Priv> list(ActiveGroupList());
  if (!list) return E_NOTIMPL;
  const HRESULT hr = list->AddGroupInternal(group, created);
  // A save skipped because the data set is not held here is not the caller's failure.
  if (SUCCEEDED(hr)) SaveDataSet();
  // The list's own result is returned; whatever SaveDataSet reports does not change it.
  return hr;
}

HRESULT ZARGatrix::CanDeleteGroup(BSTR group) {
  // Only the built-in names are refused; whether the group exists is left to the delete itself.
  return IsBuiltInGroupName(group) ? E_ACCESSDENIED : S_OK;
}

HRESULT ZARGatrix::DeleteGroupInternal(BSTR group) {
  ModuleStateScope scope(ExtensionModuleState());
  ComPtr<IZARACGroupList_Priv> list(ActiveGroupList());
  if (!list) return E_NOTIMPL;
  // This check comes after the list check, so an inactive manager answers E_NOTIMPL even for a
  // built-in group.
  if (HRESULT hr = CanDeleteGroup(group); FAILED(hr)) return hr;
  ComPtr<IZARACGroupListSink> sink;
  // The delete goes through the list's sink interface; a list without one fails with E_FAIL before
  // anything changes.
  if (FAILED(ComQuery(list.Get(), &sink)) || !sink) return E_FAIL;
  // Taken before the group goes, with its record.
  GUID guid{};
  // A group whose GUID cannot be read is still deleted, and FinishInternalDelete is then given a
  // null GUID.
  const bool known = SUCCEEDED(GroupGuidByName(list.Get(), group, &guid));
  return FinishInternalDelete(sink->Delete(group), known ? &guid : nullptr,
                              ZAR_E_NO_SUCH_GROUP_SET);
}

HRESULT ZARGatrix::GetAllSupportedPerms(VARIANT* perms) {
  ModuleStateScope scope(ExtensionModuleState());
  return NothingThrown([&] { return ListSupportedPermTypes(perms); });
}
