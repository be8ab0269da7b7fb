/*
 * Adds a named child through a parent's new-command and checks that the name took, deleting the
 * new node again when it did not. AddNamedChild lists the parent's matching children before the
 * click, clicks with ShownBoxText installed to catch a box's text, and finds the new child against
 * that list. A label other than the wanted name goes to RefuseNewName, which reports NameRefusal's
 * reason and removes the node through DeleteMadeNode, whose deletion question is answered OK here.
 */
#include "apps/gatrix-host/named_new_node.h"

#include <cstdio>
#include <vector>

#include "apps/gatrix-host/navigator_walk.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "platform/automation/utf.h"

namespace {

// Confirms the deletion that the command starts itself; every other box and dialog goes to the
// presenter installed before.
class DeletionConfirmed : public ForwardingPresenter {
 public:
  int ShowMessageBox(const MessageBoxRequest& box) override {
    // Only an OK/Cancel box with a question icon is answered; any other box, such as an error, is
    // forwarded.
    if ((box.type & MB_TYPEMASK) == MB_OKCANCEL && (box.type & MB_ICONMASK) == MB_ICONQUESTION) {
      return IDOK;
    }
    return ForwardingPresenter::ShowMessageBox(box);
  }
};

}  // namespace

int ShownBoxText::ShowMessageBox(const MessageBoxRequest& box) {
  // Each box replaces the text kept before, so only the last one is reported; the box is still
  // shown through the presenter.
  text_ = box.text;
  return ForwardingPresenter::ShowMessageBox(box);
}

std::string NameRefusal(const ShownBoxText& boxes, const std::string& name, HRESULT result) {
  // A box's own text comes first, then an empty name, then a failing result, then a general
  // reason.
  if (!boxes.text().empty()) return EscapeField(boxes.text());
  // The objects refuse an empty name without a box, as a label edit left empty.
  if (name.empty()) return "the name is empty";
  if (FAILED(result)) return ResultText(result);
  return "the object did not take it";
}

bool DeleteMadeNode(FrameworkView& view, LONG node) {
  DeletionConfirmed confirmed;
  PresenterScope scope(confirmed);
  bool enabled = false;
  ClickCommand(view.navigator, view.tab, node, kCommandDelete, &enabled);
  // The deletion counts only when the command was enabled and the node is gone from the navigator
  // afterwards.
  return enabled && !view.navigator.Find(node);
}

int RefuseNewName(FrameworkView& view, LONG node, const char* kind, const std::string& name,
                  const std::string& reason) {
  // Read before the deletion so the message can still name the node if it stays.
  const std::string label = EscapeField(NodeLabel(view.navigator, node));
  const bool deleted = DeleteMadeNode(view, node);
  std::fprintf(stderr, "gatrix-host: the name %s was refused: %s\n", QuotedField(name).c_str(),
               reason.c_str());
  if (!deleted) {
    std::fprintf(stderr, "gatrix-host: the new %s could not be deleted again: it stays as \"%s\"\n",
                 kind, label.c_str());
  }
  return kExitFailed;
}

int AddNamedChild(FrameworkView& view, const char* command, LONG parent, LONG new_command,
                  REFIID child_iid, const char* kind, const std::string& name) {
  // This list lets NewChildAnswering tell the added child from those that were there.
  const std::vector<LONG> before = ChildrenAnswering(view.navigator, view.tab, parent, child_iid);
  const std::u16string wanted = Utf8ToUtf16(name);
  HRESULT hr = S_OK;
  const std::string what = "\"" + EscapeField(NodeLabel(view.navigator, parent)) + "\"";
  ShownBoxText boxes;
  {
    // The scope ends before the tree is read, so only boxes shown during the click are kept.
    PresenterScope scope(boxes);
    if (!ClickEnabled(view, command, parent, new_command, wanted, what, &hr)) return kExitFailed;
  }
  const LONG added = NewChildAnswering(view.navigator, view.tab, parent, child_iid, before);
  if (added == 0) {
    // A click that reported success yet created nothing is described with E_FAIL.
    std::fprintf(stderr, "gatrix-host: %s: no %s was created: %s\n", command, kind,
                 ResultText(FAILED(hr) ? hr : E_FAIL).c_str());
    return kExitFailed;
  }
  // A different label means the object refused or changed the name, for example an empty name
  // leaving its own default label.
  if (NodeLabel(view.navigator, added) != wanted) {
    return RefuseNewName(view, added, kind, name, NameRefusal(boxes, name, hr));
  }
  return kExitDone;
}
