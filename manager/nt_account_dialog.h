// The Windows account dialog, in which a user is mapped to a Windows account (login name and
// authority): listed from the local computer or the domain, or typed. An account that fails the
// account service's check is taken only through the security-update warning, and the account of
// "Administrator" only after its Windows password is confirmed. The one function that shows it
// is what the user record and the settings call; tests may put their own in its place.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "hostapi/handles.h"
#include "hostapi/nt_authentication.h"
#include "idl/zar_os_version.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/dialog.h"

class NTAccountDlg : public Dialog {
 public:
  static constexpr UINT kTemplateId = 101;
  static constexpr UINT kAccountList = 1044;
  static constexpr UINT kLoginName = 1045;
  static constexpr UINT kAuthority = 1046;
  static constexpr UINT kLocalAccounts = 1047;
  static constexpr UINT kDomainAccounts = 1048;
  static constexpr UINT kSourceLabel = 1052;
  static constexpr UINT kAccountLabel = 1053;
  static constexpr size_t kLoginNameLimit = 20;
  static constexpr size_t kAuthorityLimit = 130;

  // The edits start with `authority` and `login_name`.
  NTAccountDlg(std::string user_name, std::u16string_view authority,
               std::u16string_view login_name, HWND parent);
  ~NTAccountDlg() override;

  std::string GetSecureLoginName() const { return GetDlgItemText(kLoginName); }
  std::string GetSecureAuthority() const { return GetDlgItemText(kAuthority); }

 protected:
  BOOL OnInitDialog() override;
  void OnChange(UINT id) override;
  void OnSelChange(UINT id) override;
  void OnDblClk(UINT id) override;
  void OnClicked(UINT id) override;
  void OnOK() override;

 private:
  // Lists the accounts of the local computer or the domain and puts its name in the authority.
  void ListFrom(UINT radio);
  // Whether the account may be used after its check, the warning or the remembered answer; a
  // refusal without the warning empties both edits.
  bool AccountTaken();
  void SetEdit(UINT id, const std::string& text);
  void UpdateOk();

  std::string user_name_;
  bool administrator_;
  // The edits' texts as last taken, put back when typing goes past a limit.
  std::string login_name_;
  std::string authority_;
  ComPtr<IZAROsVersion> os_version_;
  ComPtr<INTAuthentication> accounts_;  // null when the service could not be had
};

struct NtAccountChoice {
  std::u16string login_name;
  std::u16string authority;
};

// Shows the dialog for the user `user_name` with the account it is mapped to now and answers its
// end code; `*choice` receives the two edits' texts as the dialog ended, which mean an account
// only after IDOK.
int ShowNtAccountDialog(std::u16string_view user_name, std::u16string_view authority,
                        std::u16string_view login_name, HWND owner, NtAccountChoice* choice);

using NtAccountDialogFunction =
    std::function<int(std::u16string_view user_name, std::u16string_view authority,
                      std::u16string_view login_name, HWND owner, NtAccountChoice* choice)>;
// Puts `show` in the dialog's place for the whole process; an empty function puts the dialog
// back.
void SetNtAccountDialogForTesting(NtAccountDialogFunction show);
