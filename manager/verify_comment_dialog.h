// The verification dialog that also takes a comment: VerifyUser shows it when the caller wants
// the comment, starting from the caller's text, and reads the comment back after OK.
#pragma once

#include <string>

#include "manager/verify_dialog_base.h"

class VerifyCommentDlg : public VerifyDlgBase {
 public:
  static constexpr UINT kTemplateId = 214;
  static constexpr UINT kComment = 1101;

  VerifyCommentDlg(std::string prompt, std::string user_name, std::string authority,
                   std::string comment, IZARGatrix* manager, HWND parent);

  // The comment, trimmed, as OK took it.
  const std::string& comment() const { return comment_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  std::string comment_;
};
