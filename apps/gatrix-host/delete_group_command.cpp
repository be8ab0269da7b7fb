// `delete group NAME`: the group node's delete command, with the confirmation it asks through
// the presenter (the terminal, or --answers). A cancelled confirmation deletes nothing.
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"

int RunDeleteGroupCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "delete group";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG group = FindGroupNode(view, kName, args[0]);
    if (group == 0) return kExitFailed;
    return DeleteNode(view, kName, group);
  });
}
