// `delete user NAME`: the user node's delete command, with its refusals (the logged-in user, the
// reserved name) and the confirmation it asks through the presenter (the terminal, or
// --answers). A refusal or a cancelled confirmation deletes nothing.
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"

int RunDeleteUserCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "delete user";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG user = FindUserNode(view, kName, args[0]);
    if (user == 0) return kExitFailed;
    return DeleteNode(view, kName, user);
  });
}
