// The change-password dialog of the manager's ChangePassword2: the user (chosen only when the
// caller offers the choice), the authority of a Windows account, the old password when it is
// asked for, and the new one with its confirmation. With the own user list it only checks the
// values and the caller stores the password; with Windows authentication it changes the
// account's password itself through the host's account service.
#pragma once

#include <string>

#include "hostapi/nt_authentication.h"
#include "idl/zar_gatrix.h"
#include "platform/com/com_ptr.h"
#include "platform/text/secret_text.h"
#include "platform/ui/dialog.h"

class ChangePasswordDlg : public Dialog {
 public:
  static constexpr UINT kTemplateId = 223;
  static constexpr UINT kUserName = 1124;
  static constexpr UINT kAuthority = 1128;
  static constexpr UINT kServer = 1129;
  static constexpr UINT kConfirmation = 1125;
  static constexpr UINT kNewPassword = 1126;
  static constexpr UINT kOldPassword = 1127;
  static constexpr UINT kPasswordLimit = 127;

  ChangePasswordDlg(IZARGatrix* manager, bool offer_user, bool ask_old, std::string user,
                    std::string domain, std::string server, HWND parent);
  ~ChangePasswordDlg() override;

  // What OK took; empty before.
  const std::string& user_name() const { return user_name_; }
  const std::string& new_password() const { return new_password_.text; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnDestroy() override;

 private:
  void FillAuthorities();
  bool UserExists(const std::string& user, const std::string& authority);
  // False after telling the user why the old password was not taken.
  bool OldPasswordIsRight(const std::string& user, const std::string& authority,
                          const std::string& old_password);
  void Warn(const std::string& text, UINT focus);

  ComPtr<IZARGatrix> manager_;
  ComPtr<INTAuthentication> accounts_;
  bool offer_user_;
  bool ask_old_;
  bool own_list_ = true;
  std::string given_user_;
  std::string domain_;
  std::string server_;
  std::string user_name_;
  SecretText new_password_;
};
