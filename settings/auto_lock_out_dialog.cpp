/*
 * Edits the lock-out timeout, the slider speed and the text. The slider's range is set before the
 * first exchange, and OK checks the timeout's range only after the exchange has accepted every
 * field.
 */
#include "settings/auto_lock_out_dialog.h"

#include <utility>

#include "module/resource_strings.h"
#include "platform/ui/data_exchange.h"
#include "resources/ids.h"

AutoLockOutDlg::AutoLockOutDlg(int timeout, int speed, std::string text, HWND parent)
    : Dialog(kTemplateId, parent), timeout_(timeout), speed_(speed), text_(std::move(text)) {}

BOOL AutoLockOutDlg::OnInitDialog() {
  // The range first, so that the speed shown is not held to the slider's default range.
  SetRange(kSpeed, 0, kSpeedMost, TRUE);
  Dialog::OnInitDialog();
  return TRUE;
}

void AutoLockOutDlg::DoDataExchange(DataExchange& exchange) {
  ExchangeText(exchange, kTimeout, timeout_);
  ExchangeSlider(exchange, kSpeed, speed_);
  ExchangeText(exchange, kText, text_);
  ValidateMaxChars(exchange, kText, text_, kTextMostCharacters);
}

void AutoLockOutDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  // The bounds are inclusive: 0 and 60 pass, while -1 or 61 shows the warning and returns focus to
  // the timeout box.
  if (timeout_ < 0 || timeout_ > kTimeoutMost) {
    MessageBox(GetSafeHwnd(), LoadResourceString(IDS_LOCK_OUT_TIMEOUT_RANGE),
               LoadResourceString(IDS_LOCK_OUT_CAPTION), MB_OK | MB_ICONWARNING);
    GotoDlgCtrl(kTimeout);
    return;
  }
  EndDialog(IDOK);
}
