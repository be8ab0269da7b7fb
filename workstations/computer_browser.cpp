/*
 * A modal dialog lists the names KnownComputers gives and lets the user pick one. OK stores the
 * pick in chosen_, and BrowseForComputer hands it to the caller as UTF-16.
 */
#include "workstations/computer_browser.h"

#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/system/known_computers.h"
#include "resources/ids.h"

ComputerBrowserDlg::ComputerBrowserDlg(HWND parent) : Dialog(kTemplateId, parent) {}

BOOL ComputerBrowserDlg::OnInitDialog() {
  SetWindowText(LoadResourceString(IDS_BROWSE_COMPUTER_TITLE));
  for (const std::string& name : KnownComputers()) AddString(kComputers, name);
  return TRUE;
}

void ComputerBrowserDlg::OnOK() {
  const int selected = GetCurSel(kComputers);
  if (selected < 0) return;  // nothing chosen yet: the dialog stays
  chosen_ = GetItemText(kComputers, selected);
  EndDialog(IDOK);
}

bool BrowseForComputer(HWND owner, std::u16string* chosen) {
  ComputerBrowserDlg dialog(owner);
  // An empty chosen name is treated like a cancel.
  if (dialog.DoModal() != IDOK || dialog.chosen().empty()) return false;
  *chosen = Utf8ToUtf16(dialog.chosen());
  return true;
}
