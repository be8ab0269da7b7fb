// `add-group NAME`: the Groups node's new-group command, then NAME typed into the label edit it
// starts on the new group. A name the group list refuses leaves the new group under the name it
// was given first, which the message names.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/navigator_walk.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "idl/zar_ac_group.h"
#include "platform/automation/utf.h"

int RunAddGroupCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "add-group";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG groups = FindGroupsNode(view, kName);
    if (groups == 0) return kExitFailed;
    const std::vector<LONG> before =
        ChildrenAnswering(view.navigator, view.tab, groups, IidOf<IZARACGroup>());
    const std::u16string name = Utf8ToUtf16(args[0]);
    HRESULT hr = S_OK;
    if (!ClickEnabled(view, kName, groups, kCommandNewGroup, name, "the Groups node", &hr)) {
      return kExitFailed;
    }
    const LONG added =
        NewChildAnswering(view.navigator, view.tab, groups, IidOf<IZARACGroup>(), before);
    if (added == 0) {
      std::fprintf(stderr, "gatrix-host: %s: no group was created: %s\n", kName,
                   ResultText(FAILED(hr) ? hr : E_FAIL).c_str());
      return kExitFailed;
    }
    const std::u16string label = NodeLabel(view.navigator, added);
    if (label != name) {
      std::fprintf(stderr,
                   "gatrix-host: %s: the name \"%s\" was refused; the new group is named \"%s\"\n",
                   kName, EscapeField(args[0]).c_str(), EscapeField(label).c_str());
      return kExitFailed;
    }
    return kExitDone;
  });
}
