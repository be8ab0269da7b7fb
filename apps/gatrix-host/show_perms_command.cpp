// `show perms GROUP AREA`: selects the group's set of the product area as a click does and
// prints every right the host's inspector reads of it through its type information, hidden
// ones too. An area that is not installed here shows no set node.
#include <optional>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/inspector_rows.h"

int RunShowPermsCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "show perms";
  const std::optional<PermArea> area = FindPermArea(kName, args[1]);
  if (!area) return kExitUsage;
  return RunInFramework(options, {kName, true, false}, [&](FrameworkView& view) {
    const LONG set = FindSetNode(view, kName, args[0], *area);
    return set == 0 ? kExitFailed : ShowSelected(view, kName, set, ShownRows::kAll);
  });
}
