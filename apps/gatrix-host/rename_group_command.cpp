// `rename group OLD NEW`: the group node's rename command, then NEW typed into the label edit it
// starts. A refused name leaves the group as it was.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/navigator_walk.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "platform/automation/utf.h"

int RunRenameGroupCommand(const HostOptions& options, const std::vector<std::string>& args) {
  constexpr char kName[] = "rename group";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG group = FindGroupNode(view, kName, args[0]);
    if (group == 0) return kExitFailed;
    const std::u16string old_label = NodeLabel(view.navigator, group);
    const std::u16string name = Utf8ToUtf16(args[1]);
    HRESULT hr = S_OK;
    if (!ClickEnabled(view, kName, group, kCommandRename, name,
                      "\"" + EscapeField(old_label) + "\"", &hr)) {
      return kExitFailed;
    }
    const std::u16string label = NodeLabel(view.navigator, group);
    if (label != name) {
      std::fprintf(stderr, "gatrix-host: %s: the name \"%s\" was refused; the group keeps the"
                   " name \"%s\"%s%s\n",
                   kName, EscapeField(args[1]).c_str(), EscapeField(label).c_str(),
                   FAILED(hr) ? ": " : "", FAILED(hr) ? ResultText(hr).c_str() : "");
      return kExitFailed;
    }
    return kExitDone;
  });
}
