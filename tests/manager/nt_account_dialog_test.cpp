// The Windows account dialog over a scripted account service: when OK may be pressed, what the
// two radio buttons list, the edits' limits, and what OK does after the account check, the
// remembered answer, the warning and the administrator's password confirmation.
#include "manager/nt_account_dialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "idl/gatrix_classes.h"
#include "idl/zar_os_version.h"
#include "manager/nt_password_confirm_dialog.h"
#include "manager/security_update_warning.h"
#include "manager/security_update_warning_dialog.h"
#include "module/extension_module.h"
#include "platform/com/class_factory.h"
#include "platform/com/runtime.h"
#include "platform/registry/registry.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/manager/account_service_double.h"
#include "tests/module/extension_language.h"
#include "tests/support/manager_stubs.h"

namespace manager_test {
namespace {

using AccountDlg = NTAccountDlg;

// Deleted in SetUp, in TearDown and before each case of the OK test, so a warning answer stored by
// an earlier run never reaches the next one.
constexpr char kVendorKey[] = "SOFTWARE\\Corvel";
// This is the one password PasswordCheckingManager accepts. The administrator cases type it into
// both edits of the password confirmation.
constexpr char kWindowsPassword[] = "Win-pass1";
// This text is expected in each message box shown when the account service object cannot be
// created.
constexpr char kNoService[] =
    "Failed to get an interface to NTAuthentication. This operation cannot be performed.";

// Answers the dialog's OS family query from a static value. A test can switch the family before
// creating the dialog, as the no-service test does by setting it to 0.
class OsVersionAnswer : public ComObject<OsVersionAnswer, IZAROsVersion> {
 public:
  // SetUp resets this to 1, so every test starts on the NT family.
  static inline LONG win_nt = 1;
  HRESULT IsWinNT(LONG* is_win_nt) override {
    *is_win_nt = win_nt;
    return S_OK;
  }
};

// The manager the password confirmation makes: one Windows password is right.
class PasswordCheckingManager : public ComObject<PasswordCheckingManager, ZARGatrixStubs> {
 public:
  HRESULT IsSSPIUserValid(BSTR, BSTR password, BSTR) override {
    // Only the password is compared; the user and domain are ignored. Any account is confirmed by
    // kWindowsPassword, and S_FALSE stands for a wrong password.
    return Utf8FromBstr(password) == kWindowsPassword ? S_OK : S_FALSE;
  }
};

// Puts a fresh factory for creator in place of whatever is registered for clsid. ASSERT_EQ in a
// void helper returns from the helper only, not from the calling SetUp.
void Register(REFCLSID clsid, ClassCreator creator) {
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(ClassFactory::Create(creator, IID_IClassFactory, factory.ReleaseAndGetVoidAddress()),
            S_OK);
  // Revoking first lets SetUp, and the no-service test, register again over an earlier
  // registration of the same class id.
  RevokeClassFactory(clsid);
  ASSERT_EQ(RegisterClassFactory(clsid, factory.Get()), S_OK);
}

// Returns nullopt when no answer is stored; otherwise returns the stored value, which is what
// Case::after is compared with.
std::optional<bool> Remembered() {
  // The initial false is never returned, because a failed read returns nullopt before it is used.
  bool use_account = false;
  if (!ReadSuppressSecurityUpdateWarning(&use_account)) return std::nullopt;
  return use_account;
}

class NTAccountDlgTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    RegDeleteTree(HKEY_LOCAL_MACHINE, kVendorKey);
    // Resets the static script, so results, pages and the call log from an earlier test do not
    // carry over.
    AccountServiceDouble::script = {};
    // The expected call log in the radio test shows these pages of two: WS01's two names come in
    // one listing call, and DC01's three names come in two.
    AccountServiceDouble::script.pages["WS01"] = PagesOf({"Administrator", "Guest"}, 2);
    AccountServiceDouble::script.pages["DC01"] =
        PagesOf({"Administrator", "jdoe", "j-smith"}, 2);
    OsVersionAnswer::win_nt = 1;
    // All three classes are registered, so both the account dialog and the password confirmation
    // it opens create these doubles.
    Register(CLSID_ZAROsVersion, &OsVersionAnswer::CreateInstance);
    Register(CLSID_NTAuthentication, &AccountServiceDouble::CreateInstance);
    Register(CLSID_ZARGatrix, &PasswordCheckingManager::CreateInstance);
  }
  void TearDown() override {
    for (const CLSID& clsid : {CLSID_ZAROsVersion, CLSID_NTAuthentication, CLSID_ZARGatrix}) {
      RevokeClassFactory(clsid);
    }
    RegDeleteTree(HKEY_LOCAL_MACHINE, kVendorKey);
  }

  // Collects the account list's item texts in list order.
  static std::vector<std::string> Entries(const Dialog& dialog) {
    std::vector<std::string> entries;
    for (int i = 0; i < dialog.GetCount(AccountDlg::kAccountList); ++i) {
      entries.push_back(dialog.GetItemText(AccountDlg::kAccountList, i));
    }
    return entries;
  }
  // Joins authority and login with a backslash, as "PLANT\\jd". Two empty edits give just "\\".
  static std::string Account(const Dialog& dialog) {
    return dialog.GetDlgItemText(AccountDlg::kAuthority) + "\\" +
           dialog.GetDlgItemText(AccountDlg::kLoginName);
  }

  // Members are destroyed in reverse order, so scope_ ends before presenter_ and the module state
  // scope ends last.
  ModuleStateScope module_scope_{ExtensionModuleState()};
  ScriptedPresenter presenter_;
  PresenterScope scope_{presenter_};
};

TEST_F(NTAccountDlgTest, OkIsEnabledExactlyWhileBothEditsHoldText) {
  // Each case gives the user name and the edits' starting text. ok and edits are the expected
  // enabled state of OK and of both edits.
  struct Case {
    const char* user;
    std::u16string authority;
    std::u16string login;
    bool ok;
    bool edits;  // enabled
  } cases[] = {
      {"jdoe", u"", u"", false, true},
      {"jdoe", u"PLANT", u"", false, true},
      {"jdoe", u"", u"jd", false, true},
      {"jdoe", u"PLANT", u"jd", true, true},
      {"ADMINISTRATOR", u"PLANT", u"Administrator", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user + (": " + Utf16ToUtf8(c.authority)) + "\\" + Utf16ToUtf8(c.login));
    // Held as std::string so the lambda can append it to a string literal; a const char* cannot be
    // added to a literal.
    const std::string user = c.user;
    presenter_.OnDialog(AccountDlg::kTemplateId)
        .Inspect([&](Dialog& dialog) {
          EXPECT_EQ(dialog.IsWindowEnabled(IDOK), c.ok);
          EXPECT_EQ(dialog.IsWindowEnabled(AccountDlg::kAuthority), c.edits);
          EXPECT_EQ(dialog.IsWindowEnabled(AccountDlg::kLoginName), c.edits);
          EXPECT_EQ(dialog.GetDlgItemText(AccountDlg::kSourceLabel),
                    "Where to find the Windows account of " + user);
          EXPECT_EQ(dialog.GetDlgItemText(AccountDlg::kAccountLabel),
                    "The Windows account of " + user);
        })
        .Cancel();
    // The edits start with the case's authority and login. OK is enabled only when both are
    // non-empty. The uppercase administrator case shows the edits disabled while OK still follows
    // their text.
    AccountDlg dialog(c.user, c.authority, c.login, nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  // OK is re-evaluated as the login edit changes: emptying it disables OK, and typing "jd" enables
  // it again.
  presenter_.OnDialog(AccountDlg::kTemplateId)
      .Type(AccountDlg::kLoginName, "")
      .Inspect([](Dialog& dialog) { EXPECT_FALSE(dialog.IsWindowEnabled(IDOK)); })
      .Type(AccountDlg::kLoginName, "jd")
      .Inspect([](Dialog& dialog) { EXPECT_TRUE(dialog.IsWindowEnabled(IDOK)); })
      .Cancel();
  AccountDlg typed("jdoe", u"PLANT", u"jd", nullptr);
  EXPECT_EQ(typed.DoModal(), IDCANCEL);
  EXPECT_TRUE(presenter_.Problems().empty());
}

TEST_F(NTAccountDlgTest, ARadioListsItsSourceAndASelectionOrDoubleClickTakesTheAccount) {
  // The local radio sets the authority to the local name, WS01, lists its accounts and empties the
  // login name, so OK is disabled until an entry is taken.
  presenter_.OnDialog(AccountDlg::kTemplateId)
      .Click(AccountDlg::kLocalAccounts)
      .Inspect([](Dialog& dialog) {
        EXPECT_EQ(Entries(dialog), (std::vector<std::string>{"Administrator", "Guest"}));
        EXPECT_EQ(Account(dialog), "WS01\\") << "the login name is emptied";
        EXPECT_FALSE(dialog.IsWindowEnabled(IDOK));
      })
      .Select(AccountDlg::kAccountList, 1)
      .Inspect([](Dialog& dialog) {
        EXPECT_EQ(Account(dialog), "WS01\\Guest");
        EXPECT_TRUE(dialog.IsWindowEnabled(IDOK));
      })
      .Click(AccountDlg::kDomainAccounts)
      .Inspect([](Dialog& dialog) {
        // A hyphenated name is listed as the service gives it.
        EXPECT_EQ(Entries(dialog),
                  (std::vector<std::string>{"Administrator", "jdoe", "j-smith"}));
        // The authority becomes the domain name PLANT, although the listing came from the server
        // DC01, as the call log below shows.
        EXPECT_EQ(Account(dialog), "PLANT\\");
        EXPECT_FALSE(dialog.IsWindowEnabled(IDOK));
      })
      .DoubleClick(AccountDlg::kAccountList, 2);
  AccountDlg dialog("jdoe", u"OFFICE", u"jd", nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // The starting authority OFFICE and login jd have been replaced by the account taken from the
  // list.
  EXPECT_EQ(dialog.GetSecureAuthority(), "PLANT");
  EXPECT_EQ(dialog.GetSecureLoginName(), "j-smith");
  // Each radio click makes one name lookup, and the listing calls follow. The account taken is
  // then checked once; the check passes, so no warning follows.
  EXPECT_EQ(AccountServiceDouble::script.calls,
            (std::vector<std::string>{"GetLocalName", "EnumAccounts WS01 0", "GetDomainInfo",
                                      "EnumAccounts DC01 0", "EnumAccounts DC01 1",
                                      "CheckAccount PLANT j-smith"}))
      << "the domain is listed from its server";
  EXPECT_TRUE(presenter_.boxes().empty());
  EXPECT_TRUE(presenter_.Problems().empty());
}

TEST_F(NTAccountDlgTest, FailedLookUpsAndListingsKeepWhatTheyHad) {
  // The first page gives "jdoe"; the second fails. The list keeps the first page's name, and
  // "lost" never appears.
  AccountServiceDouble::script.pages["DC01"] = {{S_OK, {"jdoe"}, 1}, {E_FAIL, {"lost"}, 0}};
  presenter_.OnDialog(AccountDlg::kTemplateId)
      .Click(AccountDlg::kDomainAccounts)
      .Inspect([](Dialog& dialog) {
        EXPECT_EQ(Entries(dialog), (std::vector<std::string>{"jdoe"}));
        EXPECT_EQ(Account(dialog), "PLANT\\");
        // Set inside the Inspect, so only the following local-radio click sees the failing
        // local-name lookup.
        AccountServiceDouble::script.local_result = E_FAIL;
      })
      .Click(AccountDlg::kLocalAccounts)
      .Inspect([](Dialog& dialog) {
        // After the failed lookup nothing is listed, and the authority is left as the domain radio
        // set it.
        EXPECT_TRUE(Entries(dialog).empty());
        EXPECT_EQ(Account(dialog), "PLANT\\") << "the authority stays; the login name goes";
        EXPECT_FALSE(dialog.IsWindowEnabled(IDOK));
      })
      .Cancel();
  AccountDlg dialog("jdoe", u"OFFICE", u"jd", nullptr);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Neither the failed listing nor the failed lookup shows a message box.
  EXPECT_TRUE(presenter_.boxes().empty());
  EXPECT_TRUE(presenter_.Problems().empty());
}

TEST_F(NTAccountDlgTest, TypingPastALimitBeepsAndPutsThePreviousTextBack) {
  // The cases show the limits: 20 characters for the login name and 130 for the authority. For
  // example, 21 characters are refused with a beep, and the previous text comes back.
  const std::string login20(20, 'a');
  const std::string login25(25, 'b');
  const std::string authority130(130, 'c');
  std::string accented;
  // These are 40 bytes but only 20 characters, so the text is accepted at the 20-character login
  // limit.
  for (int i = 0; i < 20; ++i) accented += "\xC3\xA9";  // characters count, not bytes
  struct Case {
    UINT id;
    std::string before;
    std::string typed;
    std::string after;
    int beeps;
  } cases[] = {
      {AccountDlg::kLoginName, "jd", login20, login20, 0},
      {AccountDlg::kLoginName, login20, login20 + "a", login20, 1},
      {AccountDlg::kLoginName, "jd", login25, "jd", 1},
      {AccountDlg::kLoginName, "jd", accented, accented, 0},
      // A longer name from the record may be shortened, never lengthened.
      {AccountDlg::kLoginName, login25, login25.substr(1), login25.substr(1), 0},
      {AccountDlg::kLoginName, login25, login25 + "b", login25, 1},
      {AccountDlg::kAuthority, "PLANT", authority130, authority130, 0},
      {AccountDlg::kAuthority, "PLANT", authority130 + "c", "PLANT", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + ": " + c.before + " -> " + c.typed);
    // The presenter counts beeps across all runs, so the difference from before the run is
    // compared.
    const int beeps = presenter_.beeps();
    presenter_.OnDialog(AccountDlg::kTemplateId)
        .Type(c.id, c.typed)
        .Inspect([&](Dialog& dialog) {
          EXPECT_EQ(dialog.GetDlgItemText(c.id), c.after);
          // OK stays enabled in every case, because both edits keep text even after a rejected
          // edit puts the old text back.
          EXPECT_TRUE(dialog.IsWindowEnabled(IDOK));
        })
        .Cancel();
    // The edit under test starts with before. The other edit gets PLANT or jd, so both edits hold
    // text.
    const bool login = c.id == AccountDlg::kLoginName;
    AccountDlg dialog("jdoe", Utf8ToUtf16(login ? "PLANT" : c.before),
               Utf8ToUtf16(login ? c.before : "jd"), nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(presenter_.beeps() - beeps, c.beeps);
  }
  EXPECT_TRUE(presenter_.Problems().empty());
}

TEST_F(NTAccountDlgTest, OkAfterTheCheckTheRememberedAnswerAndTheWarning) {
  // One OK press per case. The check result, any stored answer, and whether the administrator is
  // picked decide which of the warning and the password confirmation appear. after is the stored
  // answer at the end, closed says whether OK ended the dialog, and emptied says both edits were
  // cleared.
  struct Case {
    const char* what;
    HRESULT check;
    // The answer stored before the run, if any. In the cases, 1 means the account is used and 0
    // means it is refused.
    std::optional<uint32_t> remembered;
    // The administrator is picked from the domain list; other users are typed.
    bool administrator;
    std::optional<bool> warning_ok;  // the warning's button, when it shows
    // The state of the warning's remember box when the warning's button is pressed.
    bool tick;
    bool confirmed;                  // the password confirmation's end
    std::vector<UINT> shown;         // dialogs over the account dialog
    std::optional<bool> after;
    bool closed;
    bool emptied;
  } cases[] = {
      {"passes", S_OK, std::nullopt, false, std::nullopt, false, true, {}, std::nullopt, true,
       false},
      {"passes, administrator", S_OK, 0, true, std::nullopt, false, true, {209}, false, true,
       false},
      {"passes, administrator not confirmed", S_OK, std::nullopt, true, std::nullopt, false,
       false, {209}, std::nullopt, false, false},
      {"fails, warning OK", S_FALSE, std::nullopt, false, true, false, true, {224}, std::nullopt,
       true, false},
      {"fails, warning OK ticked", E_FAIL, std::nullopt, false, true, true, true, {224}, true,
       true, false},
      {"fails, warning Cancel ticked", E_FAIL, std::nullopt, false, false, true, true, {224},
       false, false, false},
      {"fails, warning Cancel", E_FAIL, std::nullopt, false, false, false, true, {224},
       std::nullopt, false, false},
      {"fails, use remembered", E_FAIL, 1, false, std::nullopt, false, true, {}, true, true,
       false},
      {"fails, refusal remembered", E_FAIL, 0, false, std::nullopt, false, true, {}, false, false,
       true},
      {"fails, administrator asked over a remembered use", E_FAIL, 1, true, false, true, true,
       {224}, false, false, false},
      {"fails, administrator asked over a remembered refusal", E_FAIL, 0, true, true, false,
       true, {224, 209}, false, true, false},
      {"fails, administrator, warning OK ticked", E_FAIL, 0, true, true, true, true, {224, 209},
       true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so only c.remembered, when given, is stored before this run.
    RegDeleteTree(HKEY_LOCAL_MACHINE, kVendorKey);
    if (c.remembered) WriteSuppressSecurityUpdateWarning(*c.remembered);
    // This is the result the service double's account check gives in this run.
    AccountServiceDouble::script.check_result = c.check;
    // A presenter per case keeps dialogs(), boxes() and Problems() to this case's runs alone.
    ScriptedPresenter presenter;
    PresenterScope scope(presenter);
    DialogScript& script = presenter.OnDialog(AccountDlg::kTemplateId);
    if (c.administrator) {
      script.Click(AccountDlg::kDomainAccounts)
          .SelectText(AccountDlg::kAccountList, "Administrator");
    } else {
      script.Type(AccountDlg::kAuthority, "PLANT").Type(AccountDlg::kLoginName, "jdoe");
    }
    script.OK();
    // When OK does not end the account dialog, the queued Cancel lets DoModal return.
    if (!c.closed) script.Cancel();
    if (c.warning_ok) {
      DialogScript& warning = presenter.OnDialog(SecurityUpdateWarningDlg::kTemplateId);
      warning.SetCheck(SecurityUpdateWarningDlg::kRemember, c.tick);
      if (*c.warning_ok) {
        warning.OK();
      } else {
        warning.Cancel();
      }
    }
    // The confirmation only follows for the administrator, and only when the check passed or the
    // warning was accepted.
    if (c.administrator && (c.check == S_OK || c.warning_ok.value_or(false))) {
      DialogScript& confirm = presenter.OnDialog(NTPasswordConfirmDlg::kTemplateId);
      if (c.confirmed) {
        confirm.Type(NTPasswordConfirmDlg::kPassword, kWindowsPassword)
            .Type(NTPasswordConfirmDlg::kConfirmation, kWindowsPassword)
            .OK();
      } else {
        confirm.Cancel();
      }
    }

    AccountDlg dialog(c.administrator ? "Administrator" : "jdoe", u"", u"", nullptr);
    EXPECT_EQ(dialog.DoModal(), c.closed ? IDOK : IDCANCEL);
    std::vector<UINT> shown;
    for (const DialogRun& run : presenter.dialogs()) shown.push_back(run.template_id);
    // The first run is the account dialog itself. What remains are the dialogs shown over it, in
    // order.
    shown.erase(shown.begin());
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(Remembered(), c.after);
    // A stored refusal empties both edits, so the account reads "\\".
    EXPECT_EQ(Account(dialog), c.emptied ? "\\"
                               : c.administrator ? "PLANT\\Administrator"
                                                 : "PLANT\\jdoe");
    EXPECT_TRUE(presenter.boxes().empty());
    // gtest only builds the message when the expectation fails, so front() is read only when
    // Problems() is non-empty.
    EXPECT_TRUE(presenter.Problems().empty()) << presenter.Problems().front();
  }
}

TEST_F(NTAccountDlgTest, WithoutTheServiceNothingIsListedAndATypedAccountGoesToTheWarning) {
  // The NT family, but the service cannot be made: each radio says so.
  RevokeClassFactory(CLSID_NTAuthentication);
  presenter_.OnDialog(AccountDlg::kTemplateId)
      .Click(AccountDlg::kLocalAccounts)
      .Click(AccountDlg::kDomainAccounts)
      .Inspect([](Dialog& dialog) {
        EXPECT_TRUE(Entries(dialog).empty());
        EXPECT_EQ(Account(dialog), "\\");
      })
      .Type(AccountDlg::kAuthority, "PLANT")
      .Type(AccountDlg::kLoginName, "jdoe")
      .OK();
  // Accepting the warning ends the account dialog with IDOK and keeps the typed account.
  presenter_.OnDialog(SecurityUpdateWarningDlg::kTemplateId).OK();
  AccountDlg dialog("jdoe", u"", u"", nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(Account(dialog), "PLANT\\jdoe");
  // Two boxes are expected, one for each radio click.
  ASSERT_EQ(presenter_.boxes().size(), 2u);
  for (const ShownBox& box : presenter_.boxes()) {
    EXPECT_EQ(box.text, kNoService);
    EXPECT_EQ(box.caption, "");
    EXPECT_EQ(box.type, MB_OK);
  }

  // Not the NT family: the service is not even asked for, and the list cannot be used.
  OsVersionAnswer::win_nt = 0;
  // Registered again, so that made staying 0 shows the non-NT dialog never asks for the service,
  // rather than failing to get it.
  Register(CLSID_NTAuthentication, &AccountServiceDouble::CreateInstance);
  presenter_.OnDialog(AccountDlg::kTemplateId)
      .Inspect([](Dialog& dialog) {
        for (UINT id : {AccountDlg::kLocalAccounts, AccountDlg::kAccountList,
                        AccountDlg::kDomainAccounts}) {
          EXPECT_FALSE(dialog.IsWindowEnabled(id)) << id;
        }
      })
      .Type(AccountDlg::kAuthority, "PLANT")
      .Type(AccountDlg::kLoginName, "jdoe")
      .OK()
      .Cancel();
  // Cancelling the warning leaves the account dialog open, so the queued Cancel on it ends the
  // run.
  presenter_.OnDialog(SecurityUpdateWarningDlg::kTemplateId).Cancel();
  AccountDlg other("jdoe", u"", u"", nullptr);
  EXPECT_EQ(other.DoModal(), IDCANCEL);
  // The service double was created in neither half: in the first its factory was revoked, and in
  // the second it was not asked for.
  EXPECT_EQ(AccountServiceDouble::script.made, 0);
  // These are still only the two boxes from the first half; the non-NT half adds none.
  EXPECT_EQ(presenter_.boxes().size(), 2u);
  EXPECT_TRUE(presenter_.Problems().empty());
}

}  // namespace
}  // namespace manager_test
