// `verify` of the built gatrix-host as scripts run it: one manager for all of standard input's
// lines, so wrong passwords count up to the lock-out within one run, and one word per line.
#include <gtest/gtest.h>

#include <string>

#include "apps/gatrix-host/verify_outcome.h"
#include "idl/zar_password_results.h"
#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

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

}  // namespace
