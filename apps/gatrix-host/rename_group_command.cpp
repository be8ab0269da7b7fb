// `rename group OLD NEW`: the group node's rename command, then NEW typed into the label edit it
// starts. A refused name leaves the group as it was.
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"

int RunRenameGroupCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "rename group";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG group = FindGroupNode(view, kName, args[0]);
    if (group == 0) return kExitFailed;
    return RenameNode(view, kName, group, "group", args[1]);
  });
}
