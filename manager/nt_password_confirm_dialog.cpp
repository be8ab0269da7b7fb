#include "manager/nt_password_confirm_dialog.h"

#include <openssl/crypto.h>

#include <utility>

#include "idl/gatrix_classes.h"
#include "idl/zar_gatrix.h"
#include "module/create_in_process.h"
#include "module/resource_strings.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"

namespace {

// Wipes the whole buffer, not only the text now in it: an edit's earlier, longer text may
// still be behind the end.
template <typename Text>
void WipeText(Text* text) {
  text->resize(text->capacity());
  if (!text->empty()) OPENSSL_cleanse(text->data(), text->size() * sizeof(text->front()));
  text->clear();
}

// A copy of a password, wiped when it goes.
class PasswordCopy {
 public:
  explicit PasswordCopy(std::string text) : text_(std::move(text)) {}
  ~PasswordCopy() { WipeText(&text_); }
  PasswordCopy(const PasswordCopy&) = delete;
  PasswordCopy& operator=(const PasswordCopy&) = delete;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace

NTPasswordConfirmDlg::NTPasswordConfirmDlg(std::string login_name, std::string authority,
                                           HWND parent)
    : Dialog(kTemplateId, parent),
      login_name_(std::move(login_name)),
      authority_(std::move(authority)) {}

NTPasswordConfirmDlg::~NTPasswordConfirmDlg() { EmptyPasswords(); }

BOOL NTPasswordConfirmDlg::OnInitDialog() {
  SetWindowText(FormatResourceText(LoadResourceString(IDS_WINDOWS_ACCOUNT_TITLE), {login_name_}));
  SetLimitText(kPassword, kPasswordLimit);
  SetLimitText(kConfirmation, kPasswordLimit);
  GotoDlgCtrl(kPassword);
  return FALSE;
}

void NTPasswordConfirmDlg::OnOK() {
  if (failures_ >= kFailuresAllowed) {
    EmptyPasswords();
    MessageBox(GetSafeHwnd(), LoadResourceString(IDS_WINDOWS_PASSWORD_GIVEN_UP),
               LoadResourceString(IDS_WINDOWS_PASSWORD_GIVEN_UP_CAPTION), MB_OK);
    EndDialog(IDCANCEL);
    return;
  }
  const PasswordCopy password(GetDlgItemText(kPassword));
  const PasswordCopy confirmation(GetDlgItemText(kConfirmation));
  // Windows is asked even when the two differ, so that every attempt costs the same.
  const bool valid = PasswordIsValid(password.text());
  if (valid && password.text() == confirmation.text()) {
    EndDialog(IDOK);
    return;
  }
  ++failures_;
  EmptyPasswords();
  GotoDlgCtrl(kPassword);
  MessageBox(GetSafeHwnd(), LoadResourceString(IDS_WINDOWS_PASSWORD_NOT_CONFIRMED),
             LoadResourceString(IDS_WINDOWS_PASSWORD_CONFIRM_CAPTION), MB_OK);
}

bool NTPasswordConfirmDlg::PasswordIsValid(const std::string& password) const {
  // A manager of its own: the check needs none of the data set, only the account service.
  ComPtr<IZARGatrix> manager;
  if (FAILED(CreateInProcess(CLSID_ZARGatrix, &manager)) || !manager) return false;
  std::u16string units = Utf8ToUtf16(password);
  Bstr text(units);
  WipeText(&units);
  const HRESULT checked = manager->IsSSPIUserValid(BstrFromUtf8(login_name_).Get(), text.Get(),
                                                   BstrFromUtf8(authority_).Get());
  if (text.Get() != nullptr) OPENSSL_cleanse(text.Get(), SysStringByteLen(text.Get()));
  return checked == S_OK;
}

void NTPasswordConfirmDlg::EmptyPasswords() {
  for (UINT id : {kPassword, kConfirmation}) {
    if (DialogControl* edit = Find(id)) WipeText(&edit->text);
  }
}
