// `projects` and `add-project KEY NAME`: the host's own list of projects, kept in its store.
// Listing only reads; adding needs a logged-in user with the right to edit the project list.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/host_store.h"
#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/manager_rights.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"

namespace {

int ListProjects(const HostOptions& options) {
  ComPtr<GdxLocal> local;
  std::string error;
  if (!OpenHostStore(options, StoreUse::kRead, &local, &error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return kExitFailed;
  }
  std::vector<HostProject> projects;
  const HRESULT hr = local->projects().ListProjects(&projects);
  local->Shutdown();
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: projects: %s\n", ResultText(hr).c_str());
    return kExitFailed;
  }
  for (const HostProject& project : projects) {
    const std::string line = RecordLine({project.key, project.name});
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? kExitDone : kExitFailed;
}

}  // namespace

int RunProjectsCommand(const HostOptions& options, const CommandArgs&) {
  // Not logged in, the list is read without touching anything else of the home.
  if (!LogsIn(options)) return ListProjects(options);
  return RunLoggedIn(options, ListProjects);
}

int RunAddProjectCommand(const HostOptions& options, const CommandArgs& args) {
  static constexpr char kName[] = "add-project";
  if (args.at(0).empty()) {
    std::fprintf(stderr, "gatrix-host: %s: KEY may not be empty\n", kName);
    return kExitUsage;
  }
  // An inactive manager grants every right: only a logged-in user's count.
  if (!LogsIn(options)) return RefuseWithoutLogin(kName);
  return RunWithManager(options, [&](IUnknown* manager, bool) {
    if (!MayEditProjectList(manager, kName)) return kExitFailed;
    ComPtr<GdxLocal> local;
    std::string error;
    if (!OpenHostStore(options, StoreUse::kWrite, &local, &error)) {
      std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
      return kExitFailed;
    }
    const HRESULT hr = local->projects().AddProject({args.at(0), args.at(1)});
    local->Shutdown();
    if (hr == STG_E_FILEALREADYEXISTS) {
      std::fprintf(stderr, "gatrix-host: %s: a project has the key %s\n", kName,
                   EscapeField(args.at(0)).c_str());
      return kExitFailed;
    }
    if (FAILED(hr)) {
      std::fprintf(stderr, "gatrix-host: %s: %s\n", kName, ResultText(hr).c_str());
      return kExitFailed;
    }
    return kExitDone;
  });
}
