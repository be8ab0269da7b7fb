// How the framework-mode commands find their way through the host's navigator as a person
// does: every node opened, nodes told apart by the extension's interface they answer (their
// labels are the language's), and commands run as clicks once the node says they are enabled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/navigator.h"
#include "platform/com/guid.h"

// The navigator's commands, as the node menus and the host's toolbar send them.
inline constexpr LONG kCommandNewGroup = 51210;
inline constexpr LONG kCommandDelete = 49223;
inline constexpr LONG kCommandRename = 49226;
// The root node's data-set commands.
inline constexpr LONG kCommandReload = 49218;
inline constexpr LONG kCommandCheckIn = 51200;
inline constexpr LONG kCommandCheckOut = 51201;
inline constexpr LONG kCommandUndoCheckOut = 51202;

// Opens every node of the tab once, also those that appear on the way.
void ExpandAll(Navigator& navigator, LONG tab);

// Whether the node answers the interface.
bool NodeAnswers(Navigator& navigator, LONG tab, LONG node_id, REFIID iid);

// The first node at or below `parent` (0: the tab's roots), depth first, that answers `iid`;
// 0 when there is none.
LONG FindNodeAnswering(Navigator& navigator, LONG tab, LONG parent, REFIID iid);
// The children of `parent` that answer `iid`, in the tree's order.
std::vector<LONG> ChildrenAnswering(Navigator& navigator, LONG tab, LONG parent, REFIID iid);
// The last of those that is not in `before`: the node a command added; 0 when there is none.
LONG NewChildAnswering(Navigator& navigator, LONG tab, LONG parent, REFIID iid,
                       const std::vector<LONG>& before);
// The first of those whose label is `label`, ASCII letter case aside; 0 when there is none.
LONG ChildLabelled(Navigator& navigator, LONG tab, LONG parent, REFIID iid,
                   std::u16string_view label);

std::u16string NodeLabel(const Navigator& navigator, LONG node_id);

// Right-clicks the node and dismisses the menu it shows, noting the first item, in menu order
// and in sub-menus too, with a command from `first` to `first + count - 1` whose text is
// `text` (ASCII letter case aside); 0 for none. Nodes that build such items on each right-click
// keep them until the next one.
LONG MenuCommandFor(Navigator& navigator, LONG node_id, LONG first, LONG count,
                    std::u16string_view text);

// Whether the node enables `command` in its menu now.
bool CommandEnabled(Navigator& navigator, LONG node_id, LONG command);

// Sends `command` to the node as a menu click after asking whether it is enabled; `*enabled`
// tells which. Answers the node's result, or S_FALSE when the command was not enabled.
HRESULT ClickCommand(Navigator& navigator, LONG tab, LONG node_id, LONG command, bool* enabled);
