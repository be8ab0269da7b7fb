// The computer browser of a workstation's name: a list of the computers the network shows,
// one of which the user picks.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

class ComputerBrowserDlg : public Dialog {
 public:
  static constexpr UINT kTemplateId = 231;
  static constexpr UINT kComputers = 2311;

  explicit ComputerBrowserDlg(HWND parent);

  // The computer chosen with OK; empty before.
  const std::string& chosen() const { return chosen_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  std::string chosen_;
};

// Shows the browser owned by `owner`; false when it was cancelled or nothing was chosen.
bool BrowseForComputer(HWND owner, std::u16string* chosen);
