/*
 * Finds workstation nodes in steps, each resting on the last: the list node by the interface it
 * answers, then a named group below it, then a named workstation below that group. A miss at any
 * step returns 0 at once, after the step that missed has printed its message, so callers only need
 * to check for 0.
 */
#include "apps/gatrix-host/workstation_nodes.h"

#include <cstdio>

#include "apps/gatrix-host/navigator_walk.h"
#include "idl/zar_ac_workstation.h"
#include "idl/zar_ac_workstation_list.h"
#include "idl/zar_ac_workstn_group.h"
#include "platform/automation/utf.h"

LONG FindWorkstationGroupsNode(FrameworkView& view, const char* command) {
  const LONG list =
      FindNodeAnswering(view.navigator, view.tab, 0, IidOf<IZARACWorkstationList>());
  if (list == 0) {
    std::fprintf(stderr, "gatrix-host: %s: the navigator shows no workstation groups\n",
                 command);
  }
  return list;
}

LONG FindWorkstationGroupNode(FrameworkView& view, const char* command,
                              const std::string& name) {
  const LONG list = FindWorkstationGroupsNode(view, command);
  // No second message: FindWorkstationGroupsNode has already printed one.
  if (list == 0) return 0;
  return FindNamedChild(view, command, list, IidOf<IZARACWorkstnGroup>(), "workstation group",
                        name);
}

LONG FindWorkstationNode(FrameworkView& view, const char* command, const std::string& group,
                         const std::string& name) {
  const LONG parent = FindWorkstationGroupNode(view, command, group);
  if (parent == 0) return 0;
  return FindNamedChild(view, command, parent, IidOf<IZARACWorkstation>(), "workstation", name);
}
