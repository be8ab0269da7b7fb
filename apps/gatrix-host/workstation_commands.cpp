// The workstation commands: `workstation-groups`; `show`, `set`, `add-`, `rename` and `delete`
// of a workstation group or a workstation, through the host's navigator and inspector as a
// person's clicks would go; and `edit workstation GROUP NAME Name`, the computer browser.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/inspector_rows.h"
#include "apps/gatrix-host/list_names.h"
#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/named_new_node.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "apps/gatrix-host/workstation_nodes.h"
#include "idl/zar_ac_workstation.h"
#include "idl/zar_ac_workstn_group.h"
#include "platform/automation/utf.h"
#include "platform/system/known_computers.h"

// Goes through IZARGatrix4 because that interface carries GetWorkstnGroupList; the names are
// printed as the list answers them.
int RunWorkstationGroupsCommand(const HostOptions& options, const CommandArgs&) {
  return RunWithManager(options, [](IUnknown* manager, bool) {
    return PrintListNames<IZARACWorkstnGroup, IZARGatrix4>(manager, "workstation-groups",
                                                           "workstation-group list",
                                                           &IZARGatrix4::GetWorkstnGroupList);
  });
}

// Looks the group up below the Workstation Groups node by its name in args[0] and prints its
// inspector rows, hidden ones left out. A miss gives exit failed after the finder's message.
int RunShowWorkstationGroupCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "show workstation-group";
  return RunInFramework(options, {kName, true, false}, [&](FrameworkView& view) {
    const LONG group = FindWorkstationGroupNode(view, kName, args[0]);
    if (group == 0) return kExitFailed;
    return ShowSelected(view, kName, group, ShownRows::kVisible);
  });
}

// args[0] names the group and args[1] the workstation; the workstation is searched for only below
// that group, so the same name in another group is never matched.
int RunShowWorkstationCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "show workstation";
  return RunInFramework(options, {kName, true, false}, [&](FrameworkView& view) {
    const LONG workstation = FindWorkstationNode(view, kName, args[0], args[1]);
    if (workstation == 0) return kExitFailed;
    return ShowSelected(view, kName, workstation, ShownRows::kVisible);
  });
}

// Same lookup as show, then args[1] is the property and args[2] its new value, put into the
// inspector's row. Every changing command here passes true as the options' third flag, where the
// show commands pass false.
int RunSetWorkstationGroupCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "set workstation-group";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG group = FindWorkstationGroupNode(view, kName, args[0]);
    if (group == 0) return kExitFailed;
    return PutThroughInspector(view, kName, group, args[1], args[2]);
  });
}

// The group and workstation come first, so the property is args[2] and its value args[3].
int RunSetWorkstationCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "set workstation";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG workstation = FindWorkstationNode(view, kName, args[0], args[1]);
    if (workstation == 0) return kExitFailed;
    return PutThroughInspector(view, kName, workstation, args[2], args[3]);
  });
}

// A new group goes under the Workstation Groups node. AddNamedChild gets the new-group command id,
// the interface the new child answers, the noun for its messages and args[0] as the name.
int RunAddWorkstationGroupCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "add-workstation-group";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG list = FindWorkstationGroupsNode(view, kName);
    if (list == 0) return kExitFailed;
    return AddNamedChild(view, kName, list, kCommandNewWorkstationGroup,
                         IidOf<IZARACWorkstnGroup>(), "workstation group", args[0]);
  });
}

// Unlike a group, a workstation is added under the named group args[0], not under the list node,
// and it takes the name in args[1].
int RunAddWorkstationCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "add-workstation";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG group = FindWorkstationGroupNode(view, kName, args[0]);
    if (group == 0) return kExitFailed;
    return AddNamedChild(view, kName, group, kCommandNewWorkstation, IidOf<IZARACWorkstation>(),
                         "workstation", args[1]);
  });
}

// args[1] is the group's new label.
int RunRenameWorkstationGroupCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "rename workstation-group";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG group = FindWorkstationGroupNode(view, kName, args[0]);
    if (group == 0) return kExitFailed;
    return RenameNode(view, kName, group, "workstation group", args[1]);
  });
}

// args[2] is the workstation's new name; args[0] and args[1] only locate it.
int RunRenameWorkstationCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "rename workstation";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG workstation = FindWorkstationNode(view, kName, args[0], args[1]);
    if (workstation == 0) return kExitFailed;
    return RenameNode(view, kName, workstation, "workstation", args[2]);
  });
}

// The node is looked up first, so a missing group fails with the finder's message before
// DeleteNode is ever called.
int RunDeleteWorkstationGroupCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "delete workstation-group";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG group = FindWorkstationGroupNode(view, kName, args[0]);
    if (group == 0) return kExitFailed;
    return DeleteNode(view, kName, group);
  });
}

// The workstation must exist below the given group, or nothing is deleted.
int RunDeleteWorkstationCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "delete workstation";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG workstation = FindWorkstationNode(view, kName, args[0], args[1]);
    if (workstation == 0) return kExitFailed;
    return DeleteNode(view, kName, workstation);
  });
}

int RunEditWorkstationCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "edit workstation";
  // Set before the framework starts, so the computer browser opened by the edit works from the
  // computers file whose path the options give.
  SetKnownComputersFile(ComputersFilePath(options));
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG workstation = FindWorkstationNode(view, kName, args[0], args[1]);
    if (workstation == 0) return kExitFailed;
    // args[2] is the property edited through its dialog; the header names Name as that property.
    return EditThroughDialog(view, kName, workstation, args[2]);
  });
}
