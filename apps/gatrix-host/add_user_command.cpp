// `add-user NAME`: the new user's password and its confirmation are read first (from the
// password source, never from the command line or --answers), then the Users node's new-user
// command runs. When it shows its password dialog, the dialog gets NAME and both passwords;
// the label edit it starts on the new user gets NAME. When no dialog was shown, the own user list
// gets the password through the new user's change-password command, as a person would set it
// (so a creator who may not set other users' passwords is refused before anything is made, and
// a user whose password was refused is deleted again); Windows accounts' users take it through
// the node. A name the user list refuses is told with the list's reason, and the new user is
// deleted again before it gets any password.
#include <openssl/crypto.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/named_new_node.h"
#include "apps/gatrix-host/navigator_walk.h"
#include "apps/gatrix-host/new_user_dialog.h"
#include "apps/gatrix-host/node_password_change.h"
#include "apps/gatrix-host/offer_reason.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "idl/zar_ac_user.h"
#include "idl/zar_gatrix_priv.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/password_source.h"

namespace {

constexpr char kName[] = "add-user";
constexpr LONG kCommandNewUser = 51220;

// Both passwords from the password source; false after a message when one is missing, is not
// UTF-8 text, or they differ.
bool ReadNewPassword(PasswordSource& passwords, SecretText* password, SecretText* confirmation) {
  if (!passwords.Read("New user's password: ", password) ||
      !passwords.Read("Confirm the password: ", confirmation)) {
    std::fprintf(stderr, "gatrix-host: %s: the password and its confirmation are needed\n",
                 kName);
    return false;
  }
  if (!Utf8ToUtf16Strict(password->text)) {
    std::fprintf(stderr, "gatrix-host: %s: the password is not UTF-8 text\n", kName);
    return false;
  }
  if (password->text != confirmation->text) {
    std::fprintf(stderr, "gatrix-host: %s: the password and its confirmation differ; no user was"
                 " made\n", kName);
    return false;
  }
  return true;
}

// The new node's record takes the password through the node, under the record's own checks.
HRESULT GivePassword(FrameworkView& view, LONG node, const std::string& password) {
  ComPtr<IUnknown> object;
  if (HRESULT hr = view.navigator.GetNode(view.tab, node, object.GetAddressOf()); FAILED(hr)) {
    return hr;
  }
  ComPtr<IZARACUser_Priv> user;
  if (HRESULT hr = ComQuery(object.Get(), &user); FAILED(hr)) return hr;
  std::u16string units = Utf8ToUtf16(password);
  Bstr text(units);
  if (!units.empty()) OPENSSL_cleanse(units.data(), units.size() * sizeof(char16_t));
  const HRESULT hr = user->SetPassword(text.Get());
  if (text.Get() != nullptr) OPENSSL_cleanse(text.Get(), SysStringByteLen(text.Get()));
  return hr;
}

// With a minimum password length the own list's new-user command asks for the password itself.
bool NewUserCommandAsksPassword(IUnknown* manager) {
  ComPtr<IZARGatrix_Priv> priv;
  LONG minimum = 0;
  if (FAILED(ComQuery(manager, &priv)) || FAILED(priv->GetMinimumPasswordLength(&minimum))) {
    minimum = 0;
  }
  return minimum > 0;
}

// The own list's new user gets the password through its change-password command; a user left
// without it is deleted again.
int GivePasswordByChange(FrameworkView& view, LONG added, const std::string& name_text,
                         const SecretText& password, const SecretText& confirmation) {
  const NodePasswordChange change = ChangeNodePassword(
      view, added, [&](ChangePasswordAnswer::Field field, SecretText* out) {
        if (field == ChangePasswordAnswer::Field::kOld) return false;
        out->text = field == ChangePasswordAnswer::Field::kNew ? password.text : confirmation.text;
        return true;
      });
  if (change.enabled && change.result == S_OK) return kExitDone;
  std::string reason = change.problem;
  if (!change.enabled) {
    reason = "the new user's change-password command is not available: " +
             NotOfferedReason(PasswordChangeNeeds(view, added));
  } else if (reason.empty()) {
    reason = change.result == S_FALSE ? "the change-password dialog did not accept it"
                                      : ResultText(change.result);
  }
  const bool deleted = DeleteMadeNode(view, added);
  std::fprintf(stderr, "gatrix-host: %s: the password of \"%s\" was not set (%s); %s\n", kName,
               EscapeField(name_text).c_str(), reason.c_str(),
               deleted ? "the user was deleted again"
                       : "deleting the user failed too, so it has no password");
  return kExitFailed;
}

int AddUser(FrameworkView& view, PasswordSource& passwords, const std::string& name_text) {
  const LONG users = FindUsersNode(view, kName);
  if (users == 0) return kExitFailed;
  SecretText password;
  SecretText confirmation;
  if (!ReadNewPassword(passwords, &password, &confirmation)) return kExitFailed;
  const bool own_list = KeepsOwnUserList(view.manager);
  if (own_list && !NewUserCommandAsksPassword(view.manager) &&
      !MayChangeOtherPasswords(view.manager)) {
    std::fprintf(stderr, "gatrix-host: you may not set %s's password\n",
                 EscapeField(name_text).c_str());
    return kExitFailed;
  }

  const std::vector<LONG> before =
      ChildrenAnswering(view.navigator, view.tab, users, IidOf<IZARACUser>());
  const std::u16string name = Utf8ToUtf16(name_text);
  // Named in the password dialog already, the user keeps the name: typing it again would be a
  // rename to a name in use.
  Navigator::LabelEditor editor = [&view, name, used = false](
                                      LONG node) mutable -> std::optional<std::u16string> {
    if (used || NodeLabel(view.navigator, node) == name) return std::nullopt;
    used = true;
    return name;
  };
  NewUserDialogAnswer dialog(name_text, password.text, confirmation.text);
  HRESULT hr = S_OK;
  ShownBoxText boxes_from_name;
  {
    PresenterScope scope(dialog);
    PresenterScope boxes_scope(boxes_from_name);
    if (!ClickEnabled(view, kName, users, kCommandNewUser, std::move(editor), "\"Users\"",
                      &hr)) {
      return kExitFailed;
    }
  }
  const LONG added =
      NewChildAnswering(view.navigator, view.tab, users, IidOf<IZARACUser>(), before);
  if (added == 0) {
    if (dialog.outcome() == NewUserDialogAnswer::Outcome::kCancelled) {
      std::fprintf(stderr, "gatrix-host: %s: the password dialog was cancelled: %s; no user was"
                   " made\n", kName, dialog.problem().c_str());
    } else {
      std::fprintf(stderr, "gatrix-host: %s: no user was made: %s\n", kName,
                   ResultText(FAILED(hr) ? hr : E_FAIL).c_str());
    }
    return kExitFailed;
  }
  if (NodeLabel(view.navigator, added) != name) {
    return RefuseNewName(view, added, "user", name_text,
                         NameRefusal(boxes_from_name, name_text, hr));
  }
  if (dialog.outcome() == NewUserDialogAnswer::Outcome::kAccepted) return kExitDone;
  if (own_list) return GivePasswordByChange(view, added, name_text, password, confirmation);
  if (hr = GivePassword(view, added, password.text); FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: %s: the user \"%s\" was made, but its password was"
                 " refused (%s); it has no password\n",
                 kName, EscapeField(name_text).c_str(), ResultText(hr).c_str());
    return kExitFailed;
  }
  return kExitDone;
}

}  // namespace

int RunAddUserCommand(const HostOptions& options, const CommandArgs& args) {
  if (!options.passwords->CanAsk()) {
    std::fprintf(stderr, "gatrix-host: %s needs the new user's password: give it on standard"
                 " input with --password-stdin, or run the command on a terminal\n", kName);
    return kExitUsage;
  }
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    return AddUser(view, *options.passwords, args[0]);
  });
}
