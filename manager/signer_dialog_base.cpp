/*
 * Implements the signer-dialog steps that derived dialogs call in order: ShowPrompt and
 * FillSignerList at start-up, ShowAuthority on selection, TakeFreeComment then CheckSigner for
 * each signer, and WriteAuditRecord plus ReleaseAllEntries before ending with OK. Each list
 * entry's item data holds an owned reference to a user record, so removing entries and closing the
 * dialog go through RemoveEntry, and signer_lists_ records which lists to drain. VerifySigner
 * turns the manager's password result into a refusal text and sets locked_ on a lock-out, which
 * CheckSigner answers by cancelling.
 */
#include "manager/signer_dialog_base.h"

#include <algorithm>
#include <utility>

#include "idl/zar_esignature_results.h"
#include "idl/zar_gatrix_priv.h"
#include "idl/zar_password_results.h"
#include "manager/signer_entries.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/text/ascii_case.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"

namespace {

// The verified signer is checked where the host's configuration says: its own user list or the
// Windows accounts, as the login does.
constexpr LONG kProviderFromSettings = 0;

std::string TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  const size_t first = text.find_first_not_of(kBlanks);
  // All-blank or empty input gives an empty string, which TakeFreeComment treats as no comment.
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kBlanks);
  return std::string(text.substr(first, last - first + 1));
}

size_t LineCount(std::string_view text) {
  // Newlines plus one, so "a\nb" is 2 lines and a trailing newline adds a line.
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

std::string Text(int id) { return LoadResourceString(id); }

// The setter's HRESULT is not checked.
void Put(IZARESignatureAuditProperties* audit,
         HRESULT (IZARESignatureAuditProperties::*put)(BSTR), const std::string& value) {
  (audit->*put)(BstrFromUtf8(value).Get());
}

}  // namespace

SignerDlgBase::SignerDlgBase(UINT template_id, IZARGatrix* manager, bool windows_identity,
                             std::string prompt, std::string excluded_user,
                             IZARESignatureAuditProperties* audit, HWND parent)
    : Dialog(template_id, parent),
      windows_identity_(windows_identity),
      prompt_(std::move(prompt)),
      excluded_user_(std::move(excluded_user)),
      manager_(manager),
      audit_(audit) {
  // The verifier comment is read once here; ShowVerifierComment later shows this copy.
  if (audit_) {
    Bstr comment;
    audit_->get_VerifierComment(comment.Out());
    verifier_comment_ = Utf8FromBstr(comment.Get());
  }
}

SignerDlgBase::~SignerDlgBase() { ReleaseAllEntries(); }

void SignerDlgBase::ShowPrompt(size_t scroll_lines) {
  SetDlgItemText(kPrompt, prompt_);
  // Example: with scroll_lines 3, a two-line prompt gets no scroll bar and a three-line prompt
  // gets one.
  ShowScrollBar(kPrompt, LineCount(prompt_) >= scroll_lines ? TRUE : FALSE);
}

int SignerDlgBase::FillSignerList(UINT list, BSTR group) {
  // A list is recorded once however often it is filled, so ReleaseAllEntries visits each list
  // once.
  if (std::find(signer_lists_.begin(), signer_lists_.end(), list) == signer_lists_.end()) {
    signer_lists_.push_back(list);
  }
  while (GetCount(list) > 0) RemoveEntry(list, 0);
  ComPtr<IZARGatrix_Priv> manager;
  // Without a manager or its private interface, GroupMembers gets null and the list stays empty,
  // so the caller sees a count of 0.
  if (manager_) ComQuery(manager_.Get(), &manager);
  const std::vector<SignerEntry> entries = SignerEntriesOf(
      GroupMembers(manager.Get(), group), windows_identity_, Utf8ToUtf16(excluded_user_));
  for (const SignerEntry& entry : entries) {
    const int index = AddString(list, entry.text);
    // A failed add leaves no entry, and the record's reference goes away with entries.
    if (index < 0) continue;
    // The entry holds its own reference until it is removed.
    SetItemData(list, index,
                reinterpret_cast<DWORD_PTR>(ComPtr<IZARACUserObj>(entry.user).Detach()));
  }
  // Counting the list itself leaves out failed adds.
  return GetCount(list);
}

void SignerDlgBase::FillCommentList(UINT list, const std::string& comments) {
  for (const std::string& choice : CommentChoicesOf(comments)) AddString(list, choice);
}

void SignerDlgBase::ShowAuthority(Signer* signer) {
  if (!windows_identity_) return;
  IZARACUserObj* user = EntryUser(signer->list, GetCurSel(signer->list));
  if (user == nullptr) return;
  Bstr authority;
  user->get_SecureAuthority(authority.Out());
  signer->authority = Utf8FromBstr(authority.Get());
  SetDlgItemText(signer->authority_edit, signer->authority);
}

IZARACUserObj* SignerDlgBase::EntryUser(UINT list, int index) const {
  // GetCurSel's negative no-selection value lands here and gives null.
  if (index < 0) return nullptr;
  return reinterpret_cast<IZARACUserObj*>(GetItemData(list, index));
}

std::string SignerDlgBase::SelectedLoginName(UINT list) const {
  const int index = GetCurSel(list);
  if (index < 0) return {};
  return LoginNameOfEntry(GetItemText(list, index));
}

void SignerDlgBase::RemoveEntry(UINT list, int index) {
  if (IZARACUserObj* user = EntryUser(list, index)) user->Release();
  // Clearing the item data before deleting keeps the released pointer from being read again.
  SetItemData(list, index, 0);
  DeleteString(list, index);
}

void SignerDlgBase::ReleaseAllEntries() {
  for (UINT list : signer_lists_) {
    while (GetCount(list) > 0) RemoveEntry(list, 0);
  }
}

bool SignerDlgBase::TakeFreeComment(Signer* signer) {
  signer->long_comment = TrimBlanks(GetDlgItemText(signer->free_comment));
  if (!signer->long_comment.empty()) return true;
  MessageBox(GetSafeHwnd(), Text(IDS_ESIG_COMMENT_REQUIRED), Text(IDS_ESIG_APPROVAL_CAPTION),
             MB_OK | MB_ICONWARNING);
  GotoDlgCtrl(signer->free_comment);
  return false;
}

bool SignerDlgBase::CheckSigner(Signer* signer) {
  const std::string login_name = SelectedLoginName(signer->list);
  std::string refusal;
  if (VerifySigner(login_name, GetDlgItemText(signer->password), signer->authority,
                   &signer->name, &refusal)) {
    return true;
  }
  Warn(refusal);
  // A lock-out ends the dialog through OnCancel, which releases the entries; otherwise the
  // password is selected for another try.
  if (locked_) {
    OnCancel();
  } else {
    SelectPassword(*signer);
  }
  return false;
}

bool SignerDlgBase::VerifySigner(const std::string& login_name, const std::string& password,
                                 const std::string& authority, std::string* name,
                                 std::string* refusal) {
  if (login_name.empty()) {
    *refusal = Text(IDS_ESIG_NO_LOGIN_NAME);
    return false;
  }
  ComPtr<IZARGatrix5> verifier;
  // Not reaching the verifier is reported with the generic error text, like any unexpected result.
  if (!manager_ || FAILED(ComQuery(manager_.Get(), &verifier)) || !verifier) {
    *refusal = Text(IDS_ESIG_ERROR_CAPTION);
    return false;
  }
  const Bstr login = BstrFromUtf8(login_name);
  const Bstr given = Bstr(Utf8ToUtf16(password));
  const Bstr where = BstrFromUtf8(authority);
  const HRESULT hr =
      verifier->VerifyUserPassword(login.Get(), given.Get(), where.Get(), kProviderFromSettings);
  switch (hr) {
    case S_OK:
      break;
    case ZAR_E_UNKNOWN_USER:
      *refusal = Text(IDS_ESIG_UNKNOWN_USER);
      return false;
    case ZAR_E_ACCOUNT_NOT_MAPPED:
      *refusal = Text(IDS_ESIG_NOT_MAPPED);
      return false;
    case ZAR_E_WRONG_PASSWORD:
      *refusal = FormatResourceText(Text(IDS_ESIG_WRONG_PASSWORD), {login_name});
      return false;
    case ZAR_E_LOCKED_OUT:
      locked_ = true;
      *refusal = FormatResourceText(Text(IDS_ESIG_LOCKED_OUT), {login_name});
      return false;
    default:
      *refusal = Text(IDS_ESIG_ERROR_CAPTION);
      return false;
  }
  // verified starts as a copy of the login; with Windows identities it goes to
  // IsRemoteUserOnLocal, whose result is not checked, and whatever it then holds becomes the name.
  BSTR verified = Bstr(login).Detach();
  // A Windows account signs as the Gatrix user it is mapped to.
  if (windows_identity_) manager_->IsRemoteUserOnLocal(where.Get(), &verified);
  *name = Utf8FromBstr(Bstr::Attach(verified).Get());
  // The exclusion is checked on the verified name, so an account that resolves to the excluded
  // user is refused too.
  if (EqualsIgnoringAsciiCase(*name, excluded_user_)) {
    *refusal = Text(IDS_ESIG_EXCLUDED_SIGNER);
    return false;
  }
  return true;
}

void SignerDlgBase::WriteAuditRecord(const Signer& first, const Signer* second) {
  if (!audit_) return;
  const auto signee = [this](const Signer* signer) -> std::string {
    // An absent or unverified signer writes an empty name.
    if (signer == nullptr || signer->name.empty()) return {};
    // Example: authority "DOM" and name "jo" record "DOM\jo" with Windows identities, else just
    // "jo".
    return windows_identity_ ? signer->authority + "\\" + signer->name : signer->name;
  };
  IZARESignatureAuditProperties* audit = audit_.Get();
  Put(audit, &IZARESignatureAuditProperties::put_signee1Name, signee(&first));
  Put(audit, &IZARESignatureAuditProperties::put_signee1ShortComment, first.short_comment);
  Put(audit, &IZARESignatureAuditProperties::put_signee1LongComment, first.long_comment);
  Put(audit, &IZARESignatureAuditProperties::put_signee2Name, signee(second));
  Put(audit, &IZARESignatureAuditProperties::put_signee2ShortComment,
      second ? second->short_comment : std::string());
  Put(audit, &IZARESignatureAuditProperties::put_signee2LongComment,
      second ? second->long_comment : std::string());
}

void SignerDlgBase::Warn(const std::string& text) {
  MessageBox(GetSafeHwnd(), text, Text(IDS_ESIG_APPROVAL_CAPTION), MB_OK | MB_ICONWARNING);
}

void SignerDlgBase::SelectPassword(const Signer& signer) {
  GotoDlgCtrl(signer.password);
  SetSel(signer.password, 0, -1);
}

void SignerDlgBase::OnClicked(UINT id) {
  if (id == kVerifierComment) ShowVerifierComment();
}

void SignerDlgBase::CancelForEmptyGroup(int signer) {
  // The number becomes error_text(), for example "2" when signer 2's group is empty.
  error_text_ = std::to_string(signer);
  OnCancel();
}

void SignerDlgBase::OnCancel() {
  // Releasing before EndDialog frees the references while the list controls still exist.
  ReleaseAllEntries();
  EndDialog(IDCANCEL);
}

// WipePasswordEdits runs however the window is destroyed.
void SignerDlgBase::OnDestroy() { WipePasswordEdits(); }

void SignerDlgBase::ShowVerifierComment() {
  const std::string text =
      verifier_comment_.empty() ? Text(IDS_ESIG_NO_VERIFIER_COMMENT) : verifier_comment_;
  MessageBox(GetSafeHwnd(), text, Text(IDS_ESIG_VERIFIER_COMMENT_CAPTION), MB_OK);
}
