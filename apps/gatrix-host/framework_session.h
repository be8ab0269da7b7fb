// The start-up of the commands that work through the host's navigator and inspector as a
// person's clicks would: the manager started in framework mode, every node opened, then the
// command's walk. Edits ask the manager for the check-out state again before it shuts down, as
// a host's nodes do when they are refreshed, so that its save sees the check-out.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/manager_session.h"
#include "host/inspector.h"
#include "host/navigator.h"
#include "idl/perm_areas.h"

struct FrameworkView {
  IUnknown* manager;
  Navigator& navigator;
  PropertyInspector& inspector;
  LONG tab;
};
using FrameworkJob = std::function<int(FrameworkView& view)>;

struct FrameworkCommand {
  const char* name;     // the command's words, for messages
  bool needs_active;    // refused (exit 1) when the manager started without a logged-in user
  bool edits;           // re-asks the check-out state after the walk
  // Every node is opened before the walk, as a person who looks through the tree opens them;
  // false for a walk that stays on the lists the manager shows from its start, which on a large
  // data set saves opening a quarter of a million nodes nobody looks at.
  bool opens_every_node = true;
};

// Asks the manager whether the data set is checked out, as a host's nodes do when they are
// refreshed; the manager keeps the answer, which decides whether its settings show editable and
// whether its shut-down saves.
void AskCheckOutStateAgain(IUnknown* manager);

// Exit 2 with --standalone; otherwise RunWithManager's outcome with `job` as the walk.
int RunInFramework(const HostOptions& options, const FrameworkCommand& command,
                   const FrameworkJob& job);
// The same, then `then` as RunWithManager runs it.
int RunInFramework(const HostOptions& options, const FrameworkCommand& command,
                   const FrameworkJob& job, const AfterManagerJob& then);
// The same for a user logged in already (no second login).
int RunInFrameworkLoggedIn(const HostOptions& logged_in, const FrameworkCommand& command,
                           const FrameworkJob& job);
// The refusal of a framework-mode command given --standalone; answers the exit code.
int RefuseStandalone(const char* command);

// The Groups node and a group node below it by name (ASCII letter case aside); 0 after a
// message on stderr naming what was missing.
LONG FindGroupsNode(FrameworkView& view, const char* command);
LONG FindGroupNode(FrameworkView& view, const char* command, const std::string& name);
// The same for the Users node and a user node below it. The built-in administrator is never
// shown in the navigator, so its message says that it has no node.
LONG FindUsersNode(FrameworkView& view, const char* command);
LONG FindUserNode(FrameworkView& view, const char* command, const std::string& name);
// The node below `parent` answering `iid` whose label is `name`, ASCII letter case aside; 0
// after a message naming the `kind` of object when there is none.
LONG FindNamedChild(FrameworkView& view, const char* command, LONG parent, REFIID iid,
                    const char* kind, const std::string& name);
// The root node, whose selection shows the access-control settings in the inspector; 0 after
// a message when the navigator shows none.
LONG FindSettingsNode(FrameworkView& view, const char* command);
// The set node of `area` below the named group's Permissions node; 0 after a message when the
// group is missing or the area is not installed here (no node shows it).
LONG FindSetNode(FrameworkView& view, const char* command, const std::string& group_name,
                 const PermArea& area);

// The area whose display name is `name`, ASCII letter case aside; none after a usage message.
std::optional<PermArea> FindPermArea(const char* command, const std::string& name);

// Sends the navigator command `id` to the node as a click, with the label edit it starts
// answered `label` when given; false after a message naming `what` and the reason the node's
// enabling rule gives (offer_reason.h) when the node did not enable it. `*result` receives the
// node's answer.
bool ClickEnabled(FrameworkView& view, const char* command, LONG node, LONG id,
                  const std::optional<std::u16string>& label, const std::string& what,
                  HRESULT* result);
// The same with every label edit the command starts answered by `editor` (nothing: cancelled).
bool ClickEnabled(FrameworkView& view, const char* command, LONG node, LONG id,
                  Navigator::LabelEditor editor, const std::string& what, HRESULT* result);

// `rename KIND OLD NEW` and `delete KIND NAME` on a found node: the node's rename command with
// NEW typed into its label edit, or its delete command with the confirmation it asks. Success is
// read back from the tree (the new label, the node gone); `kind` names the object in messages
// ("group", "user"). Answer the exit code.
int RenameNode(FrameworkView& view, const char* command, LONG node, const char* kind,
               const std::string& new_name);
int DeleteNode(FrameworkView& view, const char* command, LONG node);
