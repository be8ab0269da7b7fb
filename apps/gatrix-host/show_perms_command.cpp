// `show perms GROUP AREA`: selects the group's set of the product area as a click does and
// prints every right the host's inspector reads of it through its type information, hidden
// ones too. An area that is not installed here shows no set node.
#include <optional>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/inspector_rows.h"

int RunShowPermsCommand(const HostOptions& options, const std::vector<std::string>& args) {
  constexpr char kName[] = "show perms";
  const std::optional<PermArea> area = FindPermArea(kName, args[1]);
  if (!area) return kExitUsage;
  return RunInFramework(options, {kName, true, false}, [&](FrameworkView& view) {
    const LONG group = FindGroupNode(view, kName, args[0]);
    if (group == 0) return kExitFailed;
    const LONG set = FindSetNode(view, kName, group, *area);
    if (set == 0) return kExitFailed;
    return ShowSelected(view, kName, set, ShownRows::kAll);
  });
}
