// ZARGatrix's answer to what a workstation, or this computer, may do in a project: a new
// workstation-group restrictions object, merged from those of the project's workstation groups
// that hold the workstation. This computer is looked for by its host name first and then by
// each of its IPv4 addresses, all inside one use of the socket library.
#include <optional>
#include <string>
#include <vector>

#include "hostapi/gdx_projects.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_obj.h"
#include "idl/zar_ac_workstn_group.h"
#include "idl/zqac_workstn_group_restrictions.h"
#include "manager/gatrix_manager.h"
#include "manager/list_entries.h"
#include "manager/winsock_use.h"
#include "module/create_in_process.h"
#include "module/extension_module.h"
#include "platform/automation/utf.h"
#include "platform/resources/module_state.h"
#include "platform/system/computer_name.h"
#include "platform/system/ipv4_addresses.h"
#include "util/whole_list.h"

namespace {

// The project's workstation groups as the host hands them out, in its order, each taken over
// as a counted reference. `*host_count` is the count the host reported; only its groups that
// are ours and hold restrictions are kept. E_NOINTERFACE when the host cannot tell them.
HRESULT ReadProjectWorkstationGroups(IUnknown* project, BSTR project_key, BSTR project_name,
                                     LONG* host_count,
                                     std::vector<ComPtr<IZARACWorkstnGroup>>* groups) {
  ComPtr<IGdxProjectWorkstations> workstations;
  if (FAILED(ComQuery(project, &workstations)) || !workstations) return E_NOINTERFACE;
  std::vector<ComPtr<IUnknown>> entries;
  if (FAILED(TakeWholeList<IUnknown>(
          [&](LONG room, LONG* count, IUnknown** array) {
            return workstations->GetWorkstationGroups(project_key, project_name, room, count,
                                                      array);
          },
          &entries))) {
    return E_NOINTERFACE;
  }
  *host_count = static_cast<LONG>(entries.size());
  for (const ComPtr<IUnknown>& entry : entries) {
    ComPtr<IZARACWorkstnGroup> group;
    if (FAILED(ComQuery(entry.Get(), &group)) || !group) continue;
    ComPtr<IUnknown> restrictions;
    if (FAILED(group->GetWkstnGroupRestrictions(restrictions.GetAddressOf())) || !restrictions) {
      continue;
    }
    groups->push_back(std::move(group));
  }
  return S_OK;
}

// Asks `manager` about `workstation`; `*answer` takes the new object in place of the one it
// held (which is released) and `*online` its SR_Online. Stops at the first failing call.
HRESULT AskAboutWorkstation(IZARGatrix4* manager, const std::string& workstation,
                            BSTR project_key, BSTR project_name, GUID* perm_type,
                            ComPtr<IUnknown>* answer, LONG* online) {
  IUnknown* next = nullptr;
  const HRESULT hr = manager->GetWkstnGroupPermsFromProject(
      BstrFromUtf8(workstation).Get(), project_key, project_name, perm_type, &next);
  answer->Attach(next);
  if (FAILED(hr)) return hr;
  ComPtr<IZQACWorkStnGroupRestrictions> restrictions;
  if (HRESULT query = ComQuery(answer->Get(), &restrictions); FAILED(query)) return query;
  return restrictions->get_SR_Online(online);
}

// This computer by its host name, then by its addresses until one is let online. S_FALSE
// without a host name (and no object), or when the addresses cannot be read (with the host
// name's answer).
HRESULT AskAboutThisComputer(IZARGatrix4* manager, BSTR project_key, BSTR project_name,
                             GUID* perm_type, IUnknown** perms) {
  const std::string host_name = GetHostName();
  if (host_name.empty()) return S_FALSE;
  ComPtr<IUnknown> answer;
  LONG online = 0;
  HRESULT hr = AskAboutWorkstation(manager, host_name, project_key, project_name, perm_type,
                                   &answer, &online);
  if (SUCCEEDED(hr) && online == 0) {
    const std::optional<std::vector<std::string>> addresses = GetIPv4Addresses();
    if (!addresses) {
      *perms = answer.Detach();
      return S_FALSE;
    }
    for (const std::string& address : *addresses) {
      hr = AskAboutWorkstation(manager, address, project_key, project_name, perm_type, &answer,
                               &online);
      if (FAILED(hr) || online != 0) break;
    }
  }
  *perms = answer.Detach();
  return FAILED(hr) ? hr : S_OK;
}

}  // namespace

HRESULT ZARGatrix::GetWkstnGroupPermsFromProject(BSTR workstation, BSTR project_key,
                                                 BSTR project_name, GUID* perm_type,
                                                 IUnknown** perms) {
  ModuleStateScope scope(ExtensionModuleState());
  if (perms == nullptr) return E_POINTER;
  if (SysStringLen(workstation) == 0) {
    return LocalComputerPerms(project_key, project_name, perm_type, perms);
  }
  return NamedWorkstationPerms(workstation, project_key, project_name, perm_type, perms);
}

HRESULT ZARGatrix::NamedWorkstationPerms(BSTR workstation, BSTR project_key, BSTR project_name,
                                         GUID* perm_type, IUnknown** perms) {
  *perms = nullptr;
  ComPtr<IZQACWorkStnGroupRestrictions> created;
  if (HRESULT hr = CreateInProcess(CLSID_ZQACWorkStnGroupRestrictions, &created); FAILED(hr)) {
    return hr;
  }
  ComPtr<IZARACPermsObj> restrictions;
  if (HRESULT hr = ComQuery(created.Get(), &restrictions); FAILED(hr)) return hr;
  restrictions->Reset(ertEveryone);
  *perms = created.Detach();

  // Nobody logged in, a project the host does not know, or one without workstation groups:
  // nothing is restricted.
  const auto unrestricted = [&] {
    restrictions->Reset(ertAdmin);
    return S_OK;
  };
  if (inactive_) return unrestricted();
  ComPtr<IZARACWorkstationList> list(workstation_list_);
  ComPtr<IGdxProjects> projects(projects_);
  if (!list || !manager_extension_ || !projects) return E_NOINTERFACE;
  ComPtr<IUnknown> project;
  if (FAILED(projects->GetProject(project_key, project_name, project.GetAddressOf()))) {
    return unrestricted();
  }
  return NothingThrown([&] {
    LONG host_count = 0;
    std::vector<ComPtr<IZARACWorkstnGroup>> groups;
    if (HRESULT hr = ReadProjectWorkstationGroups(project.Get(), project_key, project_name,
                                                  &host_count, &groups);
        FAILED(hr)) {
      return hr;
    }
    if (host_count == 0) return unrestricted();
    std::vector<IZARACWorkstnGroup*> lent;
    for (const ComPtr<IZARACWorkstnGroup>& group : groups) lent.push_back(group.Get());
    return list->GetPermsFromWkstnGroups(workstation, static_cast<LONG>(lent.size()),
                                         lent.data(), perm_type, perms);
  });
}

HRESULT ZARGatrix::LocalComputerPerms(BSTR project_key, BSTR project_name, GUID* perm_type,
                                      IUnknown** perms) {
  *perms = nullptr;
  HRESULT hr = S_FALSE;
  if (WinsockStartup()) {
    hr = NothingThrown([&] {
      return AskAboutThisComputer(static_cast<IZARGatrix6*>(this), project_key, project_name, perm_type, perms);
    });
  }
  WinsockCleanup();
  return hr;
}
