// What `show` and `set` do with a node's object: the node is selected as a click selects it,
// so that it hands its object to the host's inspector, and the object is listed or changed
// there, under its read-only, visibility and change rules. A row that holds an object is opened
// as the inspector opens it, in a view of its own, and its rows are named after it with a dot
// ("ESigProperties.ApprovalLevel").
#pragma once

#include <string>

#include "apps/gatrix-host/framework_session.h"

enum class ShownRows { kVisible, kAll };

// Selects the node as a click does, so that it shows its object in the inspector; false after a
// message when it could not be selected or showed nothing.
bool SelectInInspector(FrameworkView& view, const char* command, LONG node);

// Prints one NAME<TAB>VALUE line per property the inspector lists (kAll: hidden ones too); a
// row holding an object prints its object's lines instead. Answers the exit code; 1 with a
// message when the node could not be selected or showed nothing.
int ShowSelected(FrameworkView& view, const char* command, LONG node, ShownRows rows);

// How a command's rows take values beyond what every `set` shares.
struct PutRules {
  // The command that edits a row taking no typed value (its dialog's), named in the refusal.
  const char* edit_command = nullptr;
  // A row with a drop-down list takes only an entry's cookie or its exact text, as a pick from
  // the list.
  bool list_only = false;
};

// PROP is matched by its type-information name, ASCII letter case aside (as automation names
// are), each name before a dot naming a row that holds an object; VALUE is taken as the text of
// one of the row's drop-down entries for a text row, else read as the property's type, else as
// such a text. Answers the exit code: 2 for a name the object lacks or a value that is none of
// its type (or of its list), 1 when the inspector or the object refused (an object that refuses
// a value by S_FALSE has said why itself).
int PutThroughInspector(FrameworkView& view, const char* command, LONG node,
                        const std::string& prop, const std::string& value,
                        const PutRules& rules = {});

// Opens the row's own dialog (the object's custom edit), as a person's click on the row's button
// does. Answers the exit code: 2 for a name the object lacks or a row without a dialog, 1 when
// the dialog was cancelled or the object refused what was chosen.
int EditThroughDialog(FrameworkView& view, const char* command, LONG node,
                      const std::string& prop);
