// `map-account USER DOMAIN\NAME`: maps the user to a Windows account through the user record's
// own dialog, as a click on the button of its SecureLoginName row in the inspector opens it. The
// command answers that dialog itself: it types DOMAIN and NAME, or, where the edits take no
// typing (the account of "Administrator"), lists the computer's and then the domain's accounts
// and picks NAME, and presses OK. The administrator's Windows password and its confirmation come
// from the password source; every other dialog (the security-update warning) and every box go
// to the presenter installed before. Success is read back from the record.
#include <cstdio>
#include <string>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/dialog_typing.h"
#include "apps/gatrix-host/forwarding_presenter.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/inspector_rows.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "platform/automation/utf.h"
#include "platform/text/ascii_case.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_driver.h"
#include "platform/ui/password_source.h"

namespace {

constexpr char kName[] = "map-account";

// The user record's rows and the account dialogs with their controls.
constexpr DISPID kSecureLoginName = 22;
constexpr DISPID kSecureAuthority = 23;
constexpr UINT kAccountDialog = 101;
constexpr UINT kAccountList = 1044;
constexpr UINT kLoginNameEdit = 1045;
constexpr UINT kAuthorityEdit = 1046;
constexpr UINT kLocalAccounts = 1047;
constexpr UINT kDomainAccounts = 1048;
constexpr size_t kLoginNameLimit = 20;
constexpr size_t kAuthorityLimit = 130;
constexpr UINT kPasswordConfirmDialog = 209;
constexpr UINT kPasswordEdit = 1079;
constexpr UINT kConfirmationEdit = 1080;

class AccountDialogAnswer : public ForwardingPresenter {
 public:
  // The texts must outlive the object. Install it with a PresenterScope after constructing it.
  AccountDialogAnswer(const std::string& domain, const std::string& name,
                      PasswordSource& passwords)
      : domain_(domain), name_(name), passwords_(passwords) {}

  void RunDialog(Dialog& dialog) override {
    switch (dialog.GetTemplateId()) {
      case kAccountDialog: return AnswerAccount(dialog);
      case kPasswordConfirmDialog: return AnswerPassword(dialog);
      default: return ForwardingPresenter::RunDialog(dialog);
    }
  }

  // Why the account dialog was cancelled, for a message; empty when it was not.
  const std::string& problem() const { return problem_; }

 private:
  void AnswerAccount(Dialog& dialog) {
    DialogDriver driver(dialog);
    if (dialog.IsWindowEnabled(kAuthorityEdit) && dialog.IsWindowEnabled(kLoginNameEdit)) {
      if (!TypeWhole(dialog, kAuthorityEdit, domain_, "domain", &problem_) ||
          !TypeWhole(dialog, kLoginNameEdit, name_, "name", &problem_)) {
        return driver.Close();
      }
    } else if (!PickFromList(dialog)) {
      return driver.Close();
    }
    driver.Click(IDOK);
    if (!dialog.IsEnded()) {
      // The check, the warning or the password confirmation refused it and said why.
      problem_ = "the account dialog did not take the account";
      driver.Close();
    }
  }

  // Lists the computer's accounts, else the domain's when the computer is not DOMAIN, and
  // selects NAME's entry.
  bool PickFromList(Dialog& dialog) {
    DialogDriver driver(dialog);
    const auto listed_from_domain = [&] {
      return EqualsIgnoringAsciiCase(dialog.GetDlgItemText(kAuthorityEdit), domain_);
    };
    driver.Click(kLocalAccounts);
    if (!dialog.IsEnded() && !listed_from_domain()) driver.Click(kDomainAccounts);
    if (dialog.IsEnded() || !listed_from_domain()) {
      problem_ = "neither the computer nor the domain is " + EscapeField(domain_);
      return false;
    }
    const int entry = dialog.FindStringExact(kAccountList, -1, name_);
    if (entry == LB_ERR || driver.Select(kAccountList, entry) != UserAction::kDone) {
      problem_ = EscapeField(domain_) + " lists no account " + EscapeField(name_);
      return false;
    }
    return true;
  }

  void AnswerPassword(Dialog& dialog) {
    DialogDriver driver(dialog);
    SecretText password;
    SecretText confirmation;
    if (!passwords_.Read("Windows password: ", &password) ||
        !passwords_.Read("Confirm the Windows password: ", &confirmation)) {
      return driver.Close();
    }
    std::string problem;
    if (!TypeWhole(dialog, kPasswordEdit, password.text, "password", &problem) ||
        !TypeWhole(dialog, kConfirmationEdit, confirmation.text, "confirmation", &problem)) {
      std::fprintf(stderr, "gatrix-host: %s: the Windows password was not given: %s\n", kName,
                   problem.c_str());
      return driver.Close();
    }
    driver.Click(IDOK);
    // A refusal said why in its own box; nobody is asked again.
    if (!dialog.IsEnded()) driver.Close();
  }

  const std::string& domain_;
  const std::string& name_;
  PasswordSource& passwords_;
  std::string problem_;
};

std::u16string RowText(const PropertyInspector& inspector, DISPID id) {
  const PropertyInspector::Property* row = inspector.Find(id);
  if (row == nullptr || !row->has_value || row->value.Get()->vt != VT_BSTR) return {};
  const BSTR text = row->value.Get()->bstrVal;
  return std::u16string(text != nullptr ? text : u"", SysStringLen(text));
}

// Exit 2 with a message when an argument cannot be a Windows account.
int CheckAccount(const std::string& user, const std::string& account, std::string* domain,
                 std::string* name) {
  const size_t slash = account.find('\\');
  const char* problem = nullptr;
  if (user.empty()) {
    problem = "USER is empty";
  } else if (slash == std::string::npos) {
    problem = "the account is not DOMAIN\\NAME";
  } else {
    *domain = account.substr(0, slash);
    *name = account.substr(slash + 1);
    if (domain->empty() || name->empty()) {
      problem = "the account's DOMAIN or NAME is empty";
    } else if (!Utf8ToUtf16Strict(account)) {
      problem = "the account is not UTF-8 text";
    } else if (CountCharacters(*domain) > kAuthorityLimit) {
      problem = "DOMAIN is longer than 130 characters";
    } else if (CountCharacters(*name) > kLoginNameLimit) {
      problem = "NAME is longer than 20 characters";
    }
  }
  if (problem == nullptr) return kExitDone;
  std::fprintf(stderr, "gatrix-host: %s: %s\n", kName, problem);
  return kExitUsage;
}

int MapAccount(FrameworkView& view, PasswordSource& passwords, const std::string& user_name,
               const std::string& domain, const std::string& name) {
  const LONG user = FindUserNode(view, kName, user_name);
  if (user == 0 || !SelectInInspector(view, kName, user)) return kExitFailed;
  const PropertyInspector::Property* row = view.inspector.Find(kSecureLoginName);
  if (row == nullptr || !row->custom_edit) {
    std::fprintf(stderr, "gatrix-host: %s: the user shows no Windows account here (the security"
                 " provider is not Windows)\n", kName);
    return kExitFailed;
  }
  if (view.inspector.read_only()) {
    std::fprintf(stderr, "gatrix-host: %s: the Windows account cannot be changed: the inspector"
                 " is read-only unless the data set is checked out to --user\n", kName);
    return kExitFailed;
  }
  AccountDialogAnswer answer(domain, name, passwords);
  HRESULT hr = S_OK;
  {
    PresenterScope scope(answer);
    hr = view.inspector.EditWithDialog(kSecureLoginName, nullptr);
  }
  if (EqualsIgnoringAsciiCase(RowText(view.inspector, kSecureAuthority), Utf8ToUtf16(domain)) &&
      EqualsIgnoringAsciiCase(RowText(view.inspector, kSecureLoginName), Utf8ToUtf16(name))) {
    return kExitDone;
  }
  std::string why = answer.problem();
  if (why.empty() && FAILED(hr)) why = ResultText(hr);
  if (!why.empty()) std::fprintf(stderr, "gatrix-host: %s: %s\n", kName, why.c_str());
  std::fprintf(stderr, "gatrix-host: %s is not mapped to %s\\%s\n",
               EscapeField(user_name).c_str(), EscapeField(domain).c_str(),
               EscapeField(name).c_str());
  return kExitFailed;
}

}  // namespace

int RunMapAccountCommand(const HostOptions& options, const CommandArgs& args) {
  std::string domain;
  std::string name;
  if (int usage = CheckAccount(args[0], args[1], &domain, &name); usage != kExitDone) {
    return usage;
  }
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    return MapAccount(view, *options.passwords, args[0], domain, name);
  });
}
