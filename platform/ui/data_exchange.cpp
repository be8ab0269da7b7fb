/*
 * Implements the steps that a dialog's DoDataExchange calls in order. Each step first checks
 * failed(), then either writes a member into its control or reads the control back into the
 * member. A refused value marks the exchange as failed, shows a box and moves the focus to that
 * control.
 */
#include "platform/ui/data_exchange.h"

#include "platform/ui/dialog.h"

// The flag is set before the box appears, so every later step returns at once. GetSafeHwnd of a
// page gives the root's handle, so the root owns the box.
void DataExchange::Fail(UINT id, const std::string& message) {
  failed_ = true;
  MessageBox(dialog_.GetSafeHwnd(), message, "", MB_OK | MB_ICONWARNING);
  dialog_.GotoDlgCtrl(id);
}

std::string NotAnIntegerMessage() { return "Enter a whole number."; }

std::string TooManyCharactersMessage(UINT most) {
  return "Enter no more than " + std::to_string(most) + " characters.";
}

void ExchangeText(DataExchange& exchange, UINT id, std::string& value) {
  if (exchange.failed()) return;
  if (exchange.saving()) {
    value = exchange.dialog().GetDlgItemText(id);
  } else {
    exchange.dialog().SetDlgItemText(id, value);
  }
}

void ExchangeText(DataExchange& exchange, UINT id, int& value) {
  if (exchange.failed()) return;
  if (!exchange.saving()) {
    // The cast and the signed flag make negative members round-trip: -5 is passed as 0xFFFFFFFB
    // and is written as "-5".
    exchange.dialog().SetDlgItemInt(id, static_cast<UINT>(value), TRUE);
    return;
  }
  BOOL translated = FALSE;
  const UINT read = exchange.dialog().GetDlgItemInt(id, &translated, TRUE);
  // On a text that is not a number, the member keeps its old value.
  if (!translated) return exchange.Fail(id, NotAnIntegerMessage());
  value = static_cast<int>(read);
}

void ExchangeSlider(DataExchange& exchange, UINT id, int& position) {
  if (exchange.failed()) return;
  if (exchange.saving()) {
    position = exchange.dialog().GetPos(id);
  } else {
    exchange.dialog().SetPos(id, position);
  }
}

void ValidateMaxChars(DataExchange& exchange, UINT id, const std::string& value, UINT most) {
  if (exchange.failed()) return;
  if (!exchange.saving()) {
    exchange.dialog().SetLimitText(id, most);
    return;
  }
  // Counts UTF-8 characters, not bytes, so a two-byte letter counts once against `most`.
  if (CountCharacters(value) > most) exchange.Fail(id, TooManyCharactersMessage(most));
}
