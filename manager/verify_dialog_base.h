// What the two verification dialogs share: the prompt, the login name and authority of the user
// to verify, and the password check through the manager, which counts wrong passwords toward the
// lock-out report. VerifyUser shows one of them and reads how it ended.
#pragma once

#include <string>

#include "idl/zar_gatrix.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/dialog.h"

class VerifyDlgBase : public Dialog {
 public:
  static constexpr UINT kPrompt = 1102;
  static constexpr UINT kUserName = 1089;
  static constexpr UINT kAuthority = 1046;
  static constexpr UINT kPassword = 1091;
  // The end code of a check that failed for another reason than a wrong password.
  static constexpr int kEndedByFailure = 3;

  // Whether the check reported the lock-out.
  bool locked() const { return locked_; }
  // The failure that ended the dialog with kEndedByFailure; S_OK otherwise.
  HRESULT stored_result() const { return stored_result_; }

 protected:
  VerifyDlgBase(UINT template_id, std::string prompt, std::string user_name, std::string authority,
                IZARGatrix* manager, HWND parent);

  BOOL OnInitDialog() override;
  void OnDestroy() override;
  // Checks the typed password and ends with OK when it passes, with Cancel after a lock-out.
  // A wrong password leaves the dialog open; any other failure has ended it with its code.
  void VerifyAndEnd();

 private:
  bool VerifyPassword();
  void Warn(const std::string& text);

  std::string prompt_;
  // The person verified is the one the dialog was given: the shown name is never read back.
  std::string user_name_;
  std::string authority_;
  ComPtr<IZARGatrix> manager_;
  bool locked_ = false;
  HRESULT stored_result_ = S_OK;
};
