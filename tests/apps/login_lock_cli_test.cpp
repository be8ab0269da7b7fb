// Guessing passwords at the command line of the built gatrix-host is bounded: failed logins are
// counted per user name in the home's store across processes and audited, the third locks the
// name for LoginLockOutMinutes (the right password refused unchecked), and the lock ends by
// itself or through `unlock`. Logins of commands that only read are counted side by side.
#include <gtest/gtest.h>

#include <string>

#include "tests/host/store_fixture.h"
#include "tests/support/home_registry.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"
#include "tests/support/login_lock.h"

namespace {

class LoginLockCommandLine : public testing::Test {
 protected:
  void SetUp() override {
    home_ = folder_.path() + "/home";
    ASSERT_TRUE(AddUserAtCommandLine(home_, "bob", "Bob1"));
  }

  // `command` run by `user`, who logs in with `password`.
  HostRun As(const std::string& user, const std::string& password, const std::string& command) {
    return RunHostBinary("--home '" + home_ + "' --password-stdin --user " + user + " " + command,
                         password + "\n");
  }
  // Three wrong logins of bob; then the exit code of his login with the right password.
  int RightLoginAfterThreeWrongOnes() {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(As("bob", "guess", "users").exit_code, 3);
    return As("bob", "Bob1", "users").exit_code;
  }
  std::string Audit() { return As("Administrator", "", "audit").out; }

  host_test::HomeFolder folder_;
  std::string home_;
};

TEST_F(LoginLockCommandLine, ThreeFailedLoginsLockTheNameUntilTheLockRunsOut) {
  const struct {
    const char* user;
    const char* password;
    int exit_code;
    const char* err;
  } steps[] = {
      {"bob", "guess1", 3, "gatrix-host: login failed: wrong password\n"},
      // One name in every spelling, as the manager compares names.
      {"BOB", "guess2", 3, "gatrix-host: login failed: wrong password\n"},
      {"bob", "guess3", 3, "gatrix-host: login failed: locked out\n"},
      {"bob", "Bob1", 3, "gatrix-host: login failed: locked out\n"},
      {"Administrator", "", 0, ""},
  };
  for (const auto& step : steps) {
    const HostRun run = As(step.user, step.password, "users");
    EXPECT_EQ(run.exit_code, step.exit_code) << step.user << " " << step.password;
    EXPECT_EQ(run.err, step.err) << step.user << " " << step.password;
  }
  EXPECT_EQ(StoredLoginFailures(home_, "bob"), 4);
  const std::string audit = Audit();
  EXPECT_EQ(Occurrences(audit, "\tLogin\tThe login of bob failed: wrong password\tHost\n"), 1u);
  EXPECT_EQ(Occurrences(audit, "\tLogin\tThe login of BOB failed: wrong password\tHost\n"), 1u);
  EXPECT_EQ(Occurrences(audit, "\tLogin\tThe login of bob failed: locked out\tHost\n"), 2u)
      << audit;
  EXPECT_EQ(audit.find("guess"), std::string::npos) << "no password is audited";
  EXPECT_EQ(audit.find("Bob1"), std::string::npos);

  // The lock runs 15 minutes from the third failure; refused logins do not make it longer.
  AgeLoginLocks(home_, 14);
  EXPECT_EQ(As("bob", "Bob1", "users").exit_code, 3);
  AgeLoginLocks(home_, 1.5);
  const HostRun after = As("bob", "Bob1", "users");
  EXPECT_EQ(after.exit_code, 0) << after.err;
  EXPECT_EQ(StoredLoginFailures(home_, "bob"), 0) << "a login starts the count again";
}

TEST_F(LoginLockCommandLine, TheLockLastsAsTheHomesRegistrySays) {
  EXPECT_EQ(RightLoginAfterThreeWrongOnes(), 3) << "15 minutes when the setting is missing";
  ASSERT_EQ(As("Administrator", "", "unlock bob").exit_code, 0);

  SetHostSetting(home_, "LoginLockOutMinutes", REG_SZ, "0", 2);
  EXPECT_EQ(RightLoginAfterThreeWrongOnes(), 3) << "a value that is no REG_DWORD is not read";
  ASSERT_EQ(As("Administrator", "", "unlock bob").exit_code, 0);

  // How a locked-out owner gets in again: the lock switched off.
  EXPECT_EQ(RightLoginAfterThreeWrongOnes(), 3);
  SetHostSetting(home_, "LoginLockOutMinutes", 0);
  EXPECT_EQ(As("bob", "Bob1", "users").exit_code, 0);
  EXPECT_EQ(RightLoginAfterThreeWrongOnes(), 0);

  SetHostSetting(home_, "LoginLockOutMinutes", 1);
  EXPECT_EQ(RightLoginAfterThreeWrongOnes(), 3);
  AgeLoginLocks(home_, 1.5);
  EXPECT_EQ(As("bob", "Bob1", "users").exit_code, 0);
}

TEST_F(LoginLockCommandLine, UnlockEndsALockForAUserWhoMayEditAccessControl) {
  ASSERT_TRUE(AddUserAtCommandLine(home_, "carol", "Carol1"));
  ASSERT_EQ(RightLoginAfterThreeWrongOnes(), 3);
  const struct {
    const char* user;
    const char* password;
    const char* command;
    int exit_code;
    const char* err;
  } steps[] = {
      {"Administrator", "", "--login-state 1 unlock bob", 1,
       "gatrix-host: unlock needs a logged-in user (--login-state 2 or 3)\n"},
      // carol is in the everyone group only, which may not edit access control.
      {"carol", "Carol1", "unlock bob", 1,
       "gatrix-host: unlock: carol may not edit access control\n"},
      {"bob", "Bob1", "unlock bob", 3, "gatrix-host: login failed: locked out\n"},
      {"Administrator", "", "unlock ''", 2, "gatrix-host: unlock: USER may not be empty\n"},
      {"Administrator", "", "unlock BOB", 0, ""},
      {"bob", "Bob1", "users", 0, ""},
  };
  for (const auto& step : steps) {
    const HostRun run = As(step.user, step.password, step.command);
    EXPECT_EQ(run.exit_code, step.exit_code) << step.command;
    EXPECT_EQ(run.err, step.err) << step.command;
  }
  EXPECT_NE(Audit().find("\tAdministrator\tUnlock\tThe login lock of BOB was ended\tHost\n"),
            std::string::npos);
  const HostRun help = RunHostBinary("unlock --help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("USER"), std::string::npos) << help.out;
}

// `projects` only reads and shares the home with other readers, yet its login counts: twenty
// wrong logins at once count twenty, and only the first two are answered as wrong.
TEST_F(LoginLockCommandLine, LoginsOfReadingCommandsCountSideBySide) {
  std::string errors;
  for (const HostRun& run : RunSideBySide(20, [&](size_t i) {
         return As("bob", "guess" + std::to_string(i), "projects");
       })) {
    EXPECT_EQ(run.exit_code, 3) << run.err;
    errors += run.err;
  }
  EXPECT_EQ(Occurrences(errors, "login failed: wrong password\n"), 2u) << errors;
  EXPECT_EQ(Occurrences(errors, "login failed: locked out\n"), 18u) << errors;
  EXPECT_EQ(StoredLoginFailures(home_, "bob"), 20);
  EXPECT_EQ(Occurrences(Audit(), "\tLogin\tThe login of bob failed: "), 20u);
}

}  // namespace
