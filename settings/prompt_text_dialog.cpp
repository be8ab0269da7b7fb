/*
 * Edits one prompt text held in prompt_, which the caller reads through prompt() after the dialog
 * closes; the mode passed in picks only the window title.
 */
#include "settings/prompt_text_dialog.h"

#include <utility>

#include "module/resource_strings.h"
#include "platform/ui/data_exchange.h"
#include "resources/ids.h"

PromptTextDlg::PromptTextDlg(std::string prompt, int mode, HWND parent)
    : Dialog(kTemplateId, parent), prompt_(std::move(prompt)), mode_(mode) {}

BOOL PromptTextDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  // A mode other than 0 or 1 leaves the title empty.
  SetWindowText(mode_ == kApprovalMode ? LoadResourceString(IDS_APPROVAL_PROMPT_TITLE)
                : mode_ == kVerifyMode ? LoadResourceString(IDS_VERIFY_PROMPT_TITLE)
                                       : std::string());
  return TRUE;
}

void PromptTextDlg::DoDataExchange(DataExchange& exchange) {
  ExchangeText(exchange, kPrompt, prompt_);
}
