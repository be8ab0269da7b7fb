// Naming the node that a new-object command made, as a person types the name into the label
// edit the command starts, and taking the node back when the name is refused, so that a command
// that fails leaves no default-named object behind. The reason told is the one the object showed
// in its box, as a person would have read it.
#pragma once

#include <string>

#include "apps/gatrix-host/forwarding_presenter.h"
#include "apps/gatrix-host/framework_session.h"

// Passes every box on and keeps the text of the last one, so that a refusal shown in a box can
// be told in the command's own message.
class ShownBoxText : public ForwardingPresenter {
 public:
  int ShowMessageBox(const MessageBoxRequest& box) override;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Why the object refused `name` during the edit that `boxes` watched and that answered
// `result`: the last box's text on one line, else what can be told without one.
std::string NameRefusal(const ShownBoxText& boxes, const std::string& name, HRESULT result);

// Deletes a node that the command made itself through its delete command, the confirmation it
// asks given; whether the node is gone.
bool DeleteMadeNode(FrameworkView& view, LONG node);

// A new `kind` (a "group", a "user") that did not take `name`: the node deleted again, then
// "gatrix-host: the name NAME was refused: REASON" (and, when the deletion failed too, the name
// the object keeps). Answers exit code 1.
int RefuseNewName(FrameworkView& view, LONG node, const char* kind, const std::string& name,
                  const std::string& reason);

// `add-group`, `add-workstation-group` and `add-workstation`: the parent's new-object command,
// then `name` typed into the label edit it starts on the new node, which is deleted again when
// the name is refused. Answers the exit code.
int AddNamedChild(FrameworkView& view, const char* command, LONG parent, LONG new_command,
                  REFIID child_iid, const char* kind, const std::string& name);
