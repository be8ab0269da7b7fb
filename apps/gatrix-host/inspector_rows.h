// What `show` and `set` do with a node's object: the node is selected as a click selects it,
// so that it hands its object to the host's inspector, and the object is listed or changed
// there, under its read-only, visibility and change rules.
#pragma once

#include <string>

#include "apps/gatrix-host/framework_session.h"

enum class ShownRows { kVisible, kAll };

// Prints one NAME<TAB>VALUE line per property the inspector lists (kAll: hidden ones too).
// Answers the exit code; 1 with a message when the node could not be selected.
int ShowSelected(FrameworkView& view, const char* command, LONG node, ShownRows rows);

// PROP is matched by its type-information name, ASCII letter case aside (as automation names
// are); VALUE is read as the property's type, or as the text of one of its drop-down entries.
// Answers the exit code: 2 for a name the object lacks or a value that is none of its type,
// 1 when the inspector or the object refused.
int PutThroughInspector(FrameworkView& view, const char* command, LONG node,
                        const std::string& prop, const std::string& value);
