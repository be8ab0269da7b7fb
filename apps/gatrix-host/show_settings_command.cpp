// `show settings`: selects the access-control node as a click does, which shows the data set's
// settings in the host's inspector, and prints what it lists, the objects the settings hold
// opened below them.
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/inspector_rows.h"

int RunShowSettingsCommand(const HostOptions& options, const CommandArgs&) {
  constexpr char kName[] = "show settings";
  return RunInFramework(options, {kName, true, false}, [&](FrameworkView& view) {
    const LONG root = FindSettingsNode(view, kName);
    if (root == 0) return kExitFailed;
    return ShowSelected(view, kName, root, ShownRows::kVisible);
  });
}
