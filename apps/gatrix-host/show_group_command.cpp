// `show group NAME`: selects the group as a click does and prints what the host's inspector
// then lists of its record, hidden properties left out.
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/inspector_rows.h"

int RunShowGroupCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "show group";
  return RunInFramework(options, {kName, true, false}, [&](FrameworkView& view) {
    const LONG group = FindGroupNode(view, kName, args[0]);
    if (group == 0) return kExitFailed;
    return ShowSelected(view, kName, group, ShownRows::kVisible);
  });
}
