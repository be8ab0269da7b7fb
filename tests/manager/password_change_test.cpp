// The manager's password changes with and without the change-password dialog, over the
// user-list double with password records, the host's real login object, store and Windows
// account service: who acts and what the dialog then offers and asks, the boxes and their
// order, the silent form's results, and the Windows changes with the domain's minimum age.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idl/zar_password_results.h"
#include "manager/change_password_dialog.h"
#include "manager/gatrix_manager.h"
#include "manager/windows_password_change.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "resources/ids.h"
#include "tests/manager/manager_test_access.h"
#include "tests/manager/password_fixture.h"

namespace manager_test {
namespace {

// Bits of the flags argument of ChangePassword2 and ChangePasswordSilent: the named user, not the
// logged-in one, acts; the dialog offers the user and authority for change; boxes are shown.
constexpr LONG kNamedUserActs = 1;
constexpr LONG kOfferUser = 2;
constexpr LONG kShowBoxes = 4;
using ChangeDlg = ChangePasswordDlg;

// alice, who is logged in, and bob, each with an own password and a Windows account.
class PasswordChangeTest : public PasswordManagerTest {
 protected:
  void SetUp() override {
    PasswordManagerTest::SetUp();
    // Each record gets a user-list password and a Windows account in CORP; the rows and tests
    // below reset or compare against these passwords.
    alice_ = PasswordRecord::Add(u"alice", u"Secret-1", u"alice", u"CORP");
    bob_ = PasswordRecord::Add(u"bob", u"Bob-pass1", u"bob", u"CORP");
  }
  void TearDown() override {
    // The manager stops before the records go, so nothing still running can reach a released
    // record.
    Stop();
    alice_.Reset();
    bob_.Reset();
    PasswordManagerTest::TearDown();
  }

  void Start(bool windows = false) {
    // 1 makes the started manager use Windows accounts, 0 the own user list; Start must follow,
    // since the setting is read when the manager starts.
    LoginSettings::provider = windows ? 1 : 0;
    PasswordManagerTest::Start();
  }
  void MayChangeAll(bool all) {
    ASSERT_EQ(rights_->put_ChangeAllPasswords(all ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
  }

  // Runs the change with the dialog; the trailing null is the owner argument, so boxes fall back
  // to the framework's main window, as BoxesOfTheChangeAndTheirStyle checks.
  HRESULT Change2(std::u16string_view user, std::u16string_view domain, LONG flags) {
    return manager_->ChangePassword2(Text(user).Get(), Text(domain).Get(), flags, nullptr);
  }
  HRESULT Silent(std::u16string_view user, std::u16string_view old_password,
                 std::u16string_view new_password, LONG flags = 0,
                 std::u16string_view domain = u"CORP") {
    return manager_->ChangePasswordSilent(Text(user).Get(), Text(domain).Get(),
                                          Text(old_password).Get(), Text(new_password).Get(),
                                          flags);
  }
  // Asks a fresh Windows account service whether the password is valid for the user in CORP,
  // independent of the manager under test.
  HRESULT WindowsCheck(const char16_t* user, const char16_t* password) {
    ComPtr<INTAuthentication> accounts;
    EXPECT_EQ(CreateNTAuthentication(nullptr, IidOf<INTAuthentication>(),
                                     accounts.ReleaseAndGetVoidAddress()),
              S_OK);
    return accounts->ValidateUser(Text(user).Get(), Text(password).Get(), Text(u"CORP").Get());
  }
  // Only the texts of all boxes so far, in the order shown, so tests can compare the whole
  // sequence.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const ShownBox& box : presenter_.boxes()) texts.push_back(box.text);
    return texts;
  }
  static std::string String(int id) { return LoadResourceString(id); }

  ComPtr<PasswordRecord> alice_;
  ComPtr<PasswordRecord> bob_;
};

TEST_F(PasswordChangeTest, WhoActsDecidesWhatTheDialogOffersAndWhatIsAsked) {
  // alice is logged in; "same" gives her own name, otherwise bob's.
  const struct {
    // Inputs: flag bits, ChangeAllPasswords, Windows provider, and whether the target is alice
    // herself; expected: user field enabled, old-password field enabled, and whether the silent
    // form rejects a wrong old password.
    bool named_acts, offer_flag, change_all, windows, same;
    bool offer_user, ask_old, need_old;
  } cases[] = {
      // Without ChangeAllPasswords the old password is always asked and no user is offered.
      {0, 0, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 1, 0, 1, 1}, {0, 1, 0, 0, 0, 0, 1, 1},
      {0, 1, 0, 0, 1, 0, 1, 1}, {1, 0, 0, 0, 0, 0, 1, 1}, {1, 0, 0, 0, 1, 0, 1, 1},
      {1, 1, 0, 0, 0, 0, 1, 1}, {1, 1, 0, 0, 1, 0, 1, 1}, {0, 0, 0, 1, 0, 0, 1, 1},
      {0, 1, 0, 1, 1, 0, 1, 1}, {1, 1, 0, 1, 0, 0, 1, 1},
      // With it, the own list asks only for the acting user's own password.
      {0, 0, 1, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 1, 0, 1, 1}, {0, 1, 1, 0, 0, 1, 0, 0},
      {0, 1, 1, 0, 1, 1, 0, 1}, {1, 0, 1, 0, 0, 0, 1, 1}, {1, 0, 1, 0, 1, 0, 1, 1},
      {1, 1, 1, 0, 0, 1, 1, 1}, {1, 1, 1, 0, 1, 1, 1, 1},
      // Windows accounts: the old password always.
      {0, 0, 1, 1, 0, 0, 1, 1}, {0, 1, 1, 1, 0, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1, 1},
      {1, 1, 1, 1, 0, 1, 1, 1}, {1, 0, 1, 1, 1, 0, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "bit 0 " << c.named_acts << ", bit 1 " << c.offer_flag
                                    << ", all " << c.change_all << ", windows " << c.windows
                                    << ", same " << c.same);
    // Rights are set before Start and the manager is stopped at the end of each row, so every row
    // starts with its own rights and provider.
    MayChangeAll(c.change_all);
    Start(c.windows);
    const std::u16string user = c.same ? u"alice" : u"bob";
    const LONG flags = (c.named_acts ? kNamedUserActs : 0) | (c.offer_flag ? kOfferUser : 0);
    bool user_enabled = false;
    bool authority_enabled = false;
    bool old_enabled = false;
    // The scripted dialog is only inspected and cancelled, so Change2 returns S_FALSE and changes
    // nothing.
    presenter_.OnDialog(ChangeDlg::kTemplateId)
        .Inspect([&](Dialog& dialog) {
          user_enabled = dialog.IsWindowEnabled(ChangeDlg::kUserName);
          authority_enabled = dialog.IsWindowEnabled(ChangeDlg::kAuthority);
          old_enabled = dialog.IsWindowEnabled(ChangeDlg::kOldPassword);
        })
        .Cancel();
    EXPECT_EQ(Change2(user, u"CORP", flags), S_FALSE);
    EXPECT_EQ(user_enabled, c.offer_user);
    // The authority field is enabled only when the user is offered on a Windows provider.
    EXPECT_EQ(authority_enabled, c.offer_user && c.windows);
    EXPECT_EQ(old_enabled, c.ask_old);

    const HRESULT silent = Silent(user, u"wrong", u"Fresh-1", flags);
    // Where the old password is needed, the record must keep its password; otherwise the silent
    // change sets Fresh-1 without checking it.
    EXPECT_EQ(silent, c.need_old ? ZAR_E_WRONG_PASSWORD : S_OK);
    EXPECT_EQ((c.same ? alice_ : bob_)->password,
              c.need_old ? (c.same ? u"Secret-1" : u"Bob-pass1") : u"Fresh-1");
    // Put back what the row changed, and clear the count of wrong passwords.
    alice_->password = u"Secret-1";
    // Restoring the passwords alone is not enough: wrong old passwords from earlier rows would add
    // up, and the third in a row reports a lock-out instead of ZAR_E_WRONG_PASSWORD.
    bob_->password = u"Bob-pass1";
    for (const char16_t* name : {u"alice", u"bob"}) {
      manager_->VerifyUserPassword(Text(name).Get(),
                                   Text(name == std::u16string(u"alice") ? u"Secret-1"
                                                                         : u"Bob-pass1")
                                       .Get(),
                                   nullptr, 2);
    }
    Stop();
  }
  // No row may have shown a box: cancelled dialogs and silent changes show none, even on a wrong
  // password.
  EXPECT_TRUE(presenter_.boxes().empty());
  EXPECT_EQ(presenter_.Problems(), std::vector<std::string>());
  // The Windows accounts still accept their original passwords, so no row changed a Windows
  // password.
  EXPECT_EQ(WindowsCheck(u"alice", u"Win-pass1"), S_OK);
  EXPECT_EQ(WindowsCheck(u"bob", u"Win-pass2"), S_OK);
}

TEST_F(PasswordChangeTest, TheCoreChecksInOnlyWhatItCheckedOutItself) {
  Start();
  // The number of saves through the user-list double before the change, to count the saves the
  // change itself makes.
  const size_t saves_at_start = UserLookupListDouble::calls.size();
  ASSERT_NE(CheckOutState(), kCheckOutByCurrentUser);
  EXPECT_EQ(Silent(u"alice", u"Secret-1", u"Fresh-1"), S_OK);
  EXPECT_EQ(alice_->password, u"Fresh-1");
  EXPECT_NE(CheckOutState(), kCheckOutByCurrentUser) << "checked in again";
  // The change saved the list once.
  EXPECT_EQ(UserLookupListDouble::calls.size(), saves_at_start + 1);
  // The check-out and the check-in are both audited, in that order.
  EXPECT_EQ(NewAudits(), (std::vector<std::string>{"The access-control data was checked out.",
                                                   "The access-control data was checked in."}));

  // When the data set is already checked out by this user, the change saves into that check-out
  // and leaves it in place.
  ASSERT_EQ(manager_->CheckOut(), S_OK);
  EXPECT_EQ(Silent(u"alice", u"Fresh-1", u"Fresh-2"), S_OK);
  EXPECT_EQ(CheckOutState(), kCheckOutByCurrentUser) << "it was checked out before";
  EXPECT_EQ(UserLookupListDouble::calls.size(), saves_at_start + 2);
  ASSERT_EQ(manager_->UndoCheckOut(), S_OK);

  // Another user takes the data set between the start and the change.
  ComPtr<GdxLocal> other = OtherProcess(home_, "carol");
  // Another process takes the check-out after the manager started, so the change must refuse and
  // leave alice's password alone.
  ASSERT_EQ(TakeDataSetCheckOut(other.Get()), S_OK);
  EXPECT_EQ(Silent(u"alice", u"Fresh-2", u"Fresh-3"), ZAR_E_DATA_SET_NOT_CHECKED_OUT);
  EXPECT_EQ(alice_->password, u"Fresh-2");
  ASSERT_EQ(GiveDataSetBack(other.Get()), S_OK);
}

TEST_F(PasswordChangeTest, ADataSetHeldElsewhereRefusesBeforeAnythingIsAsked) {
  // Start creates the data set; after Stop, carol takes it before the manager starts again.
  Start();  // makes the data set
  Stop();
  ComPtr<GdxLocal> other = OtherProcess(home_, "carol");
  ASSERT_EQ(TakeDataSetCheckOut(other.Get()), S_OK);
  Start();
  EXPECT_EQ(Change2(u"alice", u"", kShowBoxes), ZAR_E_DATA_SET_NOT_CHECKED_OUT);
  EXPECT_EQ(Silent(u"alice", u"Secret-1", u"Fresh-1"), ZAR_E_DATA_SET_NOT_CHECKED_OUT);
  // Only the dialog form shows the check-out box; the silent form returns the same result without
  // one, and no dialog opened.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{String(IDS_PASSWORD_CHANGE_CHECKED_OUT)});
  EXPECT_TRUE(presenter_.dialogs().empty());
  ASSERT_EQ(GiveDataSetBack(other.Get()), S_OK);
}

TEST_F(PasswordChangeTest, BoxesOfTheChangeAndTheirStyle) {
  Start();
  HWND main_window = nullptr;
  // The main window every box below must be owned by.
  framework_->main_window()->GetHwnd(&main_window);
  // An unknown acting user, and one without a permission set.
  EXPECT_EQ(Change2(u"nobody", u"", kNamedUserActs | kShowBoxes), ZAR_E_UNKNOWN_USER);
  // The own list lets the record judge the right: the dialog still comes.
  GroupListDouble::answers.perms.Reset();
  presenter_.OnDialog(ChangeDlg::kTemplateId).Cancel();
  // With no permission set the call still puts up the second box, about alice, before the dialog
  // comes.
  EXPECT_EQ(Change2(u"alice", u"", kShowBoxes), S_FALSE);
  // The permission set is put back for the rest of the test.
  GroupListDouble::answers.perms = static_cast<IZARACPermsLMManager*>(rights_.Get());
  // The record refuses: the code in a box, then the change's own failure.
  bob_->set_result = E_ACCESSDENIED;
  MayChangeAll(true);
  presenter_.OnDialog(ChangeDlg::kTemplateId)
      .Type(ChangeDlg::kNewPassword, "Fresh-1")
      .Type(ChangeDlg::kConfirmation, "Fresh-1")
      .OK();
  // With boxes the record's code goes into a box and the change returns its own failure code.
  EXPECT_EQ(Change2(u"bob", u"", kShowBoxes), ZAR_E_PASSWORD_CHANGE_FAILED);
  presenter_.OnDialog(ChangeDlg::kTemplateId)
      .Type(ChangeDlg::kNewPassword, "Fresh-1")
      .Type(ChangeDlg::kConfirmation, "Fresh-1")
      .OK();
  // Without boxes no box is shown; the record's E_ACCESSDENIED itself is returned.
  EXPECT_EQ(Change2(u"bob", u"", 0), E_ACCESSDENIED) << "without boxes the core's failure";
  bob_->set_result = S_OK;
  presenter_.OnDialog(ChangeDlg::kTemplateId)
      .Type(ChangeDlg::kNewPassword, "Fresh-1")
      .Type(ChangeDlg::kConfirmation, "Fresh-1")
      .OK();
  EXPECT_EQ(Change2(u"bob", u"", kShowBoxes), S_OK);
  EXPECT_EQ(bob_->password, u"Fresh-1");
  // Each set records the new password and whether showing was allowed; with kShowBoxes that is
  // true.
  EXPECT_EQ(bob_->sets.back(), std::make_pair(std::u16string(u"Fresh-1"), true));

  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "User nobody is not known on server SRV.",
                            "User alice is not known on server SRV.",
                            "The password could not be changed (error 0x80070005).",
                            String(IDS_PASSWORD_CHANGE_DONE),
                        }));
  for (const ShownBox& box : presenter_.boxes()) {
    // Every box is owned by the main window and system-modal; only the success box has the
    // new-password caption and no warning icon.
    EXPECT_EQ(box.owner, main_window);
    const bool done = box.text == String(IDS_PASSWORD_CHANGE_DONE);
    EXPECT_EQ(box.caption, String(done ? IDS_NEW_PASSWORD_CAPTION : IDS_PASSWORD_CAPTION));
    EXPECT_EQ(box.type, done ? MB_SYSTEMMODAL : MB_SYSTEMMODAL | MB_ICONWARNING) << box.text;
  }
  EXPECT_EQ(presenter_.Problems(), std::vector<std::string>());
}

TEST_F(PasswordChangeTest, StandAloneTheDialogStillComesButNoBox) {
  // The manager is set up directly over a login, not through the fixture's Start, so it has no
  // framework to show boxes with.
  login_ = MakeLogin(kGdxLoggedInOnline, "alice");
  ASSERT_EQ(ZARGatrix::CreateObject(&manager_), S_OK);
  ASSERT_EQ(manager_->Initialize(static_cast<IGdxConnect*>(login_.Get())), S_OK);
  // The unknown user is still reported in the result, though the box list below has no box for it.
  EXPECT_EQ(Change2(u"nobody", u"", kNamedUserActs | kShowBoxes), ZAR_E_UNKNOWN_USER);
  presenter_.OnDialog(ChangeDlg::kTemplateId)
      .Type(ChangeDlg::kOldPassword, "Secret-1")
      .Type(ChangeDlg::kNewPassword, "Fresh-1")
      .Type(ChangeDlg::kConfirmation, "Fresh-2")
      .OK()
      .Type(ChangeDlg::kConfirmation, "Fresh-1")
      .OK();
  EXPECT_EQ(Change2(u"alice", u"", kShowBoxes), S_OK);
  EXPECT_EQ(alice_->password, u"Fresh-1");
  // The record is told not to show anything.
  EXPECT_EQ(alice_->sets.back().second, false) << "the record shows nothing either";
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{String(IDS_PASSWORD_CHANGE_MISMATCH)})
      << "the dialog's own warning only";
  EXPECT_EQ(presenter_.Problems(), std::vector<std::string>());
}

TEST_F(PasswordChangeTest, AWindowsUserWithoutTheRightSeesNoDialog) {
  Start(true);
  ASSERT_EQ(rights_->put_ChangePassword(VARIANT_FALSE), S_OK);
  // Without the ChangePassword right the call refuses before any dialog, with or without boxes;
  // only the first call shows the no-right box.
  EXPECT_EQ(Change2(u"alice", u"CORP", kShowBoxes), ZAR_E_NO_PASSWORD_RIGHT);
  EXPECT_EQ(Change2(u"alice", u"CORP", 0), ZAR_E_NO_PASSWORD_RIGHT);
  // An empty domain finds no Windows account for alice, and the box about the missing account is
  // shown.
  EXPECT_EQ(Change2(u"alice", u"", kShowBoxes), ZAR_E_UNKNOWN_USER) << "no domain";
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{String(IDS_PASSWORD_CHANGE_NO_RIGHT),
                                                  String(IDS_PASSWORD_CHANGE_NO_ACCOUNT)}));
  EXPECT_TRUE(presenter_.dialogs().empty());
}

TEST_F(PasswordChangeTest, TheSilentFormShowsNothingAndSaysWhyInItsResult) {
  Start();
  // 128 characters, one more than the policy allows.
  const std::u16string too_long(128, u'x');
  const struct {
    const char* step;
    const char16_t* user;
    std::u16string old_password;
    std::u16string new_password;
    LONG flags;
    HRESULT result;
  } steps[] = {
      {"policy before the old password", u"alice", u"wrong", too_long, 0,
       ZAR_E_PASSWORD_CHANGE_FAILED},
      {"a character outside the set", u"alice", u"Secret-1", u"has blank", 0,
       ZAR_E_PASSWORD_CHANGE_FAILED},
      {"a wrong old password", u"alice", u"secret-1", u"Fresh-1", 0, ZAR_E_WRONG_PASSWORD},
      {"an unknown named user", u"nobody", u"x", u"Fresh-1", kNamedUserActs, ZAR_E_UNKNOWN_USER},
      {"the bit that shows boxes does not", u"alice", u"Secret-1", too_long, kShowBoxes,
       ZAR_E_PASSWORD_CHANGE_FAILED},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    EXPECT_EQ(Silent(s.user, s.old_password, s.new_password, s.flags), s.result);
  }
  // Only "secret-1", which differs in case, counted as a wrong old password: one failure.
  EXPECT_EQ(ZARGatrixTestAccess::FailedPasswords(manager_.Get(), u"alice"), 1)
      << "only the old password that was looked at counts";
  ASSERT_EQ(rights_->put_ChangePassword(VARIANT_FALSE), S_OK);
  // Silent refusals for a missing right and a missing permission set; neither changed or even
  // tried to set alice's password.
  EXPECT_EQ(Silent(u"alice", u"Secret-1", u"Fresh-1"), ZAR_E_NO_PASSWORD_RIGHT);
  GroupListDouble::answers.perms.Reset();
  EXPECT_EQ(Silent(u"alice", u"Secret-1", u"Fresh-1"), ZAR_E_UNKNOWN_USER);
  EXPECT_EQ(alice_->password, u"Secret-1");
  EXPECT_TRUE(alice_->sets.empty());
  EXPECT_TRUE(presenter_.boxes().empty());
}

TEST_F(PasswordChangeTest, TheThirdWrongOldPasswordIsTheLockOutReport) {
  Start();
  // The first two wrong old passwords return ZAR_E_WRONG_PASSWORD and are not audited.
  EXPECT_EQ(Silent(u"alice", u"one", u"Fresh-1"), ZAR_E_WRONG_PASSWORD);
  EXPECT_EQ(Silent(u"alice", u"two", u"Fresh-1"), ZAR_E_WRONG_PASSWORD);
  EXPECT_TRUE(NewAudits().empty());
  // The third wrong one in a row returns ZAR_E_LOCKED_OUT and writes the lock-out audit.
  EXPECT_EQ(Silent(u"alice", u"Secret-1x", u"Fresh-1"), ZAR_E_LOCKED_OUT);
  EXPECT_EQ(NewAudits(), std::vector<std::string>{
                             "User \"alice\" gave a wrong password three or more times in a row."});
  // The correct old password still succeeds after the lock-out report and brings the count back to
  // 0.
  EXPECT_EQ(Silent(u"alice", u"Secret-1", u"Fresh-1"), S_OK) << "the right one still counts";
  EXPECT_EQ(ZARGatrixTestAccess::FailedPasswords(manager_.Get(), u"alice"), 0);
}

TEST_F(PasswordChangeTest, WhoMayChangeEveryPasswordNeedsNoOldOneForAnother) {
  MayChangeAll(true);
  Start();
  // "BOB" finds bob's record, so names match without regard to case; another user's password needs
  // no old one.
  EXPECT_EQ(Silent(u"BOB", u"", u"Fresh-1"), S_OK);
  EXPECT_EQ(bob_->password, u"Fresh-1");
  EXPECT_EQ(alice_->password, u"Secret-1");
  // The acting user changing her own password must give the old one; the empty one is wrong.
  EXPECT_EQ(Silent(u"alice", u"", u"Fresh-2"), ZAR_E_WRONG_PASSWORD) << "his own needs it";
  // With kNamedUserActs bob acts, so bob's password is his own and the old one is needed.
  EXPECT_EQ(Silent(u"bob", u"", u"Fresh-3", kNamedUserActs), ZAR_E_WRONG_PASSWORD)
      << "bob acting for himself";
  EXPECT_EQ(Silent(u"carol", u"", u"Fresh-4"), ZAR_E_UNKNOWN_USER) << "the core finds nobody";
  EXPECT_EQ(bob_->password, u"Fresh-1");
}

TEST_F(PasswordChangeTest, TheDialogChecksUserOldPasswordMatchThenPolicy) {
  MayChangeAll(true);
  Start();
  std::vector<UINT> focus;
  auto note_focus = [&](Dialog& dialog) { focus.push_back(dialog.GetFocusId()); };
  presenter_.OnDialog(ChangeDlg::kTemplateId)
      .Inspect([&](Dialog& dialog) {
        // The dialog opens on the logged-in user and the server; the disabled authority list holds
        // one entry.
        EXPECT_EQ(dialog.GetDlgItemText(ChangeDlg::kUserName), "alice");
        EXPECT_EQ(dialog.GetDlgItemText(ChangeDlg::kServer), "SRV");
        EXPECT_FALSE(dialog.IsWindowEnabled(ChangeDlg::kAuthority));
        EXPECT_EQ(dialog.GetCount(ChangeDlg::kAuthority), 1);
      })
      .Type(ChangeDlg::kUserName, "nobody")
      .Type(ChangeDlg::kOldPassword, "Bob-pass1")
      .Type(ChangeDlg::kNewPassword, "has blank")
      .Type(ChangeDlg::kConfirmation, "has blanks")
      .OK()
      .Inspect(note_focus)
      .Type(ChangeDlg::kUserName, "bob")
      .Type(ChangeDlg::kOldPassword, "bob-pass1")
      .OK()
      .Inspect(note_focus)
      .Type(ChangeDlg::kOldPassword, "Bob-pass1")
      .OK()
      .Inspect(note_focus)
      .Type(ChangeDlg::kConfirmation, "has blank")
      .OK()
      .Type(ChangeDlg::kNewPassword, "Fresh-1")
      .Type(ChangeDlg::kConfirmation, "Fresh-1")
      .OK();
  EXPECT_EQ(Change2(u"alice", u"", kNamedUserActs | kOfferUser | kShowBoxes), S_OK);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "User nobody is not known on server SRV.",
                            String(IDS_PASSWORD_CHANGE_OLD_WRONG),
                            String(IDS_PASSWORD_CHANGE_MISMATCH),
                            String(IDS_PASSWORD_CHARACTERS),
                            String(IDS_PASSWORD_CHANGE_DONE),
                        }));
  EXPECT_EQ(focus, (std::vector<UINT>{ChangeDlg::kUserName, ChangeDlg::kOldPassword,
                                      ChangeDlg::kNewPassword}));
  EXPECT_EQ(bob_->password, u"Fresh-1");
  EXPECT_EQ(alice_->password, u"Secret-1");
  // The wrong old password on the way does not remain counted once the change succeeded.
  EXPECT_EQ(ZARGatrixTestAccess::FailedPasswords(manager_.Get(), u"bob"), 0);
  EXPECT_EQ(presenter_.Problems(), std::vector<std::string>());
}

TEST_F(PasswordChangeTest, TheDialogTellsTheLockOutAndStaysOpen) {
  Start();
  // Without ChangeAllPasswords alice must give her old password; three wrong ones in a row end in
  // the lock-out box.
  presenter_.OnDialog(ChangeDlg::kTemplateId)
      .Type(ChangeDlg::kNewPassword, "Fresh-1")
      .Type(ChangeDlg::kConfirmation, "Fresh-1")
      .Type(ChangeDlg::kOldPassword, "one")
      .OK()
      .Type(ChangeDlg::kOldPassword, "two")
      .OK()
      .Type(ChangeDlg::kOldPassword, "three")
      .OK()
      .Cancel();
  // The dialog stays open after the lock-out and is cancelled, so the call returns S_FALSE.
  EXPECT_EQ(Change2(u"alice", u"", kShowBoxes), S_FALSE);
  const std::string wrong = String(IDS_PASSWORD_CHANGE_OLD_WRONG);
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{
                wrong, wrong, "User alice gave a wrong password three times in a row and is locked out."}));
  EXPECT_EQ(presenter_.boxes().back().caption, String(IDS_PASSWORD_CAPTION));
  EXPECT_EQ(presenter_.boxes().back().type, MB_SYSTEMMODAL | MB_ICONWARNING);
  // One audit, the lock-out, for the three tries.
  EXPECT_EQ(NewAudits().size(), 1u);
  EXPECT_EQ(presenter_.Problems(), std::vector<std::string>());
}

TEST_F(PasswordChangeTest, WithoutTheOldPasswordTheDialogNeverLooksAtIt) {
  MayChangeAll(true);
  Start();
  presenter_.OnDialog(ChangeDlg::kTemplateId)
      .Inspect([](Dialog& dialog) {
        // With ChangeAllPasswords and bob as target, both the old password and the user are
        // disabled.
        EXPECT_FALSE(dialog.IsWindowEnabled(ChangeDlg::kOldPassword));
        EXPECT_FALSE(dialog.IsWindowEnabled(ChangeDlg::kUserName));
        for (UINT id :
             {ChangeDlg::kOldPassword, ChangeDlg::kNewPassword, ChangeDlg::kConfirmation}) {
          EXPECT_EQ(dialog.GetControl(id)->kind, ControlKind::kPasswordEdit);
          EXPECT_EQ(dialog.GetControl(id)->limit, ChangeDlg::kPasswordLimit);
        }
      })
      .Type(ChangeDlg::kOldPassword, "whatever")
      .Type(ChangeDlg::kNewPassword, "Fresh-1")
      .Type(ChangeDlg::kConfirmation, "Fresh-1")
      .OK();
  // Flags 0: no box, not even the success one.
  EXPECT_EQ(Change2(u"bob", u"", 0), S_OK);
  EXPECT_EQ(bob_->password, u"Fresh-1");
  EXPECT_TRUE(presenter_.boxes().empty());
  EXPECT_EQ(ZARGatrixTestAccess::FailedPasswords(manager_.Get(), u"bob"), 0);
  ASSERT_EQ(presenter_.dialogs().size(), 1u);
  // The first recorded dialog event is the typing refused by the disabled password control.
  EXPECT_EQ(presenter_.dialogs()[0].events[0], "type 1127 (password): disabled");
}

TEST_F(PasswordChangeTest, AWindowsPasswordChangedTooRecentlyEndsTheDialogWithCancel) {
  // 2 * 86400 + 1800 seconds is 48.5 hours, which the box below states as 48 hours.
  ASSERT_EQ(SetDomainMinimumPasswordAge(accounts_.accounts_path, "CORP", 2 * 86400 + 1800), S_OK);
  Start(true);
  presenter_.OnDialog(ChangeDlg::kTemplateId)
      .Inspect([](Dialog& dialog) {
        EXPECT_TRUE(dialog.IsWindowEnabled(ChangeDlg::kOldPassword));
        EXPECT_EQ(dialog.GetDlgItemText(ChangeDlg::kAuthority), "CORP");
      })
      .Type(ChangeDlg::kOldPassword, "Win-pass1")
      .Type(ChangeDlg::kNewPassword, "Win-new1")
      .Type(ChangeDlg::kConfirmation, "Win-new1")
      .OK();
  EXPECT_EQ(Change2(u"alice", u"CORP", kShowBoxes), S_FALSE);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"The password was changed too recently. It may "
                                                 "be changed again 48 hours after its last change."});
  // The too-recent change closes the dialog with IDCANCEL, so Change2 returns S_FALSE and the old
  // Windows password still holds.
  EXPECT_EQ(presenter_.dialogs().back().end_code, IDCANCEL);
  EXPECT_EQ(WindowsCheck(u"alice", u"Win-pass1"), S_OK);
  // The silent form refuses the same change with the general failure code.
  EXPECT_EQ(Silent(u"alice", u"Win-pass1", u"Win-new1"), ZAR_E_PASSWORD_CHANGE_FAILED);

  // No minimum age is no rule, even within the second of the last change.
  ASSERT_EQ(SetDomainMinimumPasswordAge(accounts_.accounts_path, "CORP", 0), S_OK);
  presenter_.OnDialog(ChangeDlg::kTemplateId)
      .Type(ChangeDlg::kOldPassword, "Win-pass")
      .OK()
      .Type(ChangeDlg::kOldPassword, "Win-pass1")
      .Type(ChangeDlg::kNewPassword, "Win-new1")
      .Type(ChangeDlg::kConfirmation, "Win-new1")
      .OK();
  EXPECT_EQ(Change2(u"alice", u"CORP", kShowBoxes), S_OK);
  EXPECT_EQ(WindowsCheck(u"alice", u"Win-new1"), S_OK);
  EXPECT_EQ(Silent(u"alice", u"Win-new1", u"Win-new2"), S_OK);
  // After Win-new1 became Win-new2, Win-new1 is a wrong old password.
  EXPECT_EQ(Silent(u"alice", u"Win-new1", u"Win-new3"), ZAR_E_WRONG_PASSWORD);
  EXPECT_EQ(WindowsCheck(u"alice", u"Win-new2"), S_OK);
  // The too-recent box, the wrong old password and the success box, in that order.
  EXPECT_EQ(BoxTexts().size(), 3u);
  EXPECT_EQ(BoxTexts()[1], String(IDS_PASSWORD_CHANGE_OLD_WRONG));
  EXPECT_EQ(BoxTexts()[2], String(IDS_PASSWORD_CHANGE_DONE));
  EXPECT_EQ(presenter_.Problems(), std::vector<std::string>());
}

// A Windows account service whose every password change fails with the text and number given;
// the domain has no minimum age, so the change is always tried.
class RefusingPasswordService
    : public ComObject<RefusingPasswordService, INTAuthentication2,
                       Also<INTAuthentication2, INTAuthentication>> {
 public:
  std::u16string error_text;
  LONG error_value = 0;

  HRESULT GetLocalName(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetDomainInfo(BSTR*, BSTR*) override { return E_NOTIMPL; }
  HRESULT EnumAccounts(BSTR, LONG*, LONG*, VARIANT*) override { return E_NOTIMPL; }
  HRESULT CheckAccount(BSTR, BSTR) override { return E_NOTIMPL; }
  HRESULT ValidateUser(BSTR, BSTR, BSTR) override { return S_OK; }
  HRESULT GetLastError(BSTR* text) override {
    *text = nullptr;
    return S_OK;
  }
  // The text is handed back only when one was set, else null, so both the text and the number-only
  // forms can be produced.
  HRESULT ChangePassword(BSTR, BSTR, BSTR, BSTR, BSTR* text, LONG* value) override {
    *text = error_text.empty() ? nullptr : Bstr(error_text).Detach();
    *value = error_value;
    return E_FAIL;
  }
  HRESULT GetDomainPasswordPolicy(BSTR, LONG* min_length, LONG* max_age, LONG* min_age,
                                  LONG* history) override {
    *min_length = *max_age = *min_age = *history = 0;
    return S_OK;
  }
  HRESULT GetAccountPasswordInfo(BSTR, BSTR, LONG* never_expires, DATE* last_changed,
                                 LONG* age) override {
    *never_expires = 0;
    *last_changed = 0;
    *age = 86400;
    return S_OK;
  }
};

TEST_F(PasswordChangeTest, AFailedWindowsChangeShowsTheServicesTextOrElseItsNumber) {
  Start(true);
  const struct {
    std::u16string text;
    LONG value;
    bool show;
    std::vector<std::string> boxes;
  } cases[] = {
      {u"The password repeats an old one.", 2245, true,
       {"The Windows password could not be changed: The password repeats an old one."}},
      {u"", 2245, true, {"The Windows password could not be changed (error 2245)."}},
      {u"The password repeats an old one.", 2245, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text) + (c.show ? " shown" : " silent"));
    const std::vector<std::string> before = BoxTexts();
    ComPtr<RefusingPasswordService> service;
    ASSERT_EQ(RefusingPasswordService::CreateObject(&service), S_OK);
    service->error_text = c.text;
    service->error_value = c.value;
    // Starts true so the test sees the function set it to false when the failure is not about age.
    bool too_soon = true;
    EXPECT_FALSE(ChangeWindowsPassword(Text(u"CORP").Get(), Text(u"alice").Get(),
                                       Text(u"Win-pass1").Get(), Text(u"Win-new1").Get(), c.show,
                                       nullptr, static_cast<IZARGatrix6*>(manager_.Get()),
                                       static_cast<INTAuthentication2*>(service.Get()),
                                       &too_soon));
    EXPECT_FALSE(too_soon);
    const std::vector<std::string> after = BoxTexts();
    // Only the boxes added by this case are compared; showing false must add none.
    EXPECT_EQ(std::vector<std::string>(after.begin() + static_cast<ptrdiff_t>(before.size()),
                                       after.end()),
              c.boxes);
  }
}

TEST_F(PasswordChangeTest, AnAuthorityEqualToTheDomainIsChosenBeforeOneBeginningWithIt) {
  // The account service gets a default domain and a local name besides CORP.
  accounts_.default_domain = "PCDOMAIN";
  accounts_.local_name = "PC";
  SetAccountServiceConfig(accounts_);
  // alice also has a Windows account in PCDOMAIN; the first OK below still reports her unknown
  // there.
  ASSERT_EQ(AddAccount(accounts_.accounts_path, "PCDOMAIN", "alice", u"Dom-pass1",
                       kFastIterations, kAccountsNow),
            S_OK);
  MayChangeAll(true);
  Start(true);
  const struct {
    const char16_t* domain;
    const char* selected;
  } cases[] = {{u"PC", "PC"}, {u"pc", "PC"}, {u"pcd", "PCDOMAIN"}, {u"CORP", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8FromBstr(Text(c.domain).Get()));
    std::string selected = "?";
    std::vector<std::string> entries;
    presenter_.OnDialog(ChangeDlg::kTemplateId)
        .Inspect([&](Dialog& dialog) {
          selected = dialog.GetDlgItemText(ChangeDlg::kAuthority);
          for (int i = 0; i < dialog.GetCount(ChangeDlg::kAuthority); ++i) {
            entries.push_back(dialog.GetItemText(ChangeDlg::kAuthority, i));
          }
        })
        .Cancel();
    EXPECT_EQ(Change2(u"alice", c.domain, kOfferUser), S_FALSE);
    EXPECT_EQ(selected, c.selected);
    // The list holds the same two authorities, PCDOMAIN first, for every domain.
    EXPECT_EQ(entries, (std::vector<std::string>{"PCDOMAIN", "PC"}));
  }
  // A user chosen in the dialog must be mapped in the chosen authority.
  presenter_.OnDialog(ChangeDlg::kTemplateId)
      .SelectText(ChangeDlg::kAuthority, "PCDOMAIN")
      .OK()
      .SelectText(ChangeDlg::kAuthority, "PC")
      .Type(ChangeDlg::kUserName, "bob")
      .OK()
      .Cancel();
  EXPECT_EQ(Change2(u"alice", u"PC", kOfferUser), S_FALSE);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"User alice is not known on server SRV.",
                                                  "User bob is not known on server SRV."}));
  EXPECT_EQ(presenter_.Problems(), std::vector<std::string>());
}

}  // namespace
}  // namespace manager_test
