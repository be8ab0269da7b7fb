// The warning shown when a Windows account chosen for a user fails the account check: OK uses
// the account anyway, Cancel refuses it, and a ticked box remembers that answer machine-wide.
#pragma once

#include "platform/ui/dialog.h"

class SecurityUpdateWarningDlg : public Dialog {
 public:
  static constexpr UINT kTemplateId = 224;
  static constexpr UINT kRemember = 1130;

  explicit SecurityUpdateWarningDlg(HWND parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  // Writes `answer` when the box is ticked; an unticked box leaves what was remembered.
  void RememberWhenTicked(uint32_t answer);
};
