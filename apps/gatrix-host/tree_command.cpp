// `tree`: the navigator's tree as the host holds it once every node has been opened: one node
// per line, two spaces of indent per level, then its label, a tab and its image index.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/record_text.h"

namespace {

void PrintBelow(const Navigator& navigator, LONG tab, LONG parent, int depth) {
  for (LONG id : navigator.Children(tab, parent)) {
    const auto node = navigator.Find(id);
    if (!node) continue;
    std::printf("%s%s\t%ld\n", std::string(static_cast<size_t>(depth) * 2, ' ').c_str(),
                EscapeField(node->label).c_str(), static_cast<long>(node->image));
    PrintBelow(navigator, tab, id, depth + 1);
  }
}

}  // namespace

int RunTreeCommand(const HostOptions& options, const CommandArgs&) {
  return RunInFramework(options, {"tree", false, false}, [](FrameworkView& view) {
    PrintBelow(view.navigator, view.tab, 0, 0);
    return kExitDone;
  });
}
