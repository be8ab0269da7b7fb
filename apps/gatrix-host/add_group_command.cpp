// `add-group NAME`: the Groups node's new-group command, then NAME typed into the label edit it
// starts on the new group. A name the group list refuses is told with the list's reason, and the
// new group is deleted again.
#include <string>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/named_new_node.h"
#include "apps/gatrix-host/navigator_walk.h"
#include "idl/zar_ac_group.h"

int RunAddGroupCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "add-group";
  return RunInFramework(options, {kName, true, true, false}, [&](FrameworkView& view) {
    const LONG groups = FindGroupsNode(view, kName);
    if (groups == 0) return kExitFailed;
    return AddNamedChild(view, kName, groups, kCommandNewGroup, IidOf<IZARACGroup>(), "group",
                         args[0]);
  });
}
