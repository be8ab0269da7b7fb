/*
 * Drives a two-step signing: OnInitDialog fills both signer lists and ends at once for an empty
 * group or one shared only member; SignFirst verifies signer 1, unlocks signer 2's controls and
 * drops signer 1 from signer 2's list; OnOK verifies signer 2 and writes both signatures.
 * first_signed_ enforces the order, and first_signer_guids_ carries signer 1's identity from
 * SignFirst to the list pruning.
 */
#include "manager/two_signer_dialog.h"

#include <algorithm>
#include <utility>

#include "idl/zar_gatrix_priv.h"
#include "manager/signer_entries.h"
#include "manager/user_name_view.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/text/ascii_case.h"
#include "resources/ids.h"

TwoSignerDlg::TwoSignerDlg(IZARGatrix* manager, bool windows_identity, std::string prompt,
                           std::string comments1, std::string comments2,
                           std::string excluded_user, IZARESignatureAuditProperties* audit,
                           BSTR group1, BSTR group2, HWND parent)
    : SignerDlgBase(kTemplateId, manager, windows_identity, std::move(prompt),
                    std::move(excluded_user), audit, parent),
      comments1_(std::move(comments1)),
      comments2_(std::move(comments2)),
      group1_(UnitsOf(group1)),
      group2_(UnitsOf(group2)) {}

BOOL TwoSignerDlg::OnInitDialog() {
  ShowPrompt(kPromptScrollLines);
  // The authority boxes only display what ShowAuthority fills in.
  EnableWindow(kSigner1Authority, FALSE);
  EnableWindow(kSigner2Authority, FALSE);
  // The first reason to end is the one the approval reports; nothing after it runs.
  if (FillSignerList(kSigner1List, group1_.Get()) == 0) {
    CancelForEmptyGroup(1);
    return TRUE;
  }
  SetCurSel(kSigner1List, 0);
  ShowAuthority(&first_);
  if (FillSignerList(kSigner2List, group2_.Get()) == 0) {
    CancelForEmptyGroup(2);
    return TRUE;
  }
  // One person offered for both signatures, whichever form each list shows him in.
  GUID only1{};
  GUID only2{};
  // Identity is compared by GUID, so a name in one list and an account in the other still match;
  // when either list has more entries, a second person remains available.
  if (GetCount(kSigner1List) == 1 && GetCount(kSigner2List) == 1 &&
      UserGuidOf(EntryUser(kSigner1List, 0), &only1) &&
      UserGuidOf(EntryUser(kSigner2List, 0), &only2) && only1 == only2) {
    same_signer_ = true;
    OnCancel();
    return TRUE;
  }
  FillCommentList(kSigner1Comments, comments1_);
  FillCommentList(kSigner2Comments, comments2_);
  // Until signer 1 signs, only signer 1's controls and the sign-first button respond.
  EnableSigner(second_, false);
  EnableWindow(IDOK, FALSE);
  SetLimitText(kSigner1Password, kPasswordLimit);
  SetLimitText(kSigner2Password, kPasswordLimit);
  return TRUE;
}

void TwoSignerDlg::EnableSigner(const Signer& signer, bool enable) {
  for (UINT id : {signer.list, signer.password, signer.comments, signer.free_comment}) {
    EnableWindow(id, enable ? TRUE : FALSE);
  }
}

void TwoSignerDlg::OnSelChange(UINT id) {
  if (id == kSigner1List) ShowAuthority(&first_);
  if (id == kSigner2List) ShowAuthority(&second_);
}

void TwoSignerDlg::OnClicked(UINT id) {
  if (id == kSignFirst) return SignFirst();
  SignerDlgBase::OnClicked(id);
}

void TwoSignerDlg::SignFirst() {
  if (first_signed_) return;
  // The comment comes before the password, so an empty comment stops here without a password
  // check.
  if (!TakeFreeComment(&first_) || !CheckSigner(&first_)) return;
  first_signed_ = true;
  EnableWindow(kSignFirst, FALSE);
  EnableSigner(first_, false);
  EnableSigner(second_, true);
  EnableWindow(IDOK, TRUE);
  locked_ = false;

  // Signer 1 leaves the signer 2 list by identity: the record of his entry and the record his
  // verified name belongs to.
  first_signer_guids_.clear();
  // The entry's record and the record of the verified name can differ when a Windows account is
  // mapped to a Gatrix user, so both GUIDs are collected.
  GUID guid{};
  if (UserGuidOf(EntryUser(kSigner1List, GetCurSel(kSigner1List)), &guid)) {
    first_signer_guids_.push_back(guid);
  }
  ComPtr<IZARGatrix_Priv> manager;
  ComPtr<IZARACUserObj> verified;
  if (manager_ && SUCCEEDED(ComQuery(manager_.Get(), &manager)) && manager &&
      SUCCEEDED(manager->GetZARUserObj(BstrFromUtf8(first_.name).Get(),
                                        verified.GetAddressOf())) &&
      UserGuidOf(verified.Get(), &guid)) {
    first_signer_guids_.push_back(guid);
  }
  // Walks backwards so removing an entry does not shift the indexes still to be visited.
  for (int index = GetCount(kSigner2List) - 1; index >= 0; --index) {
    if (IsFirstSigner(EntryUser(kSigner2List, index))) RemoveEntry(kSigner2List, index);
  }
  // With nobody left for signer 2 the dialog ends; same_signer_ stays false here, so the approval
  // sees a plain cancel.
  if (GetCount(kSigner2List) <= 0) {
    Warn(LoadResourceString(IDS_ESIG_SAME_SIGNER));
    OnCancel();
    return;
  }
  SetCurSel(kSigner2List, 0);
  ShowAuthority(&second_);
  GotoDlgCtrl(kSigner2List);
}

bool TwoSignerDlg::IsFirstSigner(IZARACUserObj* user) const {
  GUID guid{};
  if (!UserGuidOf(user, &guid)) return false;
  return std::find(first_signer_guids_.begin(), first_signer_guids_.end(), guid) !=
         first_signer_guids_.end();
}

void TwoSignerDlg::OnOK() {
  // OK stays disabled until signer 1 has signed; Enter must not get round that.
  if (!first_signed_) return;
  if (!TakeFreeComment(&second_) || !CheckSigner(&second_)) return;
  // IsFirstSigner misses a record without a GUID, so the verified names are compared as well,
  // ignoring case.
  if (EqualsIgnoringAsciiCase(second_.name, first_.name)) {
    Warn(LoadResourceString(IDS_ESIG_SAME_SIGNER));
    SelectPassword(second_);
    return;
  }
  // Short comments are read only now, after both checks passed, so edits made up to OK are
  // recorded.
  first_.short_comment = GetDlgItemText(kSigner1Comments);
  second_.short_comment = GetDlgItemText(kSigner2Comments);
  WriteAuditRecord(first_, &second_);
  ReleaseAllEntries();
  EndDialog(IDOK);
}
