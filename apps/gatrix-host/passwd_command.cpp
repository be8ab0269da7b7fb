// `passwd [USER]`: a password changed through the change-password command of USER's node (the
// login user's by default), with the dialog it shows filled from the password source: the old
// password when the dialog asks for it, the new one and its confirmation.
#include <cstdio>
#include <string>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/navigator_walk.h"
#include "apps/gatrix-host/node_password_change.h"
#include "apps/gatrix-host/offer_reason.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "idl/zar_ac_user.h"
#include "idl/zar_gatrix_priv.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"
#include "platform/text/ascii_case.h"

namespace {

constexpr char kName[] = "passwd";

// The name the login user runs as (a Windows login is mapped to it).
std::string LoginUserName(IUnknown* manager) {
  ComPtr<IZARGatrix_Priv> priv;
  Bstr current;
  if (SUCCEEDED(ComQuery(manager, &priv))) priv->GetCurrentUser(current.Out());
  // With no current user from the manager, or no private interface, the name falls back to the
  // built-in administrator's.
  return current.IsNull() ? kBuiltInAdministrator : Utf8FromBstr(current.Get());
}

// Each dialog field has its own prompt; a field outside these three reads nothing and fails.
bool ReadPassword(PasswordSource& passwords, ChangePasswordAnswer::Field field,
                  SecretText* out) {
  switch (field) {
    case ChangePasswordAnswer::Field::kOld:
      return passwords.Read("Old password: ", out);
    case ChangePasswordAnswer::Field::kNew:
      return passwords.Read("New password: ", out);
    case ChangePasswordAnswer::Field::kConfirmation:
      return passwords.Read("Retype new password: ", out);
  }
  return false;
}

int ChangePassword(FrameworkView& view, PasswordSource& passwords, const std::string& name) {
  // node stays 0 when there is no users node or no user labelled with that name beneath it.
  const LONG users = FindUsersNode(view, kName);
  const LONG node =
      users == 0 ? 0
                 : ChildLabelled(view.navigator, view.tab, users, IidOf<IZARACUser>(),
                                 Utf8ToUtf16(name));
  NodePasswordChange change;
  if (node != 0) {
    // The callback answers the dialog, reading each field from the password source as the dialog
    // asks for it.
    change = ChangeNodePassword(view, node,
                                [&passwords](ChangePasswordAnswer::Field field, SecretText* out) {
                                  return ReadPassword(passwords, field, out);
                                });
  }
  // The reason is chosen in this order: the built-in administrator's name in any ASCII case wins
  // even when a node was found, then a found node gets its unmet need, and otherwise there is no
  // such user.
  if (!change.enabled) {
    std::string reason = "there is no such user";
    if (EqualsIgnoringAsciiCase(name, kBuiltInAdministrator)) {
      reason = "the built-in administrator's password is a setting";
    } else if (node != 0) {
      reason = NotOfferedReason(PasswordChangeNeeds(view, node));
    }
    std::fprintf(stderr, "gatrix-host: cannot change the password of %s: %s\n",
                 EscapeField(name).c_str(), reason.c_str());
    return kExitFailed;
  }
  // S_FALSE means the command ran but the password was not changed; any other code prints as a
  // result, after the dialog's problem text if there was any.
  if (change.result == S_OK) return kExitDone;
  if (!change.problem.empty()) {
    std::fprintf(stderr, "gatrix-host: %s: %s\n", kName, change.problem.c_str());
  }
  if (change.result == S_FALSE) {
    std::fputs("gatrix-host: the password was not changed\n", stderr);
  } else {
    std::fprintf(stderr, "gatrix-host: %s: %s\n", kName, ResultText(change.result).c_str());
  }
  return kExitFailed;
}

}  // namespace

int RunPasswdCommand(const HostOptions& options, const CommandArgs& args) {
  return RunInFramework(options, {kName, true, false}, [&](FrameworkView& view) {
    return ChangePassword(view, *options.passwords,
                          args.empty() ? LoginUserName(view.manager) : args[0]);
  });
}
