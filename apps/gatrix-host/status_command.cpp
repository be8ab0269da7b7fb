// `status`: loads the registered extension the way a host does (registry, InprocServer32,
// dlopen, DllGetClassObject), starts the manager in framework or stand-alone mode over the
// host's services of the home folder, prints the manager's state, shuts it down and unloads.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/manager_session.h"
#include "idl/zar_gatrix_priv.h"
#include "platform/com/com_ptr.h"

int RunStatusCommand(const HostOptions& options, const CommandArgs&) {
  return RunWithManager(options, [&](IUnknown* manager, bool active) {
    LONG check_out_state = kCheckOutNoState;
    ComPtr<IZARGatrix_Priv> priv;
    if (SUCCEEDED(ComQuery(manager, &priv))) priv->IsCheckedOut(&check_out_state);
    std::printf("mode: %s\nlogin state: %ld\nactive: %s\ncheck-out state: %ld\n",
                options.standalone ? "standalone" : "framework", options.login_state,
                active ? "yes" : "no", static_cast<long>(check_out_state));
    return kExitDone;
  });
}
