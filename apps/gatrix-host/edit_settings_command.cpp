// `edit settings PROP`: opens a setting's own dialog as a click on its row's button in the
// host's inspector does; the object stores what the dialog leaves.
#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/inspector_rows.h"

int RunEditSettingsCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "edit settings";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG root = FindSettingsNode(view, kName);
    if (root == 0) return kExitFailed;
    // As for `set settings`: the manager shows its settings editable only once it asked again.
    AskCheckOutStateAgain(view.manager);
    return EditThroughDialog(view, kName, root, args[0]);
  });
}
