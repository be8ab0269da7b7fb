/*
 * Walks the host's navigator tree for the framework-mode commands: it opens every node, finds
 * nodes by the interface their objects answer, and sends commands the way a menu click would.
 * ExpandAll repeats depth-first passes of ExpandBelow, which share a flag per node id so that each
 * node is expanded only once. The finders all test nodes through NodeAnswers, which asks the
 * node's object for the interface. MenuCommandFor installs a menu chooser for one right-click
 * only. ClickCommand asks CommandEnabled before it calls the node's IZARCommand.
 */
#include "apps/gatrix-host/navigator_walk.h"

#include <algorithm>
#include <vector>

#include "apps/gatrix-host/menu_text.h"
#include "hostapi/command.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"
#include "platform/resources/menu.h"
#include "platform/text/ascii_case.h"

namespace {

// Whether the node was opened, by id: the ids of a tree are dense.
using OpenedNodes = std::vector<bool>;

// Opens the nodes below `parent`; true when one was opened.
bool ExpandBelow(Navigator& navigator, LONG tab, LONG parent, OpenedNodes* opened) {
  bool any = false;
  // A copy: opening a node may add or remove its siblings' children.
  const std::vector<LONG> children = navigator.Children(tab, parent);
  for (LONG child : children) {
    // An id the navigator no longer holds is skipped, because an earlier expansion can remove it.
    if (!navigator.Contains(child)) continue;
    const auto index = static_cast<size_t>(child);
    // Grows the flags to cover the largest id seen so far. For example, child 7 with 3 flags
    // resizes them to 8, so index 7 is valid.
    if (index >= opened->size()) opened->resize(index + 1);
    if (!(*opened)[index]) {
      (*opened)[index] = true;
      any = true;
      navigator.Expand(child);
    }
    // The recursion comes before `|| any` so that it always runs. Written the other way round, the
    // call would be skipped once `any` is true, and the nodes under an already opened child would
    // not be reached.
    any = ExpandBelow(navigator, tab, child, opened) || any;
  }
  return any;
}

}  // namespace

void ExpandAll(Navigator& navigator, LONG tab) {
  OpenedNodes opened;
  // Opening may show nodes under parents already walked: walk again while a walk opened nodes
  // and nodes were added during it.
  for (bool again = true; again;) {
    const LONG added_before = navigator.next_node_id();
    // Stops when a pass opened nothing, or when it opened nodes but next_node_id did not move. For
    // example, a pass that opens 3 nodes while the next id stays at 20 added no nodes, so another
    // pass would find nothing new.
    again = ExpandBelow(navigator, tab, 0, &opened) && navigator.next_node_id() != added_before;
  }
}

bool NodeAnswers(Navigator& navigator, LONG tab, LONG node_id, REFIID iid) {
  ComPtr<IUnknown> node;
  // A failed lookup and a null object both count as not answering.
  if (FAILED(navigator.GetNode(tab, node_id, node.GetAddressOf())) || !node) return false;
  ComPtr<IUnknown> answer;
  return SUCCEEDED(node->QueryInterface(iid, answer.ReleaseAndGetVoidAddress())) && answer;
}

LONG FindNodeAnswering(Navigator& navigator, LONG tab, LONG parent, REFIID iid) {
  // Id 0 stands for the tab's roots and is never itself tested, so only real nodes are returned.
  if (parent != 0 && NodeAnswers(navigator, tab, parent, iid)) return parent;
  for (LONG child : navigator.Children(tab, parent)) {
    // The first match in depth-first tree order ends the search.
    if (LONG found = FindNodeAnswering(navigator, tab, child, iid); found != 0) return found;
  }
  return 0;
}

std::vector<LONG> ChildrenAnswering(Navigator& navigator, LONG tab, LONG parent, REFIID iid) {
  std::vector<LONG> found;
  for (LONG child : navigator.Children(tab, parent)) {
    if (NodeAnswers(navigator, tab, child, iid)) found.push_back(child);
  }
  return found;
}

LONG NewChildAnswering(Navigator& navigator, LONG tab, LONG parent, REFIID iid,
                       const std::vector<LONG>& before) {
  LONG added = 0;
  for (LONG id : ChildrenAnswering(navigator, tab, parent, iid)) {
    // Keeps overwriting, so the last new child wins. For example, with before {4,5} and children
    // {4,5,9,11}, the result is 11.
    if (std::find(before.begin(), before.end(), id) == before.end()) added = id;
  }
  return added;
}

LONG ChildLabelled(Navigator& navigator, LONG tab, LONG parent, REFIID iid,
                   std::u16string_view label) {
  for (LONG child : ChildrenAnswering(navigator, tab, parent, iid)) {
    if (EqualsIgnoringAsciiCase(NodeLabel(navigator, child), label)) return child;
  }
  return 0;
}

std::u16string NodeLabel(const Navigator& navigator, LONG node_id) {
  const auto view = navigator.Find(node_id);
  return view ? view->label : std::u16string();
}

LONG MenuCommandFor(Navigator& navigator, LONG node_id, LONG first, LONG count,
                    std::u16string_view text) {
  LONG found = 0;
  // The chooser records the command found in the shown menu and returns 0, which dismisses the
  // menu without choosing an item.
  navigator.SetMenuChooser([&](IUnknown*, HMENU menu, LONG, LONG) -> LONG {
    found = FindMenuCommand(menu, first, count, text);
    return 0;
  });
  navigator.RightClick(node_id, 0, 0);
  // Removes the chooser so that later right-clicks do not call this lambda, whose reference to
  // `found` would then be out of scope.
  navigator.SetMenuChooser(nullptr);
  return found;
}

bool CommandEnabled(Navigator& navigator, LONG node_id, LONG command) {
  bool enabled = false;
  bool checked = false;
  // A failed query counts as disabled; the checked state is read but not used.
  return SUCCEEDED(navigator.QueryCommand(node_id, command, &enabled, &checked)) && enabled;
}

HRESULT ClickCommand(Navigator& navigator, LONG tab, LONG node_id, LONG command, bool* enabled) {
  *enabled = CommandEnabled(navigator, node_id, command);
  // S_FALSE here means the command was not sent, and `*enabled` tells this apart from a node that
  // itself answered S_FALSE.
  if (!*enabled) return S_FALSE;
  ComPtr<IUnknown> node;
  if (HRESULT hr = navigator.GetNode(tab, node_id, node.GetAddressOf()); FAILED(hr)) return hr;
  ComPtr<IZARCommand> target;
  if (HRESULT hr = ComQuery(node.Get(), &target); FAILED(hr)) return hr;
  return target->OnCommand(command);
}
