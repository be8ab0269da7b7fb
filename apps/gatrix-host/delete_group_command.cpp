// `delete group NAME`: the group node's delete command, with the confirmation it asks through
// the presenter (the terminal, or --answers). A cancelled confirmation deletes nothing.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/navigator_walk.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"

int RunDeleteGroupCommand(const HostOptions& options, const std::vector<std::string>& args) {
  constexpr char kName[] = "delete group";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG group = FindGroupNode(view, kName, args[0]);
    if (group == 0) return kExitFailed;
    const std::string label = EscapeField(NodeLabel(view.navigator, group));
    HRESULT hr = S_OK;
    if (!ClickEnabled(view, kName, group, kCommandDelete, std::nullopt, "\"" + label + "\"",
                      &hr)) {
      return kExitFailed;
    }
    if (view.navigator.Find(group)) {
      std::fprintf(stderr, "gatrix-host: %s: \"%s\" was not deleted%s%s\n", kName, label.c_str(),
                   FAILED(hr) ? ": " : " (the confirmation was not given)",
                   FAILED(hr) ? ResultText(hr).c_str() : "");
      return kExitFailed;
    }
    return kExitDone;
  });
}
