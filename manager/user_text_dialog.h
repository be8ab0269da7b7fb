// One line of text asked for a named user; the user's name is in the title.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class UserTextDlg : public Dialog {
 public:
  static constexpr UINT kTemplateId = 211;
  static constexpr UINT kText = 1086;

  UserTextDlg(std::string user_name, HWND parent);

  // What OK took; empty before.
  std::string GetText() const { return text_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  std::string user_name_;
  std::string text_;
};
