#include "apps/gatrix-host/framework_session.h"

#include <cstdio>

#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/navigator_walk.h"
#include "apps/gatrix-host/record_text.h"
#include "host/framework.h"
#include "idl/zar_ac_group.h"
#include "idl/zar_ac_group_list.h"
#include "idl/zar_ac_perms_list.h"
#include "idl/zar_ac_perms_node.h"
#include "idl/zar_gatrix_priv.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"
#include "platform/text/ascii_case.h"

namespace {

// Every node of the extension reads the check-out state once when it is shown; the manager
// forgets what it read when its start-up completes. Asking it again lets the shut-down's save
// see that the data set is checked out here.
void AskCheckOutStateAgain(IUnknown* manager) {
  ComPtr<IZARGatrix_Priv> priv;
  LONG state = kCheckOutNoState;
  if (SUCCEEDED(ComQuery(manager, &priv))) priv->IsCheckedOut(&state);
}

// Answers the next label edit the navigator starts with `text`, and no later one; the navigator
// has no answer again once the scope ends.
class LabelAnswer {
 public:
  LabelAnswer(Navigator& navigator, std::u16string text) : navigator_(navigator) {
    navigator_.SetLabelEditor(
        [text = std::move(text), used = false](LONG) mutable -> std::optional<std::u16string> {
          if (used) return std::nullopt;
          used = true;
          return text;
        });
  }
  ~LabelAnswer() { navigator_.SetLabelEditor(nullptr); }
  LabelAnswer(const LabelAnswer&) = delete;
  LabelAnswer& operator=(const LabelAnswer&) = delete;

 private:
  Navigator& navigator_;
};

}  // namespace

int RunInFramework(const HostOptions& options, const FrameworkCommand& command,
                   const FrameworkJob& job) {
  if (options.standalone) {
    std::fprintf(stderr,
                 "gatrix-host: %s works through the host's navigator: leave out --standalone\n",
                 command.name);
    return kExitUsage;
  }
  return RunWithManager(options, [&](IUnknown* manager, bool active) {
    if (!active && command.needs_active) {
      std::fprintf(stderr, "gatrix-host: %s needs a logged-in user (--login-state 2 or 3)\n",
                   command.name);
      return kExitFailed;
    }
    Framework* framework = CurrentFramework();
    if (framework == nullptr || framework->navigator() == nullptr ||
        framework->inspector() == nullptr) {
      std::fprintf(stderr, "gatrix-host: %s: the host has no navigator\n", command.name);
      return kExitFailed;
    }
    FrameworkView view{manager, *framework->navigator(), *framework->inspector(), kNavigatorTab};
    ExpandAll(view.navigator, view.tab);
    const int exit_code = job(view);
    if (command.edits) AskCheckOutStateAgain(manager);
    return exit_code;
  });
}

LONG FindGroupsNode(FrameworkView& view, const char* command) {
  const LONG groups =
      FindNodeAnswering(view.navigator, view.tab, 0, IidOf<IZARACGroupList>());
  if (groups == 0) std::fprintf(stderr, "gatrix-host: %s: the navigator shows no groups\n", command);
  return groups;
}

LONG FindGroupNode(FrameworkView& view, const char* command, const std::string& name) {
  const LONG groups = FindGroupsNode(view, command);
  if (groups == 0) return 0;
  const LONG group = ChildLabelled(view.navigator, view.tab, groups, IidOf<IZARACGroup>(),
                                   Utf8ToUtf16(name));
  if (group == 0) {
    std::fprintf(stderr, "gatrix-host: %s: no group named \"%s\"\n", command,
                 EscapeField(name).c_str());
  }
  return group;
}

LONG FindSetNode(FrameworkView& view, const char* command, const std::string& group_name,
                 const PermArea& area) {
  const LONG group = FindGroupNode(view, command, group_name);
  if (group == 0) return 0;
  const LONG permissions =
      FindNodeAnswering(view.navigator, view.tab, group, IidOf<IZARACPermsList>());
  const LONG set = permissions == 0 ? 0
                                    : ChildLabelled(view.navigator, view.tab, permissions,
                                                    IidOf<IZARACPerms>(),
                                                    Utf8ToUtf16(area.display_name));
  if (set == 0) {
    std::fprintf(stderr, "gatrix-host: %s: the product area %s is not installed here\n", command,
                 area.display_name);
  }
  return set;
}

std::optional<PermArea> FindPermArea(const char* command, const std::string& name) {
  for (const PermArea& area : kPermAreas) {
    if (EqualsIgnoringAsciiCase(name, area.display_name)) return area;
  }
  std::string known;
  for (const PermArea& area : kPermAreas) known += std::string(known.empty() ? "" : ", ") +
                                                   area.display_name;
  std::fprintf(stderr, "gatrix-host: %s: AREA: no product area \"%s\" (known: %s)\n", command,
               EscapeField(name).c_str(), known.c_str());
  return std::nullopt;
}

bool ClickEnabled(FrameworkView& view, const char* command, LONG node, LONG id,
                  const std::optional<std::u16string>& label, const std::string& what,
                  HRESULT* result) {
  bool enabled = false;
  {
    std::optional<LabelAnswer> answer;
    if (label) answer.emplace(view.navigator, *label);
    *result = ClickCommand(view.navigator, view.tab, node, id, &enabled);
  }
  if (!enabled) {
    std::fprintf(stderr,
                 "gatrix-host: %s: the navigator does not enable it for %s (it needs the data set"
                 " checked out to --user and that user's right to edit access control; the"
                 " built-in groups are never renamed or deleted)\n",
                 command, what.c_str());
  }
  return enabled;
}
