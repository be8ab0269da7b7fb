// `checkout`, `checkin`, `undo-checkout` and `reload`: the root node's commands, picked from its
// menu as a person does once the menu enables them, then the check-out state the manager knows
// afterwards. Exit 0 only when the node reports the command done.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/navigator_walk.h"
#include "apps/gatrix-host/offer_reason.h"
#include "apps/gatrix-host/result_text.h"
#include "idl/zar_gatrix_priv.h"
#include "platform/com/com_ptr.h"

namespace {

int RunRootCommand(const HostOptions& options, const char* name, LONG command) {
  return RunInFramework(options, {name, true, false}, [&](FrameworkView& view) {
    const LONG root = FindSettingsNode(view, name);
    if (root == 0) return kExitFailed;
    bool enabled = false;
    const HRESULT hr = ClickCommand(view.navigator, view.tab, root, command, &enabled);
    if (!enabled) {
      ReportNotOffered(name, "", RootCommandNeeds(command));
    } else if (FAILED(hr)) {
      std::fprintf(stderr, "gatrix-host: %s failed: %s\n", name, ResultText(hr).c_str());
    } else if (hr != S_OK) {
      ReportNotDone(name, RootCommandNeeds(command));
    }
    ComPtr<IZARGatrix_Priv> priv;
    LONG state = kCheckOutNoState;
    if (SUCCEEDED(ComQuery(view.manager, &priv))) priv->IsCheckedOut(&state);
    std::printf("check-out state: %ld\n", static_cast<long>(state));
    return enabled && hr == S_OK ? kExitDone : kExitFailed;
  });
}

}  // namespace

int RunCheckOutCommand(const HostOptions& options, const CommandArgs&) {
  return RunRootCommand(options, "checkout", kCommandCheckOut);
}

int RunCheckInCommand(const HostOptions& options, const CommandArgs&) {
  return RunRootCommand(options, "checkin", kCommandCheckIn);
}

int RunUndoCheckOutCommand(const HostOptions& options, const CommandArgs&) {
  return RunRootCommand(options, "undo-checkout", kCommandUndoCheckOut);
}

int RunReloadCommand(const HostOptions& options, const CommandArgs&) {
  return RunRootCommand(options, "reload", kCommandReload);
}
