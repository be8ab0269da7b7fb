/*
 * Edits an approver's audit list in one text box. OK reads the box, cleans the text, shows the
 * cleaned text back, and closes only if no line had to be cut.
 */
#include "settings/audit_list_dialog.h"

#include <utility>

#include "module/resource_strings.h"
#include "platform/ui/data_exchange.h"
#include "resources/ids.h"
#include "settings/settings_text_cleaning.h"

AuditListDlg::AuditListDlg(std::string list, HWND parent)
    : Dialog(kTemplateId, parent), list_(std::move(list)) {}

void AuditListDlg::DoDataExchange(DataExchange& exchange) {
  ExchangeText(exchange, kList, list_);
}

void AuditListDlg::OnOK() {
  if (!UpdateData(TRUE)) return;
  CleanedAuditList cleaned = CleanAuditList(list_);
  list_ = std::move(cleaned.text);
  UpdateData(FALSE);
  // After the warning the dialog stays open on the cleaned text, so a second OK closes it unless
  // cleaning cuts again.
  if (cleaned.cut) {
    MessageBox(GetSafeHwnd(), LoadResourceString(IDS_AUDIT_LIST_LINE_CUT),
               LoadResourceString(IDS_AUDIT_LIST_CAPTION), MB_OK | MB_ICONWARNING);
    return;
  }
  EndDialog(IDOK);
}
