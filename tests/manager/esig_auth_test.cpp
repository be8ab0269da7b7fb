// The manager's re-verification and authentication prompts over password records, the real
// group list with a Users-node double for the members, the host's output pane and the scripted
// presenter: what each way out of a dialog returns, shows and writes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/framework.h"
#include "host/framework_host_object.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_esignature_results.h"
#include "idl/zar_password_results.h"
#include "manager/auth_prompt_dialog.h"
#include "manager/gatrix_manager.h"
#include "manager/verify_comment_dialog.h"
#include "manager/verify_password_dialog.h"
#include "platform/automation/utf.h"
#include "platform/ui/scripted_presenter.h"
#include "settings/gatrix_properties.h"
#include "tests/manager/dialog_entries.h"
#include "tests/manager/manager_fixture.h"
#include "tests/manager/manager_test_access.h"
#include "tests/manager/password_doubles.h"
#include "tests/support/users_node_double.h"

namespace manager_test {
namespace {

// The two SecurityProvider values the tests switch between; under kWindowsAccounts the records are
// added with an empty password and an account and domain instead, and the dialogs show or list
// those.
constexpr LONG kOwnUserList = 0;
constexpr LONG kWindowsAccounts = 1;

// The settings with the signature status, verification prompt and provider a test chooses.
class SignatureSettings : public ZARGatrixProperties {
 public:
  // Static so that the settings object the manager creates through the class factory reads what a
  // test set beforehand; SetUp puts all three back, since static values outlive each test.
  static inline LONG provider = kOwnUserList;
  static inline LONG status = 1;
  // get_ESigStatus writes status and then answers with this result, so a test can make the status
  // read fail without changing its value.
  static inline HRESULT status_result = S_OK;
  HRESULT get_SecurityProvider(LONG* value) override {
    *value = provider;
    return S_OK;
  }
  HRESULT get_ESigStatus(LONG* value) override {
    *value = status;
    return status_result;
  }
  HRESULT get_VerifyPrompt(BSTR* text) override {
    *text = BstrFromUtf8("Confirm the change.").Detach();
    return S_OK;
  }
};

// A null text gives a default Bstr rather than an empty string.
Bstr BstrOrNull(const char* text) { return text ? BstrFromUtf8(text) : Bstr(); }

class ESigAuthTest : public ManagerTest {
 protected:
  // The base fixture comes first, then the doubles' shared records are cleared and the user list,
  // its shadow and the settings are replaced, all before any test calls Start.
  void SetUp() override {
    ManagerTest::SetUp();
    UserLookupListDouble::Reset();
    UsersNodeDouble::records.clear();
    SignatureSettings::provider = kOwnUserList;
    SignatureSettings::status = 1;
    SignatureSettings::status_result = S_OK;
    classes_->Replace(CLSID_ZARACUserList, &UserLookupListDouble::CreateInstance);
    classes_->Replace(CLSID_ZARACUserListShadow, &UsersNodeDouble::CreateInstance);
    ReplaceClass(CLSID_ZARGatrixProperties, &CreateDerived<SignatureSettings>);
  }
  // Stop runs first so the manager is shut down while the doubles and their records still exist;
  // only then are the static records cleared.
  void TearDown() override {
    Stop();
    UserLookupListDouble::Reset();
    UsersNodeDouble::records.clear();
    ManagerTest::TearDown();
  }

  // Order matters: the framework is built over the login, made current, then the host framework is
  // created and the manager started in it. The ASSERT ends Start early when the host framework
  // cannot be made.
  void Start() {
    login_ = MakeLogin(kGdxLoggedInOnline, "alice");
    framework_ = MakeFramework(login_.Get());
    SetCurrentFramework(framework_.get());
    ASSERT_EQ(CreateHostFramework(nullptr, IHostFramework::kIID,
                                  host_framework_.ReleaseAndGetVoidAddress()),
              S_OK);
    StartInFramework(framework_.get(), &manager_);
    ZARGatrixTestAccess::SetHostFramework(manager_.Get(), host_framework_.Get());
  }
  // Every step checks or resets a pointer, so Stop also does nothing harmful after a test that
  // already stopped, which TearDown relies on.
  void Stop() {
    if (manager_) manager_->Shutdown();
    manager_.Reset();
    host_framework_.Reset();
    SetCurrentFramework(nullptr);
    framework_.reset();
    login_.Reset();
  }

  // The members of "Everyone", in order.
  static void SetMembers(const std::vector<ComPtr<PasswordRecord>>& members) {
    // The Users-node double keys its records by group name; clearing first makes a second call
    // replace the members rather than add to them.
    std::vector<ComPtr<IZARACUserObj>>& records = UsersNodeDouble::records[u"Everyone"];
    records.clear();
    for (const ComPtr<PasswordRecord>& member : members) {
      records.emplace_back(static_cast<IZARACUserObj*>(member.Get()));
    }
  }

  std::vector<std::string> PaneLines() const {
    // Only the first tab's lines count; a pane with no tab gives an empty list.
    for (const auto& tab : framework_->output_window()->tabs()) return tab.lines;
    return {};
  }
  // A null answer becomes "(null)", so a forgotten signee can be told from a signee with an empty
  // name.
  std::string Signee() {
    Bstr signee;
    EXPECT_EQ(manager_->AuthGetSignee(signee.Out()), S_OK);
    return signee.IsNull() ? "(null)" : Utf8FromBstr(signee.Get());
  }

  // The loop tests make their own presenter and scope per case, so each case's dialogs and boxes
  // are counted apart from this one.
  ScriptedPresenter presenter_;
  PresenterScope presenter_scope_{presenter_};
  ComPtr<TestLogin> login_;
  std::unique_ptr<Framework> framework_;
  ComPtr<IHostFramework> host_framework_;
  ComPtr<ZARGatrix> manager_;
};

// The comment dialog is used when a comment is asked for, the password dialog otherwise; with
// signatures off or an unknown user no dialog is shown and the comment stays "draft".
TEST_F(ESigAuthTest, VerifyUserReturnsHowItsDialogEnded) {
  const std::string cancelled = "The electronic signature was cancelled.";
  const std::string not_given = "The electronic signature could not be given.";
  const struct {
    const char* name;
    LONG status;
    const char* user;
    bool with_comment;
    std::function<void(ScriptedPresenter&)> script;
    HRESULT result;
    std::vector<std::string> lines;
    const char* comment_after;
  } cases[] = {
      {"signatures off", 0, "nobody", true, nullptr, S_OK, {}, "draft"},
      {"unknown user", 1, "nobody", true, nullptr, ZAR_E_VERIFY_UNKNOWN_USER, {}, "draft"},
      {"comment replaced",
       1,
       "BOB",
       true,
       [](ScriptedPresenter& p) {
         p.OnDialog(VerifyCommentDlg::kTemplateId)
             .Inspect([](Dialog& d) {
               EXPECT_EQ(d.GetDlgItemText(1102), "Confirm the change.");
               EXPECT_EQ(d.GetDlgItemText(1101), "draft");
               // The name as the caller gave it is the one shown and checked.
               EXPECT_EQ(d.GetDlgItemText(1089), "BOB");
             })
             .Type(1101, " final ")
             .Type(1091, "Bob-pass1")
             .OK();
       },
       S_OK,
       {},
       "final"},
      {"cancelled",
       1,
       "bob",
       false,
       [](ScriptedPresenter& p) { p.OnDialog(VerifyPasswordDlg::kTemplateId).Cancel(); },
       ZAR_E_SIGNATURE_CANCELLED,
       {cancelled},
       "draft"},
      {"locked out at the third wrong password",
       1,
       "bob",
       true,
       [](ScriptedPresenter& p) {
         // One script for the single showing: the comment is typed once, then three wrong
         // passwords each confirmed with OK, so the dialog stays open between tries and the third
         // ends it.
         DialogScript& script = p.OnDialog(VerifyCommentDlg::kTemplateId);
         script.Type(1101, "why");
         for (int i = 0; i < 3; ++i) script.Type(1091, "wrong").OK();
       },
       ZAR_E_CANNOT_SIGN,
       {not_given},
       "draft"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Records are added again and the manager restarted for each case, so a lockout or signee from
    // one case cannot reach the next.
    UserLookupListDouble::Reset();
    PasswordRecord::Add(u"bob", u"Bob-pass1");
    SignatureSettings::status = c.status;
    ScriptedPresenter presenter;
    PresenterScope scope(presenter);
    if (c.script) c.script(presenter);
    Start();
    // The comment only changes when the comment dialog ends with OK; there " final " comes back
    // trimmed as "final", every other way out leaves "draft".
    BSTR comment = SysAllocString(u"draft");
    EXPECT_EQ(manager_->VerifyUser(BstrOrNull(c.user).Get(),
                                   c.with_comment ? VARIANT_TRUE : VARIANT_FALSE, &comment),
              c.result);
    EXPECT_EQ(Utf8FromBstr(comment), c.comment_after);
    SysFreeString(comment);
    EXPECT_EQ(PaneLines(), c.lines);
    // Exactly one dialog for each scripted case, none for the others.
    EXPECT_EQ(presenter.dialogs().size(), c.script ? 1u : 0u);
    EXPECT_TRUE(presenter.Problems().empty());
    Stop();
  }
}

TEST_F(ESigAuthTest, VerifyUserReturnsTheFailureItsDialogStored) {
  // Under Windows authentication a user without an account is checked by no name at all: the
  // check refuses the unknown user, which ends the dialog and is the answer.
  SignatureSettings::provider = kWindowsAccounts;
  PasswordRecord::Add(u"bob", u"Bob-pass1");
  presenter_.OnDialog(VerifyPasswordDlg::kTemplateId).Type(1091, "Bob-pass1").OK();
  Start();
  // No comment is asked for, so no comment pointer is passed.
  EXPECT_EQ(manager_->VerifyUser(BstrOrNull("bob").Get(), VARIANT_FALSE, nullptr),
            ZAR_E_UNKNOWN_USER);
  EXPECT_EQ(PaneLines(),
            std::vector<std::string>{"The electronic signature could not be given."});
  EXPECT_EQ(presenter_.dialogs().size(), 1u);
  EXPECT_TRUE(presenter_.Problems().empty());
}

TEST_F(ESigAuthTest, VerifyUserPassesASettingsFailureOnWithoutADialog) {
  // The settings read fails before any prompt, and that failure is the answer.
  SignatureSettings::status_result = E_ACCESSDENIED;
  Start();
  EXPECT_EQ(manager_->VerifyUser(BstrOrNull("bob").Get(), VARIANT_FALSE, nullptr), E_ACCESSDENIED);
  EXPECT_TRUE(presenter_.dialogs().empty());
  EXPECT_TRUE(PaneLines().empty());
}

// Each wrong password shows a box and the prompt again unless silent is 1, where the first wrong
// password is the answer. The third wrong try in a row shows the lockout box in place of the
// wrong-password one.
TEST_F(ESigAuthTest, AuthUserShowsThePromptAgainUnlessSilent) {
  const std::string wrong = "Authentication Failed: The password of user bob is wrong.";
  const std::string locked =
      "Authentication Failed: User bob gave a wrong password three times in a row and is locked "
      "out.";
  const struct {
    const char* name;
    const char* user;
    LONG silent;
    LONG provider;
    std::vector<const char*> passwords;  // one showing each; null cancels
    HRESULT result;
    std::vector<std::string> boxes;
  } cases[] = {
      {"right at once", "BOB", 0, kOwnUserList, {"Bob-pass1"}, S_OK, {}},
      {"silent: one wrong password ends it",
       "bob",
       1,
       kOwnUserList,
       {"nope"},
       ZAR_E_WRONG_PASSWORD,
       {}},
      {"wrong, then right", "bob", 0, kOwnUserList, {"nope", "Bob-pass1"}, S_OK, {wrong}},
      {"wrong, then cancelled",
       "bob",
       0,
       kOwnUserList,
       {"nope", nullptr},
       ZAR_E_SIGNATURE_CANCELLED,
       {wrong}},
      {"locked out",
       "bob",
       0,
       kOwnUserList,
       {"a", "b", "c"},
       ZAR_E_LOCKED_OUT,
       {wrong, wrong, locked}},
      {"the login user when none is named", "", 0, kOwnUserList, {"Alice-pass1"}, S_OK, {}},
      {"unknown user", "zed", 0, kOwnUserList, {}, ZAR_E_UNKNOWN_USER, {}},
      {"no complete Windows account", "bob", 0, kWindowsAccounts, {}, ZAR_E_ACCOUNT_NOT_MAPPED, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UserLookupListDouble::Reset();
    PasswordRecord::Add(u"alice", u"Alice-pass1");
    // Bob has an account but no domain, so under Windows accounts he is refused with
    // ZAR_E_ACCOUNT_NOT_MAPPED before any prompt.
    PasswordRecord::Add(u"bob", u"Bob-pass1", u"bob", u"");
    SignatureSettings::provider = c.provider;
    ScriptedPresenter presenter;
    PresenterScope scope(presenter);
    // Copied into each Inspect when its showing is scripted, so each showing expects the password
    // typed at the one before; a cancelled showing leaves it unchanged.
    std::string typed_before;
    for (const char* password : c.passwords) {
      DialogScript& script = presenter.OnDialog(AuthPromptDlg::kTemplateId);
      // What was typed before is still there when the prompt comes back.
      script.Inspect(
          [typed_before](Dialog& d) { EXPECT_EQ(d.GetDlgItemText(1111), typed_before); });
      if (password == nullptr) {
        script.Cancel();
        continue;
      }
      script.Type(1111, password).OK();
      typed_before = password;
    }
    Start();
    // An empty user name makes the prompt check the login user, alice from Start.
    EXPECT_EQ(manager_->AuthUser(BstrOrNull(c.user).Get(), nullptr, nullptr, c.silent), c.result);
    std::vector<std::string> boxes;
    for (const ShownBox& box : presenter.boxes()) {
      boxes.push_back(box.caption + ": " + box.text);
      // Boxes are shown without an owner window.
      EXPECT_EQ(box.owner, nullptr);
    }
    EXPECT_EQ(boxes, c.boxes);
    // One prompt per scripted password; the unknown and unmapped users see none.
    EXPECT_EQ(presenter.dialogs().size(), c.passwords.size());
    EXPECT_TRUE(presenter.Problems().empty());
    Stop();
  }
}

// The exclusion list ", bob ,,ALICE" is split at commas, trimmed, stripped of empty items and
// matched without regard to case. "_ADMINISTRATOR" is left out although not listed, so only "50%s"
// and "bobby" are offered, in member order.
TEST_F(ESigAuthTest, AuthGroupOffersTheMembersLeftAndRemembersTheSignee) {
  const ComPtr<PasswordRecord> alice = PasswordRecord::Add(u"alice", u"Alice-pass1");
  const ComPtr<PasswordRecord> bob = PasswordRecord::Add(u"bob", u"Bob-pass1");
  const ComPtr<PasswordRecord> admin = PasswordRecord::Add(u"_ADMINISTRATOR", u"Admin-pass1");
  const ComPtr<PasswordRecord> percent = PasswordRecord::Add(u"50%s", u"Pct-pass1");
  const ComPtr<PasswordRecord> bobby = PasswordRecord::Add(u"bobby", u"Bobby-pass1");
  SetMembers({alice, bob, admin, percent, bobby});
  presenter_.OnDialog(AuthPromptDlg::kTemplateId)
      .Inspect([](Dialog& d) {
        // The second prompt preselects the user who failed, and "50%s" appears literally in the
        // box text.
        EXPECT_EQ(EntriesOf(d, 1113), (std::vector<std::string>{"50%s", "bobby"}));
        EXPECT_EQ(d.GetDlgItemText(1109), "Pick one.");
      })
      .Type(1111, "wrong")
      .OK();
  presenter_.OnDialog(AuthPromptDlg::kTemplateId)
      .Inspect([](Dialog& d) { EXPECT_EQ(d.GetDlgItemText(1113), "50%s"); })
      .Type(1111, "Pct-pass1")
      .OK();
  Start();
  EXPECT_EQ(manager_->AuthGroup(BstrOrNull("Everyone").Get(), BstrOrNull(", bob ,,ALICE").Get(),
                                nullptr, BstrOrNull("Pick one.").Get(), 0),
            S_OK);
  EXPECT_EQ(Signee(), "50%s");
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(presenter_.boxes()[0].text, "The password of user 50%s is wrong.");

  // Every call starts by forgetting the last signee, whatever it ends with.
  EXPECT_EQ(manager_->AuthGroup(BstrOrNull("Everyone").Get(),
                                BstrOrNull("50%S,bobby,alice,bob").Get(), nullptr, nullptr, 0),
            ZAR_E_NOBODY_LEFT);
  // ZAR_E_NOBODY_LEFT comes when every member is excluded, here "50%S" matching "50%s" by case;
  // unknown groups give E_FAIL, and neither shows a prompt, so the total stays two.
  EXPECT_EQ(Signee(), "(null)");
  EXPECT_EQ(manager_->AuthGroup(BstrOrNull("No such group").Get(), nullptr, nullptr, nullptr, 0),
            E_FAIL);
  EXPECT_EQ(presenter_.dialogs().size(), 2u);
  EXPECT_TRUE(presenter_.Problems().empty());
}

// Silent is 1 here; a right password sets the signee, and the next call, cancelled, clears it
// again.
TEST_F(ESigAuthTest, AuthGroupCancelledLeavesNoSignee) {
  const ComPtr<PasswordRecord> bob = PasswordRecord::Add(u"bob", u"Bob-pass1");
  SetMembers({bob});
  presenter_.OnDialog(AuthPromptDlg::kTemplateId).Type(1111, "Bob-pass1").OK();
  presenter_.OnDialog(AuthPromptDlg::kTemplateId).Cancel();
  Start();
  EXPECT_EQ(manager_->AuthGroup(BstrOrNull("Everyone").Get(), nullptr, nullptr, nullptr, 1), S_OK);
  EXPECT_EQ(Signee(), "bob");
  EXPECT_EQ(manager_->AuthGroup(BstrOrNull("Everyone").Get(), nullptr, nullptr, nullptr, 1),
            ZAR_E_SIGNATURE_CANCELLED);
  EXPECT_EQ(Signee(), "(null)");
  EXPECT_TRUE(presenter_.Problems().empty());
}

// The password dialog shows the matched record's account and domain rather than the name typed.
// The group prompt lists "DOMAIN\account" only for records with both parts, so bob without a
// domain and carol without an account are left out.
TEST_F(ESigAuthTest, WindowsIdentitiesShowTheAccountsAndListOnlyCompleteOnes) {
  SignatureSettings::provider = kWindowsAccounts;
  const ComPtr<PasswordRecord> alice = PasswordRecord::Add(u"alice", u"", u"ali", u"CORP");
  const ComPtr<PasswordRecord> bob = PasswordRecord::Add(u"bob", u"", u"bob", u"");
  const ComPtr<PasswordRecord> carol = PasswordRecord::Add(u"carol", u"", u"", u"LAB");
  const ComPtr<PasswordRecord> dave = PasswordRecord::Add(u"dave", u"", u"dave2", u"LAB");
  SetMembers({alice, bob, carol, dave});
  presenter_.OnDialog(VerifyPasswordDlg::kTemplateId)
      .Inspect([](Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1089), "ali");
        EXPECT_EQ(d.GetDlgItemText(1046), "CORP");
      })
      .Cancel();
  presenter_.OnDialog(AuthPromptDlg::kTemplateId)
      .Inspect([](Dialog& d) {
        EXPECT_EQ(EntriesOf(d, 1113), (std::vector<std::string>{"CORP\\ali", "LAB\\dave2"}));
      })
      .Cancel();
  Start();
  EXPECT_EQ(manager_->VerifyUser(BstrOrNull("ALICE").Get(), VARIANT_FALSE, nullptr),
            ZAR_E_SIGNATURE_CANCELLED);
  EXPECT_EQ(manager_->AuthGroup(BstrOrNull("Everyone").Get(), nullptr, nullptr, nullptr, 0),
            ZAR_E_SIGNATURE_CANCELLED);
  EXPECT_TRUE(presenter_.Problems().empty());
}

}  // namespace
}  // namespace manager_test
