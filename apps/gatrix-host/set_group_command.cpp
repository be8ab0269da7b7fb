// `set group NAME PROP VALUE`: changes one property of the group's record through the host's
// inspector, as a person typing into its row would.
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/inspector_rows.h"

int RunSetGroupCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "set group";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG group = FindGroupNode(view, kName, args[0]);
    if (group == 0) return kExitFailed;
    return PutThroughInspector(view, kName, group, args[1], args[2]);
  });
}
