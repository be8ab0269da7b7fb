/*
 * Runs the account picker. OnInitDialog creates the account service and one page per place,
 * dropping pages whose name the service could not give; each page is filled when its tab is first
 * shown. AddChosen and RemoveChosen move names between the current page and the chosen list, and
 * keep origins_ up to date so that each name can return to its page and a name already chosen from
 * the other page is refused. count_ tracks how many users the data set would hold. OnOK copies the
 * chosen list into names() and authorities(), which RunPicker converts for ShowNtAccountPicker's
 * callers.
 */
#include "manager/nt_account_picker_dialog.h"

#include <memory>
#include <utility>

#include "manager/nt_account_page.h"
#include "module/create_in_process.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"

namespace {

// `chosen` is filled only on IDOK; any other end code leaves it empty, and a null `chosen` just
// passes the code through.
int RunPicker(LONG user_count, std::vector<PickedNtAccount>* chosen) {
  NTAccountPickerDlg dialog(nullptr);
  dialog.SetUserCount(user_count);
  const int code = dialog.DoModal();
  if (chosen == nullptr) return code;
  chosen->clear();
  if (code != IDOK) return code;
  for (size_t i = 0; i < dialog.names().size(); ++i) {
    chosen->push_back({Utf8ToUtf16(dialog.names()[i]), Utf8ToUtf16(dialog.authorities()[i])});
  }
  return code;
}

// While null, ShowNtAccountPicker runs RunPicker; SetNtAccountPickerForTesting swaps it.
NtAccountPicker g_picker = nullptr;

}  // namespace

NTAccountPickerDlg::NTAccountPickerDlg(HWND parent) : Dialog(kTemplateId, parent) {}

NTAccountPickerDlg::~NTAccountPickerDlg() = default;

BOOL NTAccountPickerDlg::OnInitDialog() {
  // A failed creation and a null pointer both count as no service: the user is told, and the
  // dialog ends with kNoAccountService before any page exists.
  if (FAILED(CreateInProcess(CLSID_NTAuthentication, &accounts_)) || !accounts_) {
    accounts_.Reset();
    MessageBox(GetSafeHwnd(), LoadResourceString(IDS_ACCOUNT_SERVICE_MISSING),
               LoadResourceString(IDS_ACCOUNT_SERVICE_CAPTION), MB_OK);
    EndDialog(kNoAccountService);
    return TRUE;
  }
  for (NTAccountPage::Mode mode : {NTAccountPage::Mode::kLocalComputer,
                                   NTAccountPage::Mode::kDomain}) {
    auto page = std::make_unique<NTAccountPage>(accounts_.Get(), mode, this);
    NTAccountPage* added = page.get();
    // The local page gets a fixed label, and the domain page's tab shows the domain name that the
    // page got from the service.
    const std::string label = mode == NTAccountPage::Mode::kLocalComputer
                                  ? LoadResourceString(IDS_PICKER_LOCAL_COMPUTER)
                                  : added->name();
    const int tab = AddPage(kPages, std::move(page), label);
    // A place whose name the service cannot tell has no accounts to offer.
    if (tab >= 0 && FAILED(added->result())) DeleteString(kPages, tab);
  }
  // Tab 0 is filled at once; the other page fills on its first OnSelChange.
  SetCurSel(kPages, 0);
  ShowCurrentPage();
  ShowCount();
  return TRUE;
}

void NTAccountPickerDlg::OnSelChange(UINT id) {
  if (id == kPages) ShowCurrentPage();
}

void NTAccountPickerDlg::OnDblClk(UINT id) {
  if (id == kChosen) RemoveChosen();
}

void NTAccountPickerDlg::OnClicked(UINT id) {
  if (id == kAdd) AddChosen();
  if (id == kRemove) RemoveChosen();
}

void NTAccountPickerDlg::OnOK() {
  names_.clear();
  authorities_.clear();
  const int count = GetCount(kChosen);
  for (int i = 0; i < count; ++i) {
    std::string name = GetItemText(kChosen, i);
    const auto origin = origins_.find(name);
    authorities_.push_back(origin != origins_.end() ? origin->second->name() : std::string());
    names_.push_back(std::move(name));
  }
  EndDialog(IDOK);
}

NTAccountPage* NTAccountPickerDlg::CurrentPage() const {
  return static_cast<NTAccountPage*>(GetCurrentPage(kPages));
}

void NTAccountPickerDlg::ShowCurrentPage() {
  ShowWindow(kSkippedNotice, SW_HIDE);
  // A failure another page reported does not belong to this one.
  ShowWindow(kStatus, SW_HIDE);
  NTAccountPage* page = CurrentPage();
  if (page == nullptr) return;
  // Fill runs only while the page is unfilled. The status line reads "listing" while it runs and
  // is then replaced by the failure text if the listing failed. A failed page stays unfilled, so
  // showing it again retries.
  if (!page->filled()) {
    SetDlgItemText(kStatus, LoadResourceString(IDS_PICKER_LISTING));
    ShowWindow(kStatus, SW_SHOW);
    const HRESULT listed = page->Fill();
    ShowWindow(kStatus, SW_HIDE);
    if (FAILED(listed)) {
      SetDlgItemText(kStatus, LoadResourceString(IDS_PICKER_LISTING_FAILED));
      ShowWindow(kStatus, SW_SHOW);
    }
  }
  if (page->skipped_names()) ShowWindow(kSkippedNotice, SW_SHOW);
}

void NTAccountPickerDlg::AddChosen() {
  NTAccountPage* page = CurrentPage();
  if (page == nullptr) return;
  const std::vector<int> selected = page->GetSelItems(NTAccountPage::kAccounts);
  if (selected.empty()) return;
  // The +1 counts the built-in administrator. With kUserLimit 1024 and 1000 users, selecting 24
  // names is refused (1000+24+1 > 1024) while 23 pass. The box shows kUserLimit - 1, the most
  // users besides the administrator.
  if (count_ + static_cast<LONG>(selected.size()) + 1 > kUserLimit) {
    MessageBox(GetSafeHwnd(),
               FormatResourceText("%s%d", {LoadResourceString(IDS_TOO_MANY_USERS),
                                           kUserLimit - 1}),
               LoadResourceString(IDS_USERS_CAPTION), MB_OK | MB_ICONWARNING);
    return;
  }
  // Indexes are collected first and deleted only after all names have been read, from the last
  // collected to the first, so that a deletion does not shift the indexes still to be read.
  std::vector<int> moved;
  for (int index : selected) {
    std::string name = page->GetItemText(NTAccountPage::kAccounts, index);
    // An account of the same name from the other page is chosen already; it stays in its page.
    if (!origins_.emplace(name, page).second) continue;
    AddString(kChosen, name);
    ++count_;
    moved.push_back(index);
  }
  for (auto index = moved.rbegin(); index != moved.rend(); ++index) {
    page->DeleteString(NTAccountPage::kAccounts, *index);
  }
  ShowCount();
}

void NTAccountPickerDlg::RemoveChosen() {
  const std::vector<int> selected = GetSelItems(kChosen);
  if (selected.empty()) return;
  for (int index : selected) {
    const auto origin = origins_.find(GetItemText(kChosen, index));
    if (origin == origins_.end()) continue;
    // The name goes back into the page it came from, and its origin is forgotten so that it can be
    // chosen again.
    origin->second->AddString(NTAccountPage::kAccounts, origin->first);
    origins_.erase(origin);
  }
  for (auto index = selected.rbegin(); index != selected.rend(); ++index) {
    DeleteString(kChosen, *index);
  }
  count_ -= static_cast<LONG>(selected.size());
  ShowCount();
}

void NTAccountPickerDlg::ShowCount() {
  SetDlgItemInt(kUserCount, static_cast<UINT>(count_), TRUE);
  // OK stays disabled until at least one account is chosen.
  EnableWindow(IDOK, GetCount(kChosen) > 0);
}

int ShowNtAccountPicker(LONG user_count, std::vector<PickedNtAccount>* chosen) {
  return (g_picker != nullptr ? g_picker : &RunPicker)(user_count, chosen);
}

NtAccountPicker SetNtAccountPickerForTesting(NtAccountPicker picker) {
  return std::exchange(g_picker, picker);
}
