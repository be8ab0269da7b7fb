// The verification dialog that takes only the password: VerifyUser shows it when the caller
// wants no comment.
#pragma once

#include <string>

#include "manager/verify_dialog_base.h"

class VerifyPasswordDlg : public VerifyDlgBase {
 public:
  static constexpr UINT kTemplateId = 217;

  VerifyPasswordDlg(std::string prompt, std::string user_name, std::string authority,
                    IZARGatrix* manager, HWND parent);

 protected:
  void OnOK() override { VerifyAndEnd(); }
};
