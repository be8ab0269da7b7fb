// The screen that locks an idle session: the minutes before it locks (0 to 60, 0 never), the
// speed (0 to 10) and its text (at most 50 characters).
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class AutoLockOutDlg : public Dialog {
 public:
  static constexpr UINT kTemplateId = 219;
  static constexpr UINT kTimeout = 1009;
  static constexpr UINT kSpeed = 1010;
  static constexpr UINT kText = 1011;
  static constexpr int kTimeoutMost = 60;
  static constexpr int kSpeedMost = 10;
  static constexpr UINT kTextMostCharacters = 50;

  AutoLockOutDlg(int timeout, int speed, std::string text, HWND parent = nullptr);

  int timeout() const { return timeout_; }
  int speed() const { return speed_; }
  const std::string& text() const { return text_; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(DataExchange& exchange) override;
  // One box per refusal: the exchange's own (a timeout that is no integer, a text too long),
  // then the timeout's range.
  void OnOK() override;

 private:
  int timeout_;
  int speed_;
  std::string text_;
};
