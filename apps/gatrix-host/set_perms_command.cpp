// `set perms GROUP AREA RIGHT VALUE`: changes one right of the group's set of the product area
// through the host's inspector, as a person typing into its row would.
#include <optional>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/inspector_rows.h"

int RunSetPermsCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "set perms";
  const std::optional<PermArea> area = FindPermArea(kName, args[1]);
  if (!area) return kExitUsage;
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG set = FindSetNode(view, kName, args[0], *area);
    return set == 0 ? kExitFailed : PutThroughInspector(view, kName, set, args[2], args[3]);
  });
}
