// `checkout`, `checkin`, `undo-checkout`: start the manager over the home's store, ask it for
// the operation on the access-control data set through IZARGatrix_Sane, and print the
// check-out state it knows afterwards. A refused operation exits 1 with the host's result.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/host_store.h"
#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/result_text.h"
#include "idl/zar_gatrix_priv.h"
#include "idl/zar_gatrix_sane.h"
#include "platform/com/com_ptr.h"

namespace {

int RunCheckOutOperation(const HostOptions& options, const char* name,
                         HRESULT (IZARGatrix_Sane::*operation)()) {
  return RunWithManager(options, [&](IUnknown* manager, bool active) {
    if (!active) {
      std::fprintf(stderr, "gatrix-host: %s needs a logged-in user (--login-state 2 or 3)\n", name);
      return kExitFailed;
    }
    ComPtr<IZARGatrix_Sane> sane;
    ComPtr<IZARGatrix_Priv> priv;
    if (FAILED(ComQuery(manager, &sane)) || FAILED(ComQuery(manager, &priv))) {
      std::fputs("gatrix-host: the access-control manager lacks its private interfaces\n", stderr);
      return kExitFailed;
    }
    const HRESULT hr = ((*sane).*operation)();
    LONG state = kCheckOutNoState;
    priv->IsCheckedOut(&state);
    if (FAILED(hr)) {
      std::fprintf(stderr, "gatrix-host: %s failed: %s\n", name, ResultText(hr).c_str());
    }
    std::printf("check-out state: %ld\n", static_cast<long>(state));
    return FAILED(hr) ? kExitFailed : kExitDone;
  });
}

}  // namespace

int RunCheckOutCommand(const HostOptions& options, const std::vector<std::string>&) {
  return RunCheckOutOperation(options, "checkout", &IZARGatrix_Sane::CheckOut);
}

int RunCheckInCommand(const HostOptions& options, const std::vector<std::string>&) {
  return RunCheckOutOperation(options, "checkin", &IZARGatrix_Sane::CheckIn);
}

int RunUndoCheckOutCommand(const HostOptions& options, const std::vector<std::string>&) {
  return RunCheckOutOperation(options, "undo-checkout", &IZARGatrix_Sane::UndoCheckOut);
}
