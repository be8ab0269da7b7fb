/*
 * Holds what the verification dialogs share. It shows the prompt, a read-only user name and a
 * disabled authority, and it wipes the password boxes on destroy. On OK it asks the manager's
 * IZARGatrix5 interface to check the typed password. A wrong password warns and keeps the dialog
 * open. Any other failure stores the result, ends with kEndedByFailure and warns; VerifyAndEnd
 * then turns a lock-out into a cancel.
 */
#include "manager/verify_dialog_base.h"

#include <utility>

#include "idl/zar_password_results.h"
#include "manager/dialog_text.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"

namespace {
// Location 0: the provider in force is the one the settings name.
constexpr LONG kProviderFromSettings = 0;
constexpr int kScrollBarFromLines = 4;
}  // namespace

VerifyDlgBase::VerifyDlgBase(UINT template_id, std::string prompt, std::string user_name,
                             std::string authority, IZARGatrix* manager, HWND parent)
    : Dialog(template_id, parent),
      prompt_(std::move(prompt)),
      user_name_(std::move(user_name)),
      authority_(std::move(authority)),
      manager_(manager) {}

BOOL VerifyDlgBase::OnInitDialog() {
  SetDlgItemText(kPrompt, prompt_);
  // The scroll bar appears once the counted lines reach kScrollBarFromLines. A prompt of 4 lines
  // gets one, and a prompt of 3 lines does not.
  ShowScrollBar(kPrompt, CountTextLines(prompt_) >= kScrollBarFromLines ? TRUE : FALSE);
  EnableWindow(kAuthority, FALSE);
  SetReadOnly(kUserName, TRUE);
  SetDlgItemText(kUserName, user_name_);
  SetDlgItemText(kAuthority, authority_);
  return TRUE;
}

// The password boxes are wiped whenever the window is destroyed, whether it ended by OK, cancel or
// failure.
void VerifyDlgBase::OnDestroy() { WipePasswordEdits(); }

void VerifyDlgBase::VerifyAndEnd() {
  if (VerifyPassword()) {
    EndDialog(IDOK);
  } else if (locked_) {
    // The check ended the dialog with its failure code; a lock-out is reported as a cancel.
    EndDialog(IDCANCEL);
  }
}

bool VerifyDlgBase::VerifyPassword() {
  ComPtr<IZARGatrix5> manager;
  // Without the newer manager interface no check can be made. The dialog ends as a failure, with
  // E_NOINTERFACE stored.
  if (!manager_ || FAILED(ComQuery(manager_.Get(), &manager)) || !manager) {
    stored_result_ = E_NOINTERFACE;
    EndDialog(kEndedByFailure);
    return false;
  }
  // The name and authority checked are the ones given to the constructor; only the password is
  // read from the controls. kProviderFromSettings lets the settings choose the provider.
  const HRESULT checked = manager->VerifyUserPassword(
      BstrFromUtf8(user_name_).Get(), BstrFromUtf8(GetDlgItemText(kPassword)).Get(),
      BstrFromUtf8(authority_).Get(), kProviderFromSettings);
  if (checked == S_OK) return true;
  // The password is selected so the user can retype it. stored_result_ stays S_OK and the dialog
  // stays open.
  if (checked == ZAR_E_WRONG_PASSWORD) {
    Warn(FormatResourceText(LoadResourceString(IDS_ESIG_WRONG_PASSWORD), {user_name_}));
    GotoDlgCtrl(kPassword);
    SetSel(kPassword, 0, -1);
    return false;
  }
  // Any other result, a lock-out included, is stored and ends the dialog before the warning box
  // appears.
  stored_result_ = checked;
  EndDialog(kEndedByFailure);
  if (checked == ZAR_E_LOCKED_OUT) {
    locked_ = true;
    Warn(FormatResourceText(LoadResourceString(IDS_ESIG_LOCKED_OUT), {user_name_}));
  } else {
    Warn(LoadResourceString(IDS_ESIG_NOT_GIVEN));
  }
  return false;
}

void VerifyDlgBase::Warn(const std::string& text) {
  MessageBox(GetSafeHwnd(), text, LoadResourceString(IDS_ESIG_VERIFY_CAPTION),
             MB_OK | MB_ICONWARNING);
}
