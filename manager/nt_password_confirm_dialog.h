// The confirmation of the Windows password of the account chosen for the built-in
// administrator: the password twice, checked against Windows. Three failed attempts are
// allowed; the next OK gives up. Passwords are wiped from the edits whenever they are emptied
// and when the dialog ends.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class NTPasswordConfirmDlg : public Dialog {
 public:
  static constexpr UINT kTemplateId = 209;
  static constexpr UINT kPassword = 1079;
  static constexpr UINT kConfirmation = 1080;
  static constexpr UINT kPasswordLimit = 127;
  static constexpr int kFailuresAllowed = 3;

  NTPasswordConfirmDlg(std::string login_name, std::string authority, HWND parent);

  int failures() const { return failures_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDestroy() override;

 private:
  bool PasswordIsValid(const std::string& password) const;

  std::string login_name_;
  std::string authority_;
  int failures_ = 0;
};
