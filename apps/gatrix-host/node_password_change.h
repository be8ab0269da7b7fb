// A password changed as the user node's change-password command changes it: the command must be
// enabled on the node, then the manager's change-password call gets the arguments the node
// passes (the node itself drops the call's result, which the host needs). The dialog is filled
// by a ChangePasswordAnswer.
#pragma once

#include <string>

#include "apps/gatrix-host/change_password_answer.h"
#include "apps/gatrix-host/framework_session.h"

struct NodePasswordChange {
  bool enabled = false;  // false: the node does not enable the command, and nothing was called
  HRESULT result = S_FALSE;
  std::string problem;  // why the host cancelled the dialog; empty when it did not
};

NodePasswordChange ChangeNodePassword(FrameworkView& view, LONG user_node,
                                      const ChangePasswordAnswer::Values& values);

// Whether the logged-in user may set other users' passwords, which the node's command asks of
// everyone but the user himself.
bool MayChangeOtherPasswords(IUnknown* manager);

// Whether the manager keeps its own user list (not Windows accounts), whose passwords it stores.
bool KeepsOwnUserList(IUnknown* manager);
