// `show user NAME`: selects the user as a click does and prints what the host's inspector then
// lists of the user's record, hidden properties (the password among them) left out.
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/inspector_rows.h"

int RunShowUserCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "show user";
  return RunInFramework(options, {kName, true, false}, [&](FrameworkView& view) {
    const LONG user = FindUserNode(view, kName, args[0]);
    if (user == 0) return kExitFailed;
    return ShowSelected(view, kName, user, ShownRows::kVisible);
  });
}
