// The manager's password operations over the user-list double with password records, the host's
// real login object, store and Windows account service: the count of wrong passwords and its
// lock-out report, the provider test, the expiry and disconnection dates against the clock, the
// expired-password dialog, the Windows and server password checks, and the internal change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idl/zar_password_results.h"
#include "manager/gatrix_manager.h"
#include "manager/new_password_dialog.h"
#include "platform/automation/utf.h"
#include "platform/system/clock.h"
#include "platform/system/os_version.h"
#include "tests/manager/manager_test_access.h"
#include "tests/manager/password_fixture.h"

namespace manager_test {
namespace {

// 46000.75 is 18:00 of day 46000, which makes the date cases below easy to trace.
constexpr DATE kNow = kPasswordTestNow;

class PasswordsTest : public PasswordManagerTest {
 protected:
  // Defaults to no authority and location 0, the plain own-password check.
  HRESULT Verify(std::u16string_view user, std::u16string_view password,
                 std::u16string_view authority = u"", LONG location = 0) {
    return manager_->VerifyUserPassword(Text(user).Get(), Text(password).Get(),
                                        Text(authority).Get(), location);
  }
};

// One count is kept per name, ignoring case. ALICE, alice and Alice all add to it, and a right
// password resets it to 0.
TEST_F(PasswordsTest, WrongPasswordsCountPerNameUpToTheLockOutReport) {
  ComPtr<PasswordRecord> alice = PasswordRecord::Add(u"alice", u"Secret-1", u"alice", u"CORP");
  Start();
  // The length 7 keeps the zero unit and the x; a name cut at the zero would read "alice".
  const std::u16string zero_unit(u"alice\0x", 7);
  const std::string locked = "User \"Alice\" gave a wrong password three or more times in a row.";
  const struct {
    const char* step;
    std::u16string user;
    std::u16string password;
    std::u16string authority;
    HRESULT result;
    int count_after;  // of "alice"
    // The lock-out audit quotes the name as given in that step, so the third and later steps show
    // "Alice" or "alice". The Windows audits show authority and name as typed.
    const char* audit;  // posted by this step; null: none
  } steps[] = {
      {"first wrong", u"ALICE", u"secret-1", u"", ZAR_E_WRONG_PASSWORD, 1, nullptr},
      {"second wrong", u"alice", u"x", u"", ZAR_E_WRONG_PASSWORD, 2, nullptr},
      {"third wrong", u"Alice", u"", u"", ZAR_E_LOCKED_OUT, 3, locked.c_str()},
      {"fourth wrong", u"Alice", u"Secret-", u"", ZAR_E_LOCKED_OUT, 4, locked.c_str()},
      {"right", u"aLiCe", u"Secret-1", u"", S_OK, 0, nullptr},
      {"wrong again", u"alice", u"Secret-11", u"", ZAR_E_WRONG_PASSWORD, 1, nullptr},
      {"an unknown name", u"alicia", u"Secret-1", u"", ZAR_E_UNKNOWN_USER, 1, nullptr},
      {"a zero unit", zero_unit, u"Secret-1", u"", ZAR_E_UNKNOWN_USER, 1, nullptr},
      {"wrong Windows", u"ALICE", u"Secret-1", u"CORP", ZAR_E_WRONG_PASSWORD, 2,
       "A wrong Windows password was given for CORP\\ALICE."},
      {"wrong Windows, third", u"alice", u"win-pass1", u"corp", ZAR_E_WRONG_PASSWORD, 3,
       "A wrong Windows password was given for corp\\alice."},
      {"continued without", u"alice", u"nope", u"", ZAR_E_LOCKED_OUT, 4,
       "User \"alice\" gave a wrong password three or more times in a row."},
      {"a Windows account nobody maps", u"bob", u"Win-pass2", u"CORP", ZAR_E_ACCOUNT_NOT_MAPPED,
       4, nullptr},
      {"right Windows clears the mapped user", u"ALICE", u"Win-pass1", u"Corp", S_OK, 0, nullptr},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    // Taken before the step, so only what this step posts is compared.
    const size_t audits = NewAudits().size();
    EXPECT_EQ(Verify(s.user, s.password, s.authority), s.result);
    // Queried as "ALICE" to show that every case variant in the steps lands on the same count.
    EXPECT_EQ(ZARGatrixTestAccess::FailedPasswords(manager_.Get(), u"ALICE"), s.count_after);
    const std::vector<std::string> posted = NewAudits();
    // At most one audit per step. The fourth wrong password audits again, and a right password or
    // unknown name audits nothing.
    ASSERT_EQ(posted.size(), audits + (s.audit != nullptr ? 1 : 0));
    if (s.audit != nullptr) {
      EXPECT_EQ(posted.back(), s.audit);
    }
  }
  // Unknown names, the zero-unit name and the unmapped Windows account bob never get a count of
  // their own.
  EXPECT_EQ(ZARGatrixTestAccess::FailedPasswords(manager_.Get(), zero_unit), 0);
  EXPECT_EQ(ZARGatrixTestAccess::FailedPasswords(manager_.Get(), u"alicia"), 0);
  EXPECT_EQ(ZARGatrixTestAccess::FailedPasswords(manager_.Get(), u"bob"), 0);

  // A wrong old password of a change counts as any other; a shut-down keeps the count.
  EXPECT_EQ(Verify(u"alice", u"one"), ZAR_E_WRONG_PASSWORD);
  // The count was 0 after the last step. The wrong Verify makes it 1 and this wrong old password
  // makes it 2, the value read after the shut-down.
  EXPECT_EQ(manager_->ChangePassword(Text(u"Alice").Get(), Text(u"two").Get(),
                                     Text(u"New-pass1").Get()),
            ZAR_E_OLD_PASSWORD);
  EXPECT_EQ(manager_->Shutdown(), S_OK);
  EXPECT_EQ(ZARGatrixTestAccess::FailedPasswords(manager_.Get(), u"alice"), 2);
  // The refused change left the record's password untouched.
  EXPECT_EQ(alice->password, u"Secret-1");
}

// With the Windows provider, locations 0 and 1 refuse alice as unknown even with her right
// password, while _Administrator passes in any case. Location 2 accepts her, and -1 reports a
// wrong password. An empty name gives E_FAIL under the own provider but unknown user under
// Windows.
TEST_F(PasswordsTest, AWindowsProviderRefusesEveryoneButTheSpecialAdministratorWithoutAuthority) {
  PasswordRecord::Add(u"alice", u"Secret-1");
  PasswordRecord::Add(u"_Administrator", u"Admin-1");
  const struct {
    LONG location;
    bool windows;
    const char16_t* user;
    const char16_t* password;
    HRESULT result;
  } cases[] = {
      {0, false, u"alice", u"Secret-1", S_OK},
      {0, true, u"alice", u"Secret-1", ZAR_E_UNKNOWN_USER},
      {0, true, u"alice", u"wrong", ZAR_E_UNKNOWN_USER},
      {0, true, u"_ADMINISTRATOR", u"Admin-1", S_OK},
      {1, false, u"alice", u"Secret-1", S_OK},
      {1, true, u"alice", u"Secret-1", ZAR_E_UNKNOWN_USER},
      {1, true, u"_administrator", u"Admin-1", S_OK},
      {2, true, u"alice", u"Secret-1", S_OK},
      {-1, true, u"alice", u"wrong", ZAR_E_WRONG_PASSWORD},
      {0, false, u"", u"Secret-1", E_FAIL},
      {0, true, u"", u"Secret-1", ZAR_E_UNKNOWN_USER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.location << (c.windows ? " windows " : " own ")
                                    << Utf8FromBstr(Text(c.user).Get()));
    // Set before Start, and each case starts and stops its own manager, so neither the provider
    // nor a wrong-password count carries over between cases.
    LoginSettings::provider = c.windows ? 1 : 0;
    Start();
    // Location 1 asks the host's login, which the settings' check-in would otherwise set.
    login_->local->SetLoginOptions(Text(c.windows ? u"NTLM" : u"").Get(), 0, 0);
    EXPECT_EQ(Verify(c.user, c.password, u"", c.location), c.result);
    Stop();
  }
}

TEST_F(PasswordsTest, WithoutSettingsTheProviderTestFails) {
  PasswordRecord::Add(u"alice", u"Secret-1");
  // Logged out, the settings cannot be read, so the provider test behind location 0 fails with
  // E_FAIL.
  Start(kGdxLoggedOut);
  EXPECT_EQ(Verify(u"alice", u"Secret-1"), E_FAIL);
  EXPECT_EQ(Verify(u"alice", u"Secret-1", u"", 2), ZAR_E_UNKNOWN_USER) << "an inactive list";
  LONG value = 7;
  EXPECT_EQ(manager_->GetAutoLogin(&value), E_FAIL);
  EXPECT_EQ(manager_->GetClearPrevious(&value), E_FAIL);
  // Both failing getters leave the caller's value as it was.
  EXPECT_EQ(value, 7);
}

// Names compare without case and passwords exactly, a trailing blank included. Two rounds give
// eight mismatches, yet the count stays 0. The Verify after it returns a wrong password rather
// than a lock-out.
TEST_F(PasswordsTest, IsUserValidComparesWithoutCounting) {
  PasswordRecord::Add(u"Alice", u"Secret-1");
  Start();
  const struct {
    const char16_t* user;
    const char16_t* password;  // null: a null BSTR
    HRESULT result;
  } cases[] = {
      {u"alice", u"Secret-1", S_OK},  {u"ALICE", u"Secret-1", S_OK},
      {u"alice", u"SECRET-1", S_FALSE}, {u"alice", u"Secret-1 ", S_FALSE},
      {u"alice", nullptr, S_FALSE},   {u"bob", u"Secret-1", S_FALSE},
  };
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      SCOPED_TRACE(Utf8FromBstr(Text(c.user).Get()));
      // A null BSTR is tested apart from an empty one. Against "Secret-1" both are mismatches.
      const Bstr password = c.password != nullptr ? Text(c.password) : Bstr();
      EXPECT_EQ(manager_->IsUserValid(Text(c.user).Get(), password.Get()), c.result);
    }
  }
  EXPECT_EQ(ZARGatrixTestAccess::FailedPasswords(manager_.Get(), u"alice"), 0);
  EXPECT_EQ(Verify(u"alice", u"x"), ZAR_E_WRONG_PASSWORD);
}

TEST_F(PasswordsTest, ANullPasswordIsTheEmptyOne) {
  PasswordRecord::Add(u"alice", u"");
  Start();
  // Null password and null authority are accepted as empty, so a record with an empty password
  // passes.
  EXPECT_EQ(manager_->VerifyUserPassword(Text(u"alice").Get(), nullptr, nullptr, 0), S_OK);
  EXPECT_EQ(manager_->IsUserValid(Text(u"alice").Get(), nullptr), S_OK);
}

TEST_F(PasswordsTest, AnAccountExpiresOnTheDayOfItsUntruncatedExpiryDate) {
  ComPtr<PasswordRecord> alice = PasswordRecord::Add(u"alice", u"Secret-1");
  ComPtr<PasswordRecord> admin = PasswordRecord::Add(u"Administrator", u"Admin-1");
  Start();
  const struct {
    DATE expiry;
    VARIANT_BOOL never;
    HRESULT result;
  } cases[] = {
      {45999.99, VARIANT_FALSE, S_OK},  {46000.0, VARIANT_FALSE, S_OK},
      {46000.5, VARIANT_FALSE, S_FALSE},  // today's noon is later than today's midnight
      {46001.0, VARIANT_FALSE, S_FALSE}, {45000.0, VARIANT_TRUE, S_FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expiry);
    // Both records get each case, so the Administrator's exemption holds whatever the dates are.
    alice->expiry_date = admin->expiry_date = c.expiry;
    alice->never_expires = admin->never_expires = c.never;
    EXPECT_EQ(manager_->IsUserExpired(Text(u"ALICE").Get()), c.result);
    EXPECT_EQ(manager_->IsUserExpired(Text(u"administrator").Get()), S_FALSE);
  }
  EXPECT_EQ(manager_->IsUserExpired(Text(u"nobody").Get()), S_FALSE);
}

// With a limit of d days, the logon is allowed while last + d is not before now. For example,
// 45990.75 + 10 = 46000.75 equals now and passes, while 45990.74 fails by a hundredth. A limit of
// -1 passes although a last connection of 0 is long past.
TEST_F(PasswordsTest, DisconnectedWorkEndsWhenTheLastConnectionPlusTheLimitHasPassed) {
  ComPtr<PasswordRecord> alice = PasswordRecord::Add(u"alice", u"Secret-1");
  Start();
  const struct {
    LONG max_days;
    DATE last_connected;
    HRESULT result;
  } cases[] = {
      {-1, 0.0, S_OK},
      {10, 45990.75, S_OK},  // exactly now
      {10, 45990.74, S_FALSE},
      {0, kNow, S_OK},
      {0, 45999.0, S_FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.max_days << " " << c.last_connected);
    alice->max_disconnected = c.max_days;
    alice->last_connected = c.last_connected;
    EXPECT_EQ(manager_->CanLogonDisconnected(Text(u"Alice").Get()), c.result);
  }
  // The record was asked for its last connection to the server named SRV.
  EXPECT_EQ(alice->servers_asked.back(), u"SRV");
  // Unlike IsUserExpired, an unknown name is an error here.
  EXPECT_EQ(manager_->CanLogonDisconnected(Text(u"nobody").Get()), E_FAIL);
}

TEST_F(PasswordsTest, AnExpiredPasswordIsReplacedThroughTheNewPasswordDialog) {
  ComPtr<PasswordRecord> alice = PasswordRecord::Add(u"alice", u"Secret-1");
  // Whole days: 45900 + 100 = 46000, today, so the password has expired. The far expiry date keeps
  // the account itself valid.
  alice->expire_every = 100;
  alice->last_changed = 45900.9;  // whole days 45900 + 100 = today
  alice->expiry_date = 47000.0;
  Start();

  // Queued before the call. The cancelled dialog changes nothing, yet the call still answers S_OK.
  presenter_.OnDialog(NewPasswordDlg::kTemplateId).Cancel();
  EXPECT_EQ(manager_->IsPasswordExpired(Text(u"ALICE").Get(), Text(u"Secret-1").Get()), S_OK);
  ASSERT_EQ(presenter_.dialogs().size(), 1u);

  std::string prompt;
  std::string name;
  bool name_enabled = true;
  // The Inspect runs while the second dialog is open, capturing the prompt, the name shown and
  // whether the name can be edited.
  presenter_.OnDialog(NewPasswordDlg::kTemplateId)
      .Inspect([&](Dialog& dialog) {
        prompt = dialog.GetDlgItemText(NewPasswordDlg::kPrompt);
        name = dialog.GetDlgItemText(NewPasswordDlg::kUserName);
        name_enabled = dialog.IsWindowEnabled(NewPasswordDlg::kUserName);
      })
      .Type(NewPasswordDlg::kNewPassword, "Fresh_2")
      .Type(NewPasswordDlg::kConfirmation, "Fresh_2")
      .OK();
  EXPECT_EQ(manager_->IsPasswordExpired(Text(u"ALICE").Get(), Text(u"Secret-1").Get()), S_OK);
  EXPECT_EQ(prompt, "Your password has expired.  Please enter a new password.");
  EXPECT_EQ(name, "ALICE");
  EXPECT_FALSE(name_enabled);
  // Only the accepted dialog reached the setter, with show false; the cancelled one set nothing.
  EXPECT_EQ(alice->sets, (std::vector<std::pair<std::u16string, bool>>{{u"Fresh_2", false}}));
  EXPECT_NE(CheckOutState(), kCheckOutByCurrentUser) << "checked in again";

  // A change that fails after the dialog: the old password given to the call is wrong.
  presenter_.OnDialog(NewPasswordDlg::kTemplateId)
      .Type(NewPasswordDlg::kNewPassword, "Fresh_3")
      .Type(NewPasswordDlg::kConfirmation, "Fresh_3")
      .OK();
  // The double does not update last_changed, so the password is still expired and the dialog shows
  // again. The old password Secret-1 no longer matches Fresh_2, so the change fails and the call
  // answers S_FALSE.
  EXPECT_EQ(manager_->IsPasswordExpired(Text(u"alice").Get(), Text(u"Secret-1").Get()), S_FALSE);
  EXPECT_EQ(alice->password, u"Fresh_2");

  // One day less of age, or a password that never expires: no dialog.
  const size_t dialogs = presenter_.dialogs().size();
  // 45901 + 100 = 46001 is tomorrow, so the password is not yet expired.
  alice->last_changed = 45901.0;
  EXPECT_EQ(manager_->IsPasswordExpired(Text(u"alice").Get(), Text(u"Fresh_2").Get()), S_FALSE);
  alice->last_changed = 45000.0;
  // Never-expires wins even over a change 1000 days ago.
  alice->never_expires = VARIANT_TRUE;
  EXPECT_EQ(manager_->IsPasswordExpired(Text(u"alice").Get(), Text(u"Fresh_2").Get()), S_FALSE);
  EXPECT_EQ(manager_->IsPasswordExpired(Text(u"nobody").Get(), Text(u"x").Get()), S_FALSE);
  EXPECT_EQ(presenter_.dialogs().size(), dialogs);
  EXPECT_TRUE(presenter_.boxes().empty());
  EXPECT_EQ(presenter_.Problems(), std::vector<std::string>());
}

TEST_F(PasswordsTest, ChangePasswordChecksInOrderAndShowsNothing) {
  ComPtr<PasswordRecord> alice = PasswordRecord::Add(u"alice", u"Secret-1");
  alice->never_expires = VARIANT_TRUE;
  Start();
  auto change = [&](const char16_t* old_password, const char16_t* new_password) {
    return manager_->ChangePassword(Text(u"alice").Get(), Text(old_password).Get(),
                                    Text(new_password).Get());
  };
  // The account's expiry is checked before the right to change. An expiry of 46000.0 is today's
  // midnight, which counts as expired.
  alice->never_expires = VARIANT_FALSE;
  alice->expiry_date = 46000.0;
  EXPECT_EQ(change(u"Secret-1", u"New-1"), ZAR_E_ACCOUNT_EXPIRED);
  alice->never_expires = VARIANT_TRUE;
  ASSERT_EQ(rights_->put_ChangePassword(VARIANT_FALSE), S_OK);
  EXPECT_EQ(change(u"Secret-1", u"New-1"), ZAR_E_NO_PASSWORD_RIGHT);
  ASSERT_EQ(rights_->put_ChangePassword(VARIANT_TRUE), S_OK);
  GroupListDouble::answers.perms.Reset();
  // With no permission set from the group list, the right counts as missing.
  EXPECT_EQ(change(u"Secret-1", u"New-1"), ZAR_E_NO_PASSWORD_RIGHT) << "no set: no rights";
  GroupListDouble::answers.perms = static_cast<IZARACPermsLMManager*>(rights_.Get());
  LoginSettings::min_password_length = 6;
  // "New-1" has 5 characters, under the minimum of 6. The setter is never reached.
  EXPECT_EQ(change(u"Secret-1", u"New-1"), ZAR_E_PASSWORD_TOO_SHORT);
  EXPECT_TRUE(alice->sets.empty());
  LoginSettings::min_password_length = 5;
  alice->set_result = E_FAIL;
  // The E_FAIL here is what set_result makes the double answer. The record's password stays as it
  // was.
  EXPECT_EQ(change(u"Secret-1", u"has blank"), E_FAIL) << "the record's refusal";
  EXPECT_EQ(alice->password, u"Secret-1");
  alice->set_result = S_OK;
  EXPECT_EQ(change(u"Secret-1", u"New-1"), S_OK);
  EXPECT_EQ(alice->password, u"New-1");
  // The change path always passes show as false, so no box comes from the record.
  for (const auto& set : alice->sets) EXPECT_FALSE(set.second) << "no boxes";
  EXPECT_TRUE(presenter_.boxes().empty());
}

TEST_F(PasswordsTest, AfterDamagedDataNoPasswordIsChangedAndNoneExpires) {
  ComPtr<PasswordRecord> alice = PasswordRecord::Add(u"alice", u"Secret-1");
  alice->last_changed = 45000.0;  // long expired
  Start();
  // After the data is marked bad, no change is made and even a password last changed on day 45000
  // does not count as expired.
  ASSERT_EQ(manager_->SetBadFile(), S_OK);
  EXPECT_EQ(manager_->ChangePassword(Text(u"alice").Get(), Text(u"Secret-1").Get(),
                                     Text(u"New-1").Get()),
            E_FAIL);
  EXPECT_EQ(manager_->IsPasswordExpired(Text(u"alice").Get(), Text(u"Secret-1").Get()), S_FALSE);
  // Checked so that the expiry path shows no dialog and sets nothing.
  EXPECT_TRUE(presenter_.dialogs().empty()) << "no new-password dialog";
  EXPECT_TRUE(alice->sets.empty());
}

TEST_F(PasswordsTest, TheChangeCoreChecksInOnlyWhatItCheckedOut) {
  ComPtr<PasswordRecord> alice = PasswordRecord::Add(u"alice", u"Secret-1");
  Start();
  auto set = [&](const char16_t* user, const char16_t* password, bool show) {
    return ZARGatrixTestAccess::SetUserPassword(manager_.Get(), Text(user).Get(),
                                                Text(password).Get(), show);
  };
  ASSERT_NE(CheckOutState(), kCheckOutByCurrentUser);
  // The show flag passes through to the record unchanged.
  EXPECT_EQ(set(u"ALICE", u"Pass-2", true), S_OK);
  EXPECT_EQ(alice->sets.back(), std::make_pair(std::u16string(u"Pass-2"), true));
  // The call checked out and checked in again, leaving the state as it found it.
  EXPECT_NE(CheckOutState(), kCheckOutByCurrentUser);

  // An unknown name or a refused set still ends with a check-in.
  EXPECT_EQ(set(u"nobody", u"Pass-3", false), ZAR_E_UNKNOWN_USER);
  EXPECT_NE(CheckOutState(), kCheckOutByCurrentUser) << "checked in all the same";
  alice->set_result = E_ACCESSDENIED;
  EXPECT_EQ(set(u"alice", u"Pass-3", false), E_ACCESSDENIED);
  EXPECT_NE(CheckOutState(), kCheckOutByCurrentUser);
  alice->set_result = S_OK;

  ASSERT_EQ(manager_->CheckOut(), S_OK);
  EXPECT_EQ(set(u"alice", u"Pass-4", false), S_OK);
  // The record was already checked out, so the call leaves it checked out.
  EXPECT_EQ(CheckOutState(), kCheckOutByCurrentUser) << "it was checked out before";
  EXPECT_EQ(alice->password, u"Pass-4");

  // A failing save comes first, whatever the change did, and nothing is checked in.
  EXPECT_EQ(manager_->CheckIn(), S_OK);
  UserLookupListDouble::save_result = STG_E_WRITEFAULT;
  // The save error replaces the unknown-user result. The check-out it made stays in place.
  EXPECT_EQ(set(u"nobody", u"Pass-5", false), E_FAIL);
  EXPECT_EQ(CheckOutState(), kCheckOutByCurrentUser);
}

TEST_F(PasswordsTest, WindowsPasswordsGoToTheAccountServiceOnNtAndToTheServerElsewhere) {
  Start();
  auto check = [&](const char16_t* user, const char16_t* password, const char16_t* domain) {
    return manager_->IsSSPIUserValid(Text(user).Get(), Text(password).Get(), Text(domain).Get());
  };
  auto error = [&] {
    Bstr text;
    EXPECT_EQ(manager_->GetSSPIError(text.Out()), S_OK);
    EXPECT_FALSE(text.IsNull());
    return Utf8FromBstr(text.Get());
  };
  // Before any check, the error is an empty string, not a null BSTR.
  EXPECT_EQ(error(), "");
  EXPECT_EQ(check(u"alice", u"Win-pass1", u"CORP"), S_OK);
  EXPECT_EQ(error(), "");
  // Passwords compare with case. The refusal leaves its text for GetSSPIError until the next
  // success clears it.
  EXPECT_TRUE(FAILED(check(u"alice", u"win-pass1", u"CORP")));
  EXPECT_EQ(error(), "The user name or password is incorrect.");
  EXPECT_EQ(check(u"ALICE", u"Win-pass1", u"corp"), S_OK) << "account names ignore case";
  EXPECT_EQ(error(), "");

  // Off NT, the check goes to the login's server authentication instead of the account service.
  SetOsVersionForTesting(true, VER_PLATFORM_WIN32_WINDOWS);
  EXPECT_EQ(check(u"alice", u"Server-1", u"CORP"), S_FALSE) << "GdxLocal has no server check";
  EXPECT_EQ(error(), "");
  ComPtr<ServerAuthenticationDouble> server;
  ASSERT_EQ(ServerAuthenticationDouble::CreateObject(&server), S_OK);
  login_->server_authentication = server;
  EXPECT_EQ(check(u"alice", u"Server-1", u"CORP"), S_OK);
  EXPECT_EQ(check(u"alice", u"server-1", u"CORP"), S_FALSE);
  server->result = E_FAIL;
  // A failing server call counts as a refusal even with the right password.
  EXPECT_EQ(check(u"alice", u"Server-1", u"CORP"), S_FALSE);
  // The server double records every check in order, whatever its answer.
  EXPECT_EQ(server->checked,
            (std::vector<std::u16string>{u"alice/Server-1", u"alice/server-1", u"alice/Server-1"}));
  EXPECT_EQ(error(), "") << "the server's text is not kept";
  // Through VerifyUserPassword a refusal is a wrong password, audited.
  server->result = S_OK;
  // The record maps alice to CORP\alice, so VerifyUserPassword with that authority checks against
  // the server. The record's own password Secret-1 is then wrong there.
  PasswordRecord::Add(u"alice", u"Secret-1", u"alice", u"CORP");
  EXPECT_EQ(Verify(u"alice", u"Server-1", u"CORP"), S_OK);
  EXPECT_EQ(Verify(u"alice", u"Secret-1", u"CORP"), ZAR_E_WRONG_PASSWORD);
  // Dropped so the login does not hold the double after the test.
  login_->server_authentication.Reset();
}

TEST_F(PasswordsTest, TheLoginFlagsComeFromTheSettings) {
  Start();
  const struct {
    VARIANT_BOOL value;
    LONG answer;
  } cases[] = {{VARIANT_FALSE, 0}, {VARIANT_TRUE, 1}, {1, 1}};
  for (const auto& c : cases) {
    LoginSettings::auto_login = c.value;
    LoginSettings::clear_previous = c.value;
    // Seeded with -5 so a getter that wrote nothing would be noticed.
    LONG auto_login = -5;
    LONG clear_previous = -5;
    EXPECT_EQ(manager_->GetAutoLogin(&auto_login), S_OK);
    EXPECT_EQ(manager_->GetClearPrevious(&clear_previous), S_OK);
    EXPECT_EQ(auto_login, c.answer);
    EXPECT_EQ(clear_previous, c.answer);
  }
}

}  // namespace
}  // namespace manager_test
