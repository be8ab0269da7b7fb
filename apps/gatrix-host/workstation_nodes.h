// How the workstation commands find their nodes in the host's navigator: the Workstation Groups
// node, a workstation group below it and a workstation below that, by label (ASCII letter case
// aside), each told apart by the extension's interface it answers.
#pragma once

#include <string>

#include "apps/gatrix-host/framework_session.h"

inline constexpr LONG kCommandNewWorkstationGroup = 51211;
inline constexpr LONG kCommandNewWorkstation = 51212;

// 0 after a message on stderr naming what was missing.
LONG FindWorkstationGroupsNode(FrameworkView& view, const char* command);
LONG FindWorkstationGroupNode(FrameworkView& view, const char* command, const std::string& name);
LONG FindWorkstationNode(FrameworkView& view, const char* command, const std::string& group,
                         const std::string& name);
