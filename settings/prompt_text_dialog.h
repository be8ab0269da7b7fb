// The prompt text of the signer dialogs (mode 0) or of the verification dialog (mode 1).
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class PromptTextDlg : public Dialog {
 public:
  static constexpr UINT kTemplateId = 212;
  static constexpr UINT kPrompt = 1087;
  static constexpr int kApprovalMode = 0;
  static constexpr int kVerifyMode = 1;

  PromptTextDlg(std::string prompt, int mode, HWND parent = nullptr);

  const std::string& prompt() const { return prompt_; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(DataExchange& exchange) override;

 private:
  std::string prompt_;
  int mode_;
};
