/*
 * Runs the commands that act through the host's navigator as a person's clicks would.
 * RunInFramework and RunInFrameworkLoggedIn refuse --standalone and hand RunFrameworkJob to the
 * manager session. That walk checks the login, builds a FrameworkView from the current framework,
 * opens every node when asked, runs the job and, for edits, asks for the check-out state again.
 * The Find helpers locate nodes by interface and label, and each prints why on stderr and answers
 * 0 when nothing matches, so callers only test for 0. ClickEnabled sends a node command with an
 * optional label-edit answer tied to a scope, and RenameNode and DeleteNode judge success by
 * reading the tree afterwards.
 */
#include "apps/gatrix-host/framework_session.h"

#include <cstdio>

#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/named_new_node.h"
#include "apps/gatrix-host/navigator_walk.h"
#include "apps/gatrix-host/offer_reason.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "host/framework.h"
#include "idl/zar_ac_group.h"
#include "idl/zar_ac_group_list.h"
#include "idl/zar_ac_perms_list.h"
#include "idl/zar_ac_perms_node.h"
#include "idl/zar_ac_user.h"
#include "idl/zar_ac_user_list.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_gatrix_priv.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"
#include "platform/com/runtime.h"
#include "platform/registry/registry.h"
#include "platform/text/ascii_case.h"

namespace {

// Whether the home's registry marks the area installed, as the extension reads it.
bool AreaInstalled(const PermArea& area) {
  // The area's display name is appended as a subkey of the installed-areas key. Only whether that
  // key opens matters, so no value is read and the key is closed at once.
  const std::string path = std::string(kInstalledPermTypesKey) + "\\" + area.display_name;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

// Whether a class object of `clsid` can be had, as the extension needs it for a set.
bool ClassRegistered(REFCLSID clsid) {
  // Only the success of CoGetClassObject is answered; the factory it hands back is never used.
  ComPtr<IClassFactory> factory;
  return SUCCEEDED(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                    factory.ReleaseAndGetVoidAddress()));
}

// Answers the label edits the navigator starts with `editor` while the scope lasts; the
// navigator has no answer again once it ends.
class LabelAnswer {
 public:
  // Setting the editor here and clearing it in the destructor ties the answer to the scope, so an
  // early return or an exception still leaves the navigator with no editor.
  LabelAnswer(Navigator& navigator, Navigator::LabelEditor editor) : navigator_(navigator) {
    navigator_.SetLabelEditor(std::move(editor));
  }
  ~LabelAnswer() { navigator_.SetLabelEditor(nullptr); }
  // Copying is deleted because each copy's destructor would clear the editor, ending the answer
  // while the first scope still runs.
  LabelAnswer(const LabelAnswer&) = delete;
  LabelAnswer& operator=(const LabelAnswer&) = delete;

 private:
  Navigator& navigator_;
};

}  // namespace

LONG FindNamedChild(FrameworkView& view, const char* command, LONG parent, REFIID iid,
                    const char* kind, const std::string& name) {
  // ChildLabelled takes UTF-16, so the UTF-8 name from the command line is converted first; 0
  // means no child matched.
  const LONG child = ChildLabelled(view.navigator, view.tab, parent, iid, Utf8ToUtf16(name));
  if (child == 0) {
    std::fprintf(stderr, "gatrix-host: %s: no %s named \"%s\"\n", command, kind,
                 EscapeField(name).c_str());
  }
  return child;
}

// Every node of the extension reads the check-out state once when it is shown; the manager
// forgets what it read when its start-up completes. Asking it again lets the shut-down's save
// see that the data set is checked out here.
void AskCheckOutStateAgain(IUnknown* manager) {
  ComPtr<IZARGatrix_Priv> priv;
  LONG state = kCheckOutNoState;
  // The state read back is thrown away, because only the asking matters: the manager keeps what it
  // reads. A failed query leaves the manager unasked and reports nothing.
  if (SUCCEEDED(ComQuery(manager, &priv))) priv->IsCheckedOut(&state);
}

namespace {

// The walk of a framework-mode command on a started manager.
int RunFrameworkJob(IUnknown* manager, bool active, const FrameworkCommand& command,
                    const FrameworkJob& job) {
  // A command that needs a logged-in user is refused before any node is opened or clicked.
  if (!active && command.needs_active) return RefuseWithoutLogin(command.name);
  Framework* framework = CurrentFramework();
  // The view below holds references to both the navigator and the inspector, so a missing
  // framework or either part ends the command with kExitFailed.
  if (framework == nullptr || framework->navigator() == nullptr ||
      framework->inspector() == nullptr) {
    std::fprintf(stderr, "gatrix-host: %s: the host has no navigator\n", command.name);
    return kExitFailed;
  }
  // The view refers into the framework's own navigator and inspector, so it must not outlive this
  // call. The tab is always kNavigatorTab.
  FrameworkView view{manager, *framework->navigator(), *framework->inspector(), kNavigatorTab};
  // Opening everything first lets the job find nodes that sit below collapsed ones. Commands that
  // stay on the lists shown at start set opens_every_node to false and skip this.
  if (command.opens_every_node) ExpandAll(view.navigator, view.tab);
  const int exit_code = job(view);
  // This runs whatever exit_code the job gave, so an edit that failed midway still has the state
  // asked again before shut-down.
  if (command.edits) AskCheckOutStateAgain(manager);
  return exit_code;
}

}  // namespace

int RefuseStandalone(const char* command) {
  std::fprintf(stderr,
               "gatrix-host: %s works through the host's navigator: leave out --standalone\n",
               command);
  return kExitUsage;
}

int RunInFramework(const HostOptions& options, const FrameworkCommand& command,
                   const FrameworkJob& job) {
  // The then given here answers the walk's exit code unchanged, so this overload behaves as the
  // four-argument one with no after-step.
  return RunInFramework(options, command, job,
                        [](const HostOptions&, int exit_code) { return exit_code; });
}

int RunInFramework(const HostOptions& options, const FrameworkCommand& command,
                   const FrameworkJob& job, const AfterManagerJob& then) {
  // --standalone is refused before the manager starts, so nothing is loaded for a command that
  // cannot run.
  if (options.standalone) return RefuseStandalone(command.name);
  return RunWithManager(
      options,
      [&](IUnknown* manager, bool active) {
        return RunFrameworkJob(manager, active, command, job);
      },
      then);
}

int RunInFrameworkLoggedIn(const HostOptions& logged_in, const FrameworkCommand& command,
                           const FrameworkJob& job) {
  if (logged_in.standalone) return RefuseStandalone(command.name);
  // RunManagerLoggedIn takes no after-step, so no then is passed here.
  return RunManagerLoggedIn(logged_in, [&](IUnknown* manager, bool active) {
    return RunFrameworkJob(manager, active, command, job);
  });
}

LONG FindGroupsNode(FrameworkView& view, const char* command) {
  // The search starts from node 0, as the users and settings searches do, and takes the node
  // answering the group-list interface.
  const LONG groups =
      FindNodeAnswering(view.navigator, view.tab, 0, IidOf<IZARACGroupList>());
  if (groups == 0) std::fprintf(stderr, "gatrix-host: %s: the navigator shows no groups\n", command);
  return groups;
}

LONG FindGroupNode(FrameworkView& view, const char* command, const std::string& name) {
  const LONG groups = FindGroupsNode(view, command);
  // FindGroupsNode has already printed why, so no second message is added.
  if (groups == 0) return 0;
  return FindNamedChild(view, command, groups, IidOf<IZARACGroup>(), "group", name);
}

LONG FindUsersNode(FrameworkView& view, const char* command) {
  const LONG users = FindNodeAnswering(view.navigator, view.tab, 0, IidOf<IZARACUserList>());
  if (users == 0) std::fprintf(stderr, "gatrix-host: %s: the navigator shows no users\n", command);
  return users;
}

LONG FindUserNode(FrameworkView& view, const char* command, const std::string& name) {
  // This is checked before any search, so the specific reason is given instead of a generic
  // no-user message. The comparison ignores ASCII case, so an all-capitals spelling is caught too.
  if (EqualsIgnoringAsciiCase(name, kBuiltInAdministrator)) {
    std::fprintf(stderr,
                 "gatrix-host: %s: %s is the built-in administrator, which the navigator never"
                 " shows, so no node command reaches it\n",
                 command, kBuiltInAdministrator);
    return 0;
  }
  const LONG users = FindUsersNode(view, command);
  if (users == 0) return 0;
  return FindNamedChild(view, command, users, IidOf<IZARACUser>(), "user", name);
}

LONG FindSettingsNode(FrameworkView& view, const char* command) {
  // The root is found as the node answering the manager's own interface.
  const LONG root = FindNodeAnswering(view.navigator, view.tab, 0, IidOf<IZARGatrix>());
  if (root == 0) {
    std::fprintf(stderr, "gatrix-host: %s: the navigator shows no access-control node\n",
                 command);
  }
  return root;
}

LONG FindSetNode(FrameworkView& view, const char* command, const std::string& group_name,
                 const PermArea& area) {
  const LONG group = FindGroupNode(view, command, group_name);
  if (group == 0) return 0;
  // The Permissions node is looked for below the found group rather than from the top, so another
  // group's sets can never match.
  const LONG permissions =
      FindNodeAnswering(view.navigator, view.tab, group, IidOf<IZARACPermsList>());
  // A missing Permissions node is folded into set == 0, so both cases get the same diagnosis
  // below.
  const LONG set = permissions == 0 ? 0
                                    : ChildLabelled(view.navigator, view.tab, permissions,
                                                    IidOf<IZARACPerms>(),
                                                    Utf8ToUtf16(area.display_name));
  // The checks run in order: area not installed, then class not registered, and only then the
  // group lacking the set. The message names the first cause found.
  if (set == 0) {
    if (!AreaInstalled(area)) {
      std::fprintf(stderr, "gatrix-host: %s: the product area %s is not installed here\n",
                   command, area.display_name);
    } else if (!ClassRegistered(area.clsid)) {
      std::fprintf(stderr,
                   "gatrix-host: %s: the product area %s is installed here, but the class of its"
                   " permission sets %s is not registered\n",
                   command, area.display_name, FormatGuid(area.clsid).c_str());
    } else {
      std::fprintf(stderr, "gatrix-host: %s: the group %s shows no permission set of %s\n",
                   command, QuotedField(group_name).c_str(), area.display_name);
    }
  }
  return set;
}

std::optional<PermArea> FindPermArea(const char* command, const std::string& name) {
  // The first area whose display name matches, ignoring ASCII case, is answered as a copy of the
  // table entry.
  for (const PermArea& area : kPermAreas) {
    if (EqualsIgnoringAsciiCase(name, area.display_name)) return area;
  }
  std::string known;
  // Builds the known-names list for the message. For areas A, B and C it gives "A, B, C", because
  // the separator is added only once known is non-empty.
  for (const PermArea& area : kPermAreas) known += std::string(known.empty() ? "" : ", ") +
                                                   area.display_name;
  std::fprintf(stderr, "gatrix-host: %s: AREA: no product area \"%s\" (known: %s)\n", command,
               EscapeField(name).c_str(), known.c_str());
  return std::nullopt;
}

bool ClickEnabled(FrameworkView& view, const char* command, LONG node, LONG id,
                  const std::optional<std::u16string>& label, const std::string& what,
                  HRESULT* result) {
  // With no label the editor stays empty, so the other overload installs no answer for the click.
  Navigator::LabelEditor editor;
  if (label) {
    // The first edit only: a second one would be the node's own doing.
    editor = [text = *label, used = false](LONG) mutable -> std::optional<std::u16string> {
      if (used) return std::nullopt;
      used = true;
      return text;
    };
  }
  return ClickEnabled(view, command, node, id, std::move(editor), what, result);
}

bool ClickEnabled(FrameworkView& view, const char* command, LONG node, LONG id,
                  Navigator::LabelEditor editor, const std::string& what, HRESULT* result) {
  bool enabled = false;
  {
    std::optional<LabelAnswer> answer;
    // The answer lives only inside this block, so the editor is removed right after the click and
    // before the not-offered report runs.
    if (editor) answer.emplace(view.navigator, std::move(editor));
    *result = ClickCommand(view.navigator, view.tab, node, id, &enabled);
  }
  // When the node did not enable the command, the reason comes from NodeCommandNeeds. *result
  // still holds ClickCommand's answer.
  if (!enabled) ReportNotOffered(command, what, NodeCommandNeeds(view, node, id));
  return enabled;
}

int RenameNode(FrameworkView& view, const char* command, LONG node, const char* kind,
               const std::string& new_name) {
  // The old label is read before the click because a successful rename replaces it. It also names
  // the node in the not-offered message.
  const std::u16string old_label = NodeLabel(view.navigator, node);
  const std::u16string name = Utf8ToUtf16(new_name);
  HRESULT hr = S_OK;
  // boxes collects the message boxes the rename shows while PresenterScope lasts, so NameRefusal
  // can quote them afterwards.
  ShownBoxText boxes;
  {
    PresenterScope scope(boxes);
    // A return from inside this block still ends PresenterScope and the label answer through their
    // destructors.
    if (!ClickEnabled(view, command, node, kCommandRename, name,
                      "\"" + EscapeField(old_label) + "\"", &hr)) {
      return kExitFailed;
    }
  }
  const std::u16string label = NodeLabel(view.navigator, node);
  // Success is judged by the label now shown, not by hr. A refused name leaves the old label,
  // which the message reports along with what the boxes and hr give.
  if (label != name) {
    std::fprintf(stderr, "gatrix-host: %s: the name %s was refused (the %s keeps the name"
                 " \"%s\"): %s\n",
                 command, QuotedField(new_name).c_str(), kind, EscapeField(label).c_str(),
                 NameRefusal(boxes, new_name, hr).c_str());
    return kExitFailed;
  }
  return kExitDone;
}

int DeleteNode(FrameworkView& view, const char* command, LONG node) {
  // The label is taken before deleting, because the node cannot be read once it is gone.
  const std::string label = EscapeField(NodeLabel(view.navigator, node));
  HRESULT hr = S_OK;
  if (!ClickEnabled(view, command, node, kCommandDelete, std::nullopt, "\"" + label + "\"",
                    &hr)) {
    return kExitFailed;
  }
  // A node that is still found means nothing was deleted. A failed hr supplies its text; otherwise
  // the wording covers a refusal or an unanswered confirmation.
  if (view.navigator.Find(node)) {
    std::fprintf(stderr, "gatrix-host: %s: \"%s\" was not deleted%s%s\n", command,
                 label.c_str(), FAILED(hr) ? ": " : " (refused, or the confirmation was not given)",
                 FAILED(hr) ? ResultText(hr).c_str() : "");
    return kExitFailed;
  }
  return kExitDone;
}
