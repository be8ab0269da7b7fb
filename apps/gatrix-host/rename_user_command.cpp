// `rename user OLD NEW`: the user node's rename command, then NEW typed into the label edit it
// starts. A refused name leaves the user as it was.
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"

int RunRenameUserCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "rename user";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG user = FindUserNode(view, kName, args[0]);
    if (user == 0) return kExitFailed;
    return RenameNode(view, kName, user, "user", args[1]);
  });
}
