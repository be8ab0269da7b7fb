// Users made from Windows accounts: the picker's accounts become users one by one, and the host's
// output pane tells which were renamed or skipped.
#include "users_groups/user_list.h"

#include "hostapi/framework_sink.h"
#include "manager/nt_account_picker_dialog.h"
#include "module/resource_strings.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/system/trace.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"

// Lets the user pick Windows accounts and makes each picked account a user through NewUser, then
// writes a summary to the output pane. The two counters are zeroed first because NewUser and
// WindowsProposal raise them during the loop, and the summary reads them afterwards. A cancelled
// picker clears the list, so only the summary runs, reporting zero added.
HRESULT ZARACUserList::ImportUsers() {
  skipped_accounts_ = 0;
  changed_names_ = 0;
  std::vector<PickedNtAccount> chosen;
  if (ShowNtAccountPicker(static_cast<LONG>(users_.size()) - 1, &chosen) != IDOK) chosen.clear();
  for (size_t i = 0; i < chosen.size(); ++i) {
    const std::string name = Utf16ToUtf8(chosen[i].name);
    const std::string domain = Utf16ToUtf8(chosen[i].domain);
    WriteTraceLine(FormatResourceText("[ZARACUserList: ImportUser] %08d: Added %s from domain %s",
                                      {static_cast<int>(i), name, domain}));
    // The result is not checked here; what the summary reports comes only from the counters
    // NewUser raises.
    NewUser(Bstr(chosen[i].name).Get(), Bstr(chosen[i].domain).Get());
  }
  const OutputPane pane = OpenPane();
  if (skipped_accounts_ >= 1) {
    pane.Line(FormatResourceText(LoadResourceString(IDS_IMPORT_SKIPPED_COUNT),
                                 {static_cast<int>(skipped_accounts_)}));
  }
  if (changed_names_ > 0) {
    pane.Line(FormatResourceText(LoadResourceString(IDS_IMPORT_RENAMED_COUNT),
                                 {static_cast<int>(changed_names_)}));
  }
  // The added count is the number chosen less the skipped ones: 5 chosen with 2 skipped reports 3.
  pane.Line(FormatResourceText(LoadResourceString(IDS_IMPORT_ADDED_COUNT),
                               {static_cast<int>(chosen.size()) - static_cast<int>(skipped_accounts_)}));
  return S_OK;
}
