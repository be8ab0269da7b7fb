/*
 * Builds one page of the account picker. The constructor asks the account service once for the
 * page's place name, and Fill later lists that place's accounts into the list box. Names outside
 * the user-name character set are dropped, and the page records that it dropped some.
 * Double-clicks on the list go to the picker's AddChosen.
 */
#include "manager/nt_account_page.h"

#include <string_view>

#include "manager/account_listing.h"
#include "manager/nt_account_picker_dialog.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"

namespace {

// Imported accounts become user names, which hold only these characters.
bool IsUserNameText(std::u16string_view name) {
  // A single character outside ASCII digits, letters and the underscore rejects the whole name; an
  // empty name passes because the loop never runs.
  for (char16_t c : name) {
    const bool allowed = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') ||
                         (c >= u'A' && c <= u'Z') || c == u'_';
    if (!allowed) return false;
  }
  return true;
}

}  // namespace

NTAccountPage::NTAccountPage(INTAuthentication* accounts, Mode mode, NTAccountPickerDlg* picker)
    : Dialog(kTemplateId), accounts_(accounts), mode_(mode), picker_(picker) {
  // Without the service, result_ keeps E_FAIL, so the picker deletes this page's tab.
  if (accounts_ == nullptr) return;
  Bstr name;
  if (mode_ == Mode::kLocalComputer) {
    result_ = accounts_->GetLocalName(name.Out());
  } else {
    Bstr server;
    // The domain page lists from the server the service reports, while name_ (the domain) becomes
    // its accounts' authority and its tab label.
    result_ = accounts_->GetDomainInfo(name.Out(), server.Out());
    server_ = Utf8FromBstr(server.Get());
  }
  name_ = Utf8FromBstr(name.Get());
}

HRESULT NTAccountPage::Fill() {
  ShowWindow(kAccounts, SW_HIDE);
  // With an empty source no listing runs, and the constructor's result alone decides whether the
  // page counts as filled.
  const std::string& source = mode_ == Mode::kLocalComputer ? name_ : server_;
  HRESULT last = result_;
  if (!source.empty()) {
    ResetContent(kAccounts);
    // Reset before each listing, so that a refill reports only its own dropped names.
    skipped_names_ = false;
    last = ListAccounts(accounts_.Get(), BstrFromUtf8(source).Get(),
                        [this](std::u16string_view name) {
                          if (IsUserNameText(name)) {
                            AddString(kAccounts, Utf16ToUtf8(name));
                          } else {
                            skipped_names_ = true;
                          }
                        });
  }
  if (SUCCEEDED(last)) {
    ShowWindow(kAccounts, SW_SHOW);
    filled_ = true;
  }
  return last;
}

void NTAccountPage::OnDblClk(UINT id) {
  if (id == kAccounts && picker_ != nullptr) picker_->AddChosen();
}
