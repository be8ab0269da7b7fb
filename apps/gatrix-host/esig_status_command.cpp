// `esig-status`: the electronic-signature configuration as callers of the manager read it: the
// status and approval level of the settings, and whether approvals by dialog are asked for.
#include <cstdio>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/result_text.h"
#include "apps/gatrix-host/signature_session.h"

namespace {

constexpr char kName[] = "esig-status";

}  // namespace

int RunESigStatusCommand(const HostOptions& options, const CommandArgs&) {
  return RunWithSignatures(options, kName, [](IZARGatrix5* manager) {
    LONG status = 0;
    LONG level = 0;
    LONG enabled = 0;
    HRESULT hr = manager->GetESigStatus(&status, &level);
    if (SUCCEEDED(hr)) hr = manager->ApprovalsEnabled(&enabled);
    if (FAILED(hr)) {
      std::fprintf(stderr, "gatrix-host: %s: %s\n", kName, ResultText(hr).c_str());
      return kExitFailed;
    }
    std::printf("status\t%ld\nlevel\t%ld\napprovals\t%d\n", static_cast<long>(status),
                static_cast<long>(level), enabled != 0 ? 1 : 0);
    return kExitDone;
  });
}
