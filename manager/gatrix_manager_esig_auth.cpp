// ZARGatrix's re-verification of a named user before a controlled action, and its plain
// authentication prompts for a named user or for any member of a group. The passwords are
// checked through VerifyUserPassword, so wrong ones count toward the lock-out report.
#include <set>
#include <string>
#include <vector>

#include "idl/zar_esignature_results.h"
#include "idl/zar_password_results.h"
#include "manager/auth_prompt_dialog.h"
#include "manager/dialog_text.h"
#include "manager/gatrix_manager.h"
#include "manager/list_entries.h"
#include "manager/signer_entries.h"
#include "manager/user_name_view.h"
#include "manager/user_record_text.h"
#include "manager/verify_comment_dialog.h"
#include "manager/verify_password_dialog.h"
#include "module/extension_module.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/automation/variant.h"
#include "platform/resources/module_state.h"
#include "platform/text/ascii_case.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"

namespace {

// Location 0: the provider in force is the one the settings name.
constexpr LONG kProviderFromSettings = 0;

// The names of a comma-separated list, blanks trimmed and letters lowered; empty pieces dropped.
std::set<std::string> ExclusionSet(BSTR names) {
  // Example: " Ann, ,BOB " gives {"ann", "bob"}. With "a,b," the last pass starts at the text's
  // end, finds an empty piece and drops it.
  std::set<std::string> excluded;
  const std::string text = Utf8FromBstr(names);
  size_t start = 0;
  // The loop runs to start equal to the size so that the piece after the last comma is still read.
  // An empty text makes one pass and adds nothing.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string name = LowerAscii(TrimBlanks(std::string_view(text).substr(start, comma - start)));
    if (!name.empty()) excluded.insert(std::move(name));
    start = comma + 1;
  }
  return excluded;
}

// The members of a group who may be offered, with the names they are listed under.
struct Candidates {
  // The two vectors stay parallel: names[i] is how users[i] is listed.
  std::vector<std::string> names;
  std::vector<ComPtr<IZARACUserObj>> users;
};

// Takes the users that are neither excluded nor the special administrator; with Windows
// identities only those with a complete account, under its name.
void CollectCandidates(const std::vector<ComPtr<IZARACUserObj>>& users,
                       const std::set<std::string>& excluded, bool windows_identity,
                       Candidates* out) {
  for (const ComPtr<IZARACUserObj>& user : users) {
    const std::string name = UserText(user.Get(), &IZARACUserObj::get_Name);
    // Exclusion is tested against the lowered ZAR name, not the secure login name, so
    // exclude_users must list ZAR names.
    if (excluded.count(LowerAscii(name)) != 0 || IsAdministratorName(name)) continue;
    std::string listed = name;
    if (windows_identity) {
      listed = UserText(user.Get(), &IZARACUserObj::get_SecureLoginName);
      // A member without both a secure login name and an authority cannot be checked under Windows
      // identity, so it is skipped.
      if (listed.empty() || UserText(user.Get(), &IZARACUserObj::get_SecureAuthority).empty()) {
        continue;
      }
    }
    out->names.push_back(std::move(listed));
    out->users.push_back(user);
  }
}

// Shows the prompt until its password checks, the user cancels or the lock-out is reached.
// Without `silent` a wrong password or another failure brings the prompt back.
HRESULT RunAuthPrompt(IZARGatrix5* manager, AuthPromptDlg* dialog, bool silent, bool show_boxes) {
  // Outcomes of one pass: cancel returns ZAR_E_SIGNATURE_CANCELLED; a wrong password is returned
  // when silent and otherwise loops back to the prompt; a lock-out is always returned. Any other
  // failure becomes E_FAIL without a box and loops back unless silent.
  for (;;) {
    if (dialog->DoModal() != IDOK) return ZAR_E_SIGNATURE_CANCELLED;
    const HRESULT checked = manager->VerifyUserPassword(
        BstrFromUtf8(dialog->user_name()).Get(), BstrFromUtf8(dialog->password()).Get(),
        BstrFromUtf8(dialog->authority()).Get(), kProviderFromSettings);
    if (checked == S_OK) return S_OK;
    UINT warning = 0;
    HRESULT result = E_FAIL;
    if (checked == ZAR_E_WRONG_PASSWORD || checked == ZAR_E_LOCKED_OUT) {
      warning = checked == ZAR_E_WRONG_PASSWORD ? IDS_ESIG_WRONG_PASSWORD : IDS_ESIG_LOCKED_OUT;
      result = checked;
    }
    if (warning != 0 && !silent && show_boxes) {
      MessageBox(
          nullptr,
          FormatResourceText(LoadResourceString(static_cast<int>(warning)), {dialog->user_name()}),
          LoadResourceString(IDS_AUTH_FAILED_CAPTION), MB_OK | MB_ICONWARNING);
    }
    if (silent || result == ZAR_E_LOCKED_OUT) return result;
  }
}

}  // namespace

HRESULT ZARGatrix::VerifyUser(BSTR user, VARIANT_BOOL display_comment, BSTR* comment) {
  ModuleStateScope scope(ExtensionModuleState());
  return NothingThrown([&]() -> HRESULT {
    IZARGatrixProperties* settings = ActiveSettings();
    if (settings == nullptr) return E_FAIL;
    LONG status = 0;
    if (HRESULT hr = settings->get_ESigStatus(&status); FAILED(hr)) return hr;
    // With signatures off, nobody is prompted and the user counts as verified.
    if (status == 0) return S_OK;
    Bstr prompt;
    if (HRESULT hr = settings->get_VerifyPrompt(prompt.Out()); FAILED(hr)) return hr;
    ComPtr<IZARACUserObj> record;
    if (FAILED(GetZARUserObj(user, record.GetAddressOf())) || !record) {
      return ZAR_E_VERIFY_UNKNOWN_USER;
    }
    std::string login_name = Utf8FromBstr(user);
    std::string authority;
    // Under Windows identity, the dialog checks the account's secure login name and authority.
    // Otherwise it uses the given name with an empty authority.
    if (UsesWindowsIdentity()) {
      login_name = UserText(record.Get(), &IZARACUserObj::get_SecureLoginName);
      authority = UserText(record.Get(), &IZARACUserObj::get_SecureAuthority);
    }
    IZARGatrix* self = static_cast<IZARGatrix6*>(this);
    const std::string prompt_text = Utf8FromBstr(prompt.Get());
    const bool with_comment = display_comment != VARIANT_FALSE;
    int ended = IDCANCEL;
    bool locked = false;
    HRESULT stored = S_OK;
    if (with_comment) {
      VerifyCommentDlg dialog(prompt_text, login_name, authority,
                              Utf8FromBstr(comment != nullptr ? *comment : nullptr), self, nullptr);
      ended = dialog.DoModal();
      // The caller's comment is replaced only on IDOK. On any other outcome the comment passed in
      // is left as it was.
      if (ended == IDOK && comment != nullptr) {
        Bstr taken = BstrFromUtf8(dialog.comment());
        SysFreeString(*comment);
        *comment = taken.Detach();
      }
      locked = dialog.locked();
      stored = dialog.stored_result();
    } else {
      VerifyPasswordDlg dialog(prompt_text, login_name, authority, self, nullptr);
      ended = dialog.DoModal();
      locked = dialog.locked();
      stored = dialog.stored_result();
    }
    // Example outcomes: IDOK returns S_OK; IDCANCEL while not locked returns "cancelled"; IDCANCEL
    // while locked returns ZAR_E_CANNOT_SIGN. Any other end code returns the result the dialog
    // stored.
    if (ended == IDOK) return S_OK;
    if (ended == IDCANCEL && !locked) {
      WriteESigOutputLine(IDS_ESIG_CANCELLED);
      return ZAR_E_SIGNATURE_CANCELLED;
    }
    WriteESigOutputLine(IDS_ESIG_NOT_GIVEN);
    return ended == IDCANCEL ? ZAR_E_CANNOT_SIGN : stored;
  });
}

HRESULT ZARGatrix::AuthUser(BSTR user, BSTR caption, BSTR prompt, LONG silent) {
  ModuleStateScope scope(ExtensionModuleState());
  return NothingThrown([&]() -> HRESULT {
    Bstr name(UnitsOf(user));
    // An empty user name means the current user. If that cannot be found either, the call gives
    // E_FAIL.
    if (name.Length() == 0 && (FAILED(GetCurrentUser(name.Out())) || name.Length() == 0)) {
      return E_FAIL;
    }
    ComPtr<IZARACUserObj> record;
    if (FAILED(GetZARUserObj(name.Get(), record.GetAddressOf())) || !record) {
      return ZAR_E_UNKNOWN_USER;
    }
    const bool windows_identity = UsesWindowsIdentity();
    std::string shown = UserText(record.Get(), &IZARACUserObj::get_Name);
    std::string authority;
    if (windows_identity) {
      shown = UserText(record.Get(), &IZARACUserObj::get_SecureLoginName);
      authority = UserText(record.Get(), &IZARACUserObj::get_SecureAuthority);
      // Under Windows identity, an account without a secure login name or an authority cannot be
      // prompted for at all.
      if (shown.empty() || authority.empty()) return ZAR_E_ACCOUNT_NOT_MAPPED;
    }
    AuthPromptDlg dialog(AuthPromptDlg::Mode::kSingleUser, windows_identity, shown, nullptr);
    dialog.SetAuthority(authority);
    dialog.SetCaption(Utf8FromBstr(caption));
    dialog.SetPrompt(Utf8FromBstr(prompt));
    return RunAuthPrompt(this, &dialog, silent != 0, !no_ui_);
  });
}

HRESULT ZARGatrix::AuthGroup(BSTR group, BSTR exclude_users, BSTR caption, BSTR prompt,
                             LONG silent) {
  ModuleStateScope scope(ExtensionModuleState());
  // Reset before anything can fail, so AuthGetSignee reports nobody after any failed or cancelled
  // group prompt.
  signee_.Reset();
  return NothingThrown([&]() -> HRESULT {
    VARIANT members;
    members.vt = VT_EMPTY;
    if (FAILED(GetUsersInGroup(group, &members))) return ZAR_E_NO_GROUP_MEMBERS;
    // Only a SAFEARRAY of IUnknown is accepted as the member list.
    if (members.vt != (VT_ARRAY | VT_UNKNOWN) || members.parray == nullptr) {
      VariantClear(&members);
      return E_FAIL;
    }
    // Declared before the dialog, which borrows them.
    const bool windows_identity = UsesWindowsIdentity();
    Candidates candidates;
    CollectCandidates(UserRecordsOf(members), ExclusionSet(exclude_users), windows_identity,
                      &candidates);
    // Cleared once the candidates are collected; the Candidates struct holds its own ComPtr
    // references to the users.
    VariantClear(&members);
    if (candidates.users.empty()) return ZAR_E_NOBODY_LEFT;
    // Raw pointers for the dialog. They stay valid because candidates outlives the dialog.
    std::vector<IZARACUserObj*> users;
    for (const ComPtr<IZARACUserObj>& user : candidates.users) users.push_back(user.Get());

    AuthPromptDlg dialog(AuthPromptDlg::Mode::kGroup, windows_identity, Utf8FromBstr(group),
                         nullptr);
    dialog.SetCaption(Utf8FromBstr(caption));
    dialog.SetPrompt(Utf8FromBstr(prompt));
    dialog.SetLists(&candidates.names, &users);
    const HRESULT result = RunAuthPrompt(this, &dialog, silent != 0, !no_ui_);
    if (result == S_OK && dialog.selected_user() != nullptr) {
      // The signee is recorded under the ZAR name, even when the user was listed under a secure
      // login name.
      dialog.selected_user()->get_Name(signee_.Out());
    }
    return result;
  });
}

HRESULT ZARGatrix::AuthGetSignee(BSTR* signee) {
  ModuleStateScope scope(ExtensionModuleState());
  if (signee == nullptr) return E_POINTER;
  *signee = signee_.Length() != 0 ? Bstr(signee_.View()).Detach() : nullptr;
  return S_OK;
}
