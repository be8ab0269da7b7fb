// Opening a host project as a host does: the project's node on the projects tab with the
// extension's Groups node below it, restored from the project's store item. A command that
// changes the groups does so under the item's check-out rules (item_change.h) and commits the
// Groups node into the item. Held by anyone else, the project is not opened for a change.
#pragma once

#include <functional>
#include <string>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "host/gdx_projects.h"
#include "idl/zar_ac_group_node_mgr.h"

// The navigator tab the host shows its projects on.
inline constexpr LONG kProjectTab = 2;

struct ProjectView {
  FrameworkView& framework;  // its tab is the projects tab
  const HostProject& project;
  IZARACGroupNodeMgr* groups;  // the Groups node
  LONG groups_node;            // its node id
};
using ProjectJob = std::function<int(ProjectView& view)>;

struct ProjectCommand {
  const char* name;  // the command's words, for messages
  bool changes;      // takes the check-out and commits the Groups node after the job
};

// Opens the project with key `key` and runs `job` on it; a change is committed only when the
// job answers kExitDone. Answers the exit code.
int RunOnProject(const HostOptions& options, const ProjectCommand& command, const std::string& key,
                 const ProjectJob& job);

// The group nodes below the Groups node, in the tree's order.
std::vector<LONG> ProjectGroupNodes(ProjectView& view);
