// The new-password dialog: a new password of the own user list with its confirmation, and, for
// a user being made, the user's name. The password expiry check and the user list show it; they
// read the name and the password after OK.
#pragma once

#include <string>

#include "idl/zar_ac_user_list.h"
#include "platform/com/com_ptr.h"
#include "platform/text/secret_text.h"
#include "platform/ui/dialog.h"

class NewPasswordDlg : public Dialog {
 public:
  static constexpr UINT kTemplateId = 207;
  static constexpr UINT kPrompt = 1012;
  static constexpr UINT kUserName = 1013;
  static constexpr UINT kNewPassword = 1042;
  static constexpr UINT kConfirmation = 1038;

  // With `asks_name` the name may be edited and must be accepted by `name_checker` (when one is
  // given); otherwise it is only shown.
  NewPasswordDlg(std::string user_name, bool asks_name, LONG minimum_length, std::string prompt,
                 IZARACUserList_Priv2* name_checker, HWND parent);

  // What OK took; empty before.
  const std::string& user_name() const { return user_name_; }
  const std::string& password() const { return password_.text; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDestroy() override;

 private:
  void Warn(const std::string& text);

  std::string user_name_;
  SecretText password_;
  bool asks_name_;
  LONG minimum_length_;
  std::string prompt_;
  ComPtr<IZARACUserList_Priv2> name_checker_;
};
