// `workstation-perms PROJECT [COMPUTER|IPv4]`: what a workstation may do in a project, as the
// manager answers it from the project's workstation groups: one SR_Online<TAB>VALUE line. Left
// out, the workstation is this computer, tried by its name and then by each IPv4 address.
#include <cstdio>
#include <string>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/host_store.h"
#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "idl/zar_gatrix.h"
#include "idl/zqac_workstn_group_restrictions.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"

int RunWorkstationPermsCommand(const HostOptions& options, const CommandArgs& args) {
  static constexpr char kName[] = "workstation-perms";
  // The manager answers a project it cannot find as unrestricted: an unknown key is told here.
  HostProject project;
  {
    ComPtr<GdxLocal> local;
    std::string error;
    if (!OpenHostStore(options, StoreUse::kRead, &local, &error)) {
      std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
      return kExitFailed;
    }
    const HRESULT hr = local->projects().FindProject(args.at(0), &project);
    local->Shutdown();
    if (FAILED(hr)) {
      std::fprintf(stderr, "gatrix-host: %s: %s\n", kName, ResultText(hr).c_str());
      return kExitFailed;
    }
    if (hr == S_FALSE) {
      std::fprintf(stderr, "gatrix-host: %s: no project has the key %s\n", kName,
                   EscapeField(args.at(0)).c_str());
      return kExitFailed;
    }
  }
  const std::string workstation = args.size() > 1 ? args[1] : std::string();
  return RunWithManager(options, [&](IUnknown* manager, bool) {
    ComPtr<IZARGatrix4> gatrix;
    if (FAILED(ComQuery(manager, &gatrix))) {
      std::fprintf(stderr, "gatrix-host: %s: the access-control manager answers no queries\n",
                   kName);
      return kExitFailed;
    }
    GUID iid = IidOf<IZQACWorkStnGroupRestrictions>();
    ComPtr<IUnknown> perms;
    const HRESULT hr = gatrix->GetWkstnGroupPermsFromProject(
        workstation.empty() ? nullptr : BstrFromUtf8(workstation).Get(),
        BstrFromUtf8(project.key).Get(), BstrFromUtf8(project.name).Get(), &iid,
        perms.GetAddressOf());
    if (hr == S_FALSE) {
      std::fprintf(stderr,
                   "gatrix-host: %s: this computer's name or addresses could not be read\n",
                   kName);
      return kExitFailed;
    }
    ComPtr<IZQACWorkStnGroupRestrictions> restrictions;
    LONG online = 0;
    HRESULT read = FAILED(hr) ? hr : ComQuery(perms.Get(), &restrictions);
    if (SUCCEEDED(read)) read = restrictions->get_SR_Online(&online);
    if (FAILED(read)) {
      std::fprintf(stderr, "gatrix-host: %s: %s\n", kName, ResultText(read).c_str());
      return kExitFailed;
    }
    std::printf("SR_Online\t%d\n", static_cast<int>(online));
    return std::fflush(stdout) == 0 ? kExitDone : kExitFailed;
  });
}
