// `project-workstation-groups KEY [GROUP...] [--clear]`: the workstation groups a host project
// is restricted to. Without GROUP it prints their names in the project's order (the GUID of one
// the data set no longer holds); with GROUPs, or --clear, they become the project's groups,
// which needs a logged-in user with the right to edit the project list.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/host_store.h"
#include "apps/gatrix-host/list_names.h"
#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/manager_rights.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "idl/zar_ac_workstn_group.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_guid_identification.h"
#include "platform/automation/utf.h"
#include "platform/com/guid.h"
#include "platform/text/ascii_case.h"

namespace {

constexpr char kName[] = "project-workstation-groups";

struct NamedGroup {
  std::string name;
  GUID guid;
};

// The manager's workstation groups, in list order; false with a message.
bool ListWorkstationGroups(IUnknown* manager, std::vector<NamedGroup>* groups) {
  std::vector<ComPtr<IZARACWorkstnGroup>> held;
  if (!ReadListRecords<IZARACWorkstnGroup, IZARGatrix4>(manager, kName, "workstation group list",
                                                        &IZARGatrix4::GetWorkstnGroupList,
                                                        &held)) {
    return false;
  }
  for (const ComPtr<IZARACWorkstnGroup>& group : held) {
    ComPtr<IZARGUIDIdentification> identity;
    Bstr name;
    GUID guid{};
    if (!group || FAILED(ComQuery(group.Get(), &identity)) || FAILED(identity->GetGUID(&guid))) {
      continue;
    }
    group->get_Name(name.Out());
    groups->push_back({Utf8FromBstr(name.Get()), guid});
  }
  return true;
}

// The project as the host keeps it; false with a message when there is none.
bool FindProject(GdxLocal* local, const std::string& key, HostProject* project) {
  const HRESULT hr = local->projects().FindProject(key, project);
  if (hr == S_OK) return true;
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: %s: %s\n", kName, ResultText(hr).c_str());
  } else {
    std::fprintf(stderr, "gatrix-host: %s: no project has the key %s\n", kName,
                 EscapeField(key).c_str());
  }
  return false;
}

int PrintGroups(GdxLocal* local, const std::string& key, const std::vector<NamedGroup>& known) {
  HostProject project;
  if (!FindProject(local, key, &project)) return kExitFailed;
  std::vector<GUID> guids;
  if (HRESULT hr = local->projects().ReadWorkstationGroups(project.key, &guids); FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: %s: %s\n", kName, ResultText(hr).c_str());
    return kExitFailed;
  }
  for (const GUID& guid : guids) {
    std::string shown = FormatGuid(guid);
    for (const NamedGroup& group : known) {
      if (group.guid == guid) shown = group.name;
    }
    const std::string line = RecordLine({shown});
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? kExitDone : kExitFailed;
}

// The GUIDs of the named groups, each name matched exactly, else ignoring ASCII case.
bool GuidsOf(const std::vector<std::string>& names, const std::vector<NamedGroup>& known,
             std::vector<GUID>* guids) {
  for (const std::string& name : names) {
    const NamedGroup* found = nullptr;
    for (const NamedGroup& group : known) {
      if (group.name == name) {
        found = &group;
        break;
      }
      if (found == nullptr && EqualsIgnoringAsciiCase(group.name, name)) found = &group;
    }
    if (found == nullptr) {
      std::fprintf(stderr, "gatrix-host: %s: no workstation group is named %s\n", kName,
                   EscapeField(name).c_str());
      return false;
    }
    guids->push_back(found->guid);
  }
  return true;
}

}  // namespace

int RunProjectWorkstationGroupsCommand(const HostOptions& options, const CommandArgs& args) {
  const std::string& key = args.at(0);
  const std::vector<std::string> names(args.begin() + 1, args.end());
  const bool change = !names.empty() || args.Has("--clear");
  if (!names.empty() && args.Has("--clear")) {
    std::fprintf(stderr, "gatrix-host: %s: GROUP and --clear exclude each other\n", kName);
    return kExitUsage;
  }
  // An inactive manager grants every right: only a logged-in user's count.
  if (change && !LogsIn(options)) return RefuseWithoutLogin(kName);
  return RunWithManager(options, [&](IUnknown* manager, bool) {
    if (change && !MayEditProjectList(manager, kName)) return kExitFailed;
    std::vector<NamedGroup> known;
    if (!ListWorkstationGroups(manager, &known)) return kExitFailed;
    ComPtr<GdxLocal> local;
    std::string error;
    if (!OpenHostStore(options, change ? StoreUse::kWrite : StoreUse::kRead, &local, &error)) {
      std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
      return kExitFailed;
    }
    int exit_code = kExitDone;
    HostProject project;
    std::vector<GUID> guids;
    if (!change) {
      exit_code = PrintGroups(local.Get(), key, known);
    } else if (!FindProject(local.Get(), key, &project) || !GuidsOf(names, known, &guids)) {
      exit_code = kExitFailed;
    } else if (HRESULT hr = local->projects().WriteWorkstationGroups(project.key, guids);
               hr != S_OK) {
      std::fprintf(stderr, "gatrix-host: %s: %s\n", kName,
                   ResultText(FAILED(hr) ? hr : E_FAIL).c_str());
      exit_code = kExitFailed;
    }
    local->Shutdown();
    return exit_code;
  });
}
