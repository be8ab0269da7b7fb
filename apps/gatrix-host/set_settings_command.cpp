// `set settings PROP VALUE`: changes one of the data set's settings through the host's
// inspector, as a person typing into its row would; a dotted PROP reaches into the objects the
// settings hold.
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/inspector_rows.h"

int RunSetSettingsCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "set settings";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG root = FindSettingsNode(view, kName);
    if (root == 0) return kExitFailed;
    // The manager shows its settings editable only while it knows the check-out is here, and
    // it forgot what it knew when its start-up ended.
    AskCheckOutStateAgain(view.manager);
    // The provider and the signature status are picked from their lists, never typed.
    return PutThroughInspector(view, kName, root, args[0], args[1],
                               {.edit_command = "edit settings", .list_only = true});
  });
}
