// `set user NAME PROP VALUE`: changes one property of the user's record through the host's
// inspector, as a person typing into its row would. A password is never taken from the command
// line, where other processes could read it.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/inspector_rows.h"
#include "platform/text/ascii_case.h"

int RunSetUserCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "set user";
  if (EqualsIgnoringAsciiCase(args[1], "Password")) {
    std::fprintf(stderr,
                 "gatrix-host: %s: PROP: a password is never given on the command line; add-user"
                 " asks for a new user's password\n",
                 kName);
    return kExitUsage;
  }
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG user = FindUserNode(view, kName, args[0]);
    if (user == 0) return kExitFailed;
    return PutThroughInspector(view, kName, user, args[1], args[2]);
  });
}
