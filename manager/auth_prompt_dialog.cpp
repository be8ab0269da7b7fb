/*
 * Runs the authentication prompt in one of two modes. Single-user mode shows a name edit,
 * read-only when a name was given. Group mode shows a member list whose selection fills the name
 * and the authority. Setters store their value and show it at once while the dialog is up;
 * otherwise OnInitDialog shows it. For Windows identities, an authority shared by every member is
 * shown once; when they differ, each entry is prefixed with its member's authority.
 */
#include "manager/auth_prompt_dialog.h"

#include <algorithm>
#include <utility>

#include "manager/dialog_text.h"
#include "manager/user_record_text.h"
#include "module/resource_strings.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/text/ascii_case.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"

namespace {

constexpr int kScrollBarFromLines = 3;

}  // namespace

AuthPromptDlg::AuthPromptDlg(Mode mode, bool windows_identity, std::string text, HWND parent)
    : Dialog(kTemplateId, parent),
      mode_(mode),
      windows_identity_(windows_identity),
      name_given_(mode == Mode::kSingleUser && !text.empty()) {
  if (mode == Mode::kSingleUser) {
    user_name_ = std::move(text);
  } else {
    group_name_ = std::move(text);
  }
}

void AuthPromptDlg::SetUserName(std::string name) {
  name_given_ = !name.empty();
  user_name_ = std::move(name);
  if (IsRunning()) ShowIdentity();
}

void AuthPromptDlg::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (IsRunning()) SetWindowText(caption_);
}

void AuthPromptDlg::SetPrompt(std::string prompt) {
  prompt_ = std::move(prompt);
  if (IsRunning()) SetDlgItemText(kPrompt, prompt_);
}

void AuthPromptDlg::SetAuthority(std::string authority) {
  authority_ = std::move(authority);
  if (IsRunning()) ShowIdentity();
}

void AuthPromptDlg::SetLists(const std::vector<std::string>* names,
                             const std::vector<IZARACUserObj*>* users) {
  names_ = names;
  users_ = users;
  FindCommonAuthority();
  if (IsRunning()) FillMembers();
}

void AuthPromptDlg::FindCommonAuthority() {
  authorities_differ_ = false;
  // Without Windows identities or lists, authority_ keeps what was set, but the flag is still
  // cleared so that no entry gets a prefix.
  if (!windows_identity_ || !HasLists()) return;
  bool first = true;
  std::string common;
  for (IZARACUserObj* user : *users_) {
    // Null users are skipped here just as FillMembers skips them, so they never decide the common
    // authority.
    if (user == nullptr) continue;
    const std::string authority = UserText(user, &IZARACUserObj::get_SecureAuthority);
    if (first) {
      common = authority;
      first = false;
    } else if (!EqualsIgnoringAsciiCase(authority, common)) {
      authorities_differ_ = true;
      return;
    }
  }
  // Reached only when every authority matches. If no user is non-null, the common authority is
  // empty.
  authority_ = common;
}

std::string AuthPromptDlg::EntryText(IZARACUserObj* user, const std::string& name) const {
  if (!windows_identity_ || !authorities_differ_) return name;
  // Example: authority CORP and name bob give the entry CORP\bob.
  return UserText(user, &IZARACUserObj::get_SecureAuthority) + "\\" + name;
}

BOOL AuthPromptDlg::OnInitDialog() {
  std::string caption = caption_;
  std::string prompt = prompt_;
  if (mode_ == Mode::kSingleUser) {
    if (caption.empty()) caption = LoadResourceString(IDS_AUTH_USER_CAPTION);
    if (prompt.empty()) {
      prompt = LoadResourceString(name_given_ ? IDS_AUTH_USER_PROMPT : IDS_AUTH_ANY_USER_PROMPT);
    }
    ShowWindow(kMembers, SW_HIDE);
    EnableWindow(kMembers, FALSE);
    ShowWindow(kUserName, SW_SHOW);
    EnableWindow(kUserName, TRUE);
    SetReadOnly(kUserName, name_given_ ? TRUE : FALSE);
  } else {
    if (caption.empty()) caption = LoadResourceString(IDS_AUTH_GROUP_CAPTION);
    if (prompt.empty()) {
      prompt = FormatResourceText(LoadResourceString(IDS_AUTH_GROUP_PROMPT), {group_name_});
    }
    ShowWindow(kMembers, SW_SHOW);
    EnableWindow(kMembers, TRUE);
    ShowWindow(kUserName, SW_HIDE);
    EnableWindow(kUserName, FALSE);
  }
  // The authority is the account's, never the user's to type.
  SetReadOnly(kAuthority, TRUE);
  SetWindowText(caption);
  SetDlgItemText(kPrompt, prompt);
  // Example: a three-line prompt reaches kScrollBarFromLines and gets a scroll bar; a two-line
  // prompt does not.
  ShowScrollBar(kPrompt, CountTextLines(prompt) >= kScrollBarFromLines ? TRUE : FALSE);
  if (HasLists()) FillMembers();
  // Set after the first FillMembers, so that fill keeps the first entry selected and only later
  // fills try to restore the earlier choice.
  initialised_ = true;
  ShowIdentity();
  SetDlgItemText(kPassword, password_.text);
  return TRUE;
}

void AuthPromptDlg::FillMembers() {
  if (!HasLists()) return;
  ResetContent(kMembers);
  // The shorter of the two lists sets the count, so a name without a user, or a user without a
  // name, is never shown.
  const size_t count = std::min(names_->size(), users_->size());
  for (size_t i = 0; i < count; ++i) {
    IZARACUserObj* user = (*users_)[i];
    if (user == nullptr) continue;
    const int index = AddString(kMembers, EntryText(user, (*names_)[i]));
    SetItemData(kMembers, index, reinterpret_cast<DWORD_PTR>(user));
  }
  // On an empty list this selects nothing, GetCurSel answers CB_ERR, and TakeSelection leaves the
  // shown identity as it was.
  SetCurSel(kMembers, 0);
  if (initialised_) Reselect();
  TakeSelection();
}

void AuthPromptDlg::Reselect() {
  std::string wanted = user_name_;
  // When entries carry authority prefixes, the earlier choice is searched for under its prefixed
  // text, because the bare name would match no entry.
  if (authorities_differ_ && selected_user_ != nullptr) {
    wanted =
        EntryText(selected_user_, UserText(selected_user_, &IZARACUserObj::get_SecureLoginName));
  }
  if (wanted.empty()) return;
  // The exact name first, so that "bob" never comes back as "bobby".
  int index = FindStringExact(kMembers, -1, wanted);
  // FindString matches a prefix; it is the fallback when no entry equals the wanted text exactly.
  if (index == CB_ERR) index = FindString(kMembers, -1, wanted);
  if (index != CB_ERR) SetCurSel(kMembers, index);
}

void AuthPromptDlg::TakeSelection() {
  const int index = GetCurSel(kMembers);
  if (index == CB_ERR) return;
  auto* user = reinterpret_cast<IZARACUserObj*>(GetItemData(kMembers, index));
  if (user == nullptr) return;
  // Windows identities show the account's login name; other users show their own name.
  user_name_ = UserText(
      user, windows_identity_ ? &IZARACUserObj::get_SecureLoginName : &IZARACUserObj::get_Name);
  if (authorities_differ_) authority_ = UserText(user, &IZARACUserObj::get_SecureAuthority);
  selected_user_ = user;
  ShowIdentity();
}

void AuthPromptDlg::ShowIdentity() {
  SetDlgItemText(kUserName, user_name_);
  SetDlgItemText(kAuthority, authority_);
}

void AuthPromptDlg::OnSelChange(UINT id) {
  if (id == kMembers && HasLists()) TakeSelection();
}

void AuthPromptDlg::OnSetFocus(UINT id) {
  // Focusing the password selects all of it so that typing replaces it; leaving the field drops
  // the selection.
  if (id == kPassword) SetSel(kPassword, 0, -1);
}

void AuthPromptDlg::OnKillFocus(UINT id) {
  if (id == kPassword) SetSel(kPassword, -1, 0);
}

void AuthPromptDlg::OnOK() {
  // A name given to the dialog is the one checked; only an empty one is the user's to type.
  if (mode_ == Mode::kSingleUser && !name_given_) user_name_ = GetDlgItemText(kUserName);
  password_.Wipe();
  password_.text = GetDlgItemText(kPassword);
  EndDialog(IDOK);
}

// The password stays in the member for the caller's check and a run again; the edit gets it
// back from there.
void AuthPromptDlg::OnDestroy() { WipePasswordEdits(); }
