// The comments one approver may choose from: one per line, trimmed, bounded, empty ones dropped.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class AuditListDlg : public Dialog {
 public:
  static constexpr UINT kTemplateId = 213;
  static constexpr UINT kList = 1088;

  explicit AuditListDlg(std::string list, HWND parent = nullptr);

  // The list as shown, and after OK as cleaned.
  const std::string& list() const { return list_; }

 protected:
  void DoDataExchange(DataExchange& exchange) override;
  // A cut line keeps the dialog open showing the cleaned list, so the user sees what was cut.
  void OnOK() override;

 private:
  std::string list_;
};
