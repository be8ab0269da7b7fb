// `add-user NAME`: the new user's password and its confirmation are read first (from the
// password source, never from the command line or --answers), then the Users node's new-user
// command runs. When it shows its password dialog, the dialog gets NAME and both passwords;
// the label edit it starts on the new user gets NAME; when no dialog was shown, the new user's
// node takes the password. A name the user list refuses leaves the new user under the name it
// was given first, which the message names.
#include <openssl/crypto.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/navigator_walk.h"
#include "apps/gatrix-host/new_user_dialog.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "idl/zar_ac_user.h"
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

int AddUser(FrameworkView& view, PasswordSource& passwords, const std::string& name_text) {
  const LONG users = FindUsersNode(view, kName);
  if (users == 0) return kExitFailed;
  SecretText password;
  SecretText confirmation;
  if (!ReadNewPassword(passwords, &password, &confirmation)) return kExitFailed;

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
  {
    PresenterScope scope(dialog);
    if (!ClickEnabled(view, kName, users, kCommandNewUser, std::move(editor), "the Users node",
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
  const std::u16string label = NodeLabel(view.navigator, added);
  if (label != name) {
    std::fprintf(stderr,
                 "gatrix-host: %s: the name \"%s\" was refused; the new user is named \"%s\"%s\n",
                 kName, EscapeField(name_text).c_str(), EscapeField(label).c_str(),
                 dialog.outcome() == NewUserDialogAnswer::Outcome::kAccepted
                     ? ""
                     : " and has no password");
    return kExitFailed;
  }
  if (dialog.outcome() == NewUserDialogAnswer::Outcome::kAccepted) return kExitDone;
  hr = GivePassword(view, added, password.text);
  if (FAILED(hr)) {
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
