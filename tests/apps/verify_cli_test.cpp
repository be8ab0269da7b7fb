// `verify` of the built gatrix-host as scripts run it: one manager for all of standard input's
// lines, so wrong passwords count up to the lock-out within one run, and one word per line.
// Each line is an attempt of the host's own count for the name as well, which outlives the run
// and locks the name for logins and checks alike.
#include <gtest/gtest.h>

#include <string>

#include "apps/gatrix-host/verify_outcome.h"
#include "idl/zar_password_results.h"
#include "tests/host/store_fixture.h"
#include "tests/support/home_registry.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"
#include "tests/support/login_lock.h"

namespace {

TEST(VerifyOutcome, WordsForEachResult) {
  const struct {
    HRESULT hr;
    const char* text;
  } cases[] = {
      {S_OK, "ok"},
      {ZAR_E_WRONG_PASSWORD, "wrong password"},
      {ZAR_E_LOCKED_OUT, "locked out"},
      {ZAR_E_UNKNOWN_USER, "unknown user"},
      {ZAR_E_ACCOUNT_NOT_MAPPED, "not mapped"},
      {S_FALSE, "error 0x00000001"},
      {E_UNEXPECTED, "error 0x8000FFFF"},
  };
  for (const auto& c : cases) EXPECT_EQ(VerifyOutcomeText(c.hr), c.text);
}

class VerifyCommandLine : public testing::Test {
 protected:
  // Logs in as "_Administrator": the login's line comes before `input`.
  HostRun Host(const std::string& arguments, const std::string& input = "") {
    return RunHostBinary("--home '" + folder_.path() + "/home' --password-stdin " + arguments,
                         AdminLogin() + input);
  }

  host_test::HomeFolder folder_;
};

TEST_F(VerifyCommandLine, CountsWrongPasswordsAcrossTheLines) {
  ASSERT_TRUE(AddUserAtCommandLine(folder_.path() + "/home", "bob", "Pass1"));
  // The manager's own count within the run, with the host's lock switched off.
  SetHostSetting(folder_.path() + "/home", "LoginLockOutMinutes", 0);
  HostRun run;

  // A carriage return before the line end is no part of the password; an empty line is the
  // empty password. The third wrong one locks bob out; the right one still passes and starts
  // the count again.
  run = Host("verify BOB", "x\ny\r\n\nPass1\r\nPass1 \n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "wrong password\nwrong password\nlocked out\nok\nwrong password\n");
  // The count lives with the run's manager: a new run starts again.
  run = Host("verify bob", "x\n");
  EXPECT_EQ(run.out, "wrong password\n");

  EXPECT_EQ(Host("verify nobody", "x\n").out, "unknown user\n");
  ASSERT_EQ(RunHostBinary("--home '" + folder_.path() + "/home' --password-stdin accounts add CORP alice",
                          "S3cret\n")
                .exit_code,
            0);
  run = Host("verify 'CORP\\alice'", "S3cret\nbad\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "not mapped\nwrong password\n");
  run = Host("verify bob");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Host("verify").exit_code, 2);
}

// A password line is taken up to 4 KiB. A longer one, the login's or one of verify's own, is
// bad usage: the lines before it have had their answers, and nothing after it is checked.
TEST_F(VerifyCommandLine, APasswordLineLongerThan4KiBIsBadUsage) {
  ASSERT_TRUE(AddUserAtCommandLine(folder_.path() + "/home", "bob", "Pass1"));
  const std::string longest(4096, 'x');
  const std::string too_long = longest + "y";
  const std::string refused = "gatrix-host: the password line is too long\n";
  HostRun run = Host("verify bob", longest + "\r\nPass1\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "wrong password\nok\n");

  run = Host("verify bob", "Pass1\n" + too_long + "\nPass1\n");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "ok\n");
  EXPECT_EQ(run.err, refused);

  run = RunHostBinary("--home '" + folder_.path() + "/home' --password-stdin verify bob",
                      too_long + "\n" + AdminLogin() + "Pass1\n");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.ends_with(refused)) << run.err;
}

// Guessing is bounded: from the third wrong password on, bob is locked and no line is checked,
// the right password among them included; the lock holds for his logins too.
TEST_F(VerifyCommandLine, ALockedNameIsNoLongerChecked) {
  const std::string home = folder_.path() + "/home";
  ASSERT_TRUE(AddUserAtCommandLine(home, "bob", "Pass1"));
  std::string guesses, expected = "wrong password\nwrong password\n";
  for (int i = 1; i <= 100; ++i) {
    guesses += i % 50 == 0 ? "Pass1\n" : "guess" + std::to_string(i) + "\n";
    if (i >= 3) expected += "locked out\n";
  }
  const HostRun run = Host("verify bob", guesses);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(StoredLoginFailures(home, "bob"), 100);

  const HostRun audit = Host("audit");
  EXPECT_EQ(Occurrences(audit.out, "\tPassword check\tA password given for bob was refused: "),
            100u);
  // The manager reports a lock-out at each wrong password from its third on: it saw one.
  EXPECT_EQ(Occurrences(audit.out, "three or more times"), 1u) << audit.out;
  EXPECT_EQ(audit.out.find("guess"), std::string::npos) << "no password is audited";
  EXPECT_EQ(audit.out.find("Pass1"), std::string::npos);

  const HostRun login = RunHostBinary("--home '" + home + "' --user bob --password-stdin users",
                                      "Pass1\n");
  EXPECT_EQ(login.exit_code, 3);
  EXPECT_EQ(login.err, "gatrix-host: login failed: locked out\n");
}

// Runs that check side by side raise one count, each by one: twenty wrong passwords at once
// count twenty, and only the first two are answered as wrong, the lock holding from the third.
TEST_F(VerifyCommandLine, RunsSideBySideRaiseOneCount) {
  const std::string home = folder_.path() + "/home";
  ASSERT_TRUE(AddUserAtCommandLine(home, "bob", "Pass1"));
  std::string answers;
  for (const HostRun& run : RunSideBySide(20, [&](size_t i) {
         return Host("verify bob", "wrong" + std::to_string(i) + "\n");
       })) {
    EXPECT_EQ(run.exit_code, 0) << run.err;
    answers += run.out;
  }
  EXPECT_EQ(Occurrences(answers, "wrong password\n"), 2u) << answers;
  EXPECT_EQ(Occurrences(answers, "locked out\n"), 18u) << answers;
  EXPECT_EQ(StoredLoginFailures(home, "bob"), 20);
}

}  // namespace
