// `passwd` of the built gatrix-host as scripts run it: every password on standard input with
// --password-stdin (the login's first), the dialog's own warnings on standard error, and nothing
// at all printed when the change succeeds.
#include <gtest/gtest.h>

#include <string>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

class PasswdCommandLine : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(AddUserAtCommandLine(Home(), "bob", "Bob1")); }

  std::string Home() const { return folder_.path() + "/home"; }
  HostRun Host(const std::string& user, const std::string& arguments, const std::string& input) {
    return RunHostBinary("--home '" + Home() + "' --user " + user + " --password-stdin " +
                             arguments,
                         input);
  }
  // Whether `user` logs in with `password`.
  bool LogsIn(const std::string& user, const std::string& password) {
    return Host(user, "users", password + "\n").exit_code == 0;
  }

  host_test::HomeFolder folder_;
};

TEST_F(PasswdCommandLine, OwnPasswordWithTheOldOneAnotherUsersWithout) {
  // Login, old, new, confirmation.
  HostRun run = Host("bob", "passwd", "Bob1\nBob1\nBob2\nBob2\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_TRUE(LogsIn("bob", "Bob2"));
  EXPECT_FALSE(LogsIn("bob", "Bob1"));

  // A holder of the right to change all passwords gives another user's without the old one.
  run = Host("Administrator", "passwd BOB", "\nBob3\nBob3\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_TRUE(LogsIn("bob", "Bob3"));
}

TEST_F(PasswdCommandLine, RefusalsChangeNothing) {
  const struct {
    const char* user;
    const char* arguments;
    std::string input;
    int exit_code;
    const char* err;
  } cases[] = {
      {"bob", "passwd", "Bob1\nwrong\nBob2\nBob2\n", 1, "the password was not changed\n"},
      {"bob", "passwd", "Bob1\nBob1\nBob2\nBob3\n", 1, "the password was not changed\n"},
      {"bob", "passwd bob", "Bob1\nBob1\nBob2\n", 1, "the confirmation was not given"},
      {"bob", "passwd", "Bob1\nBob1\n" + std::string(128, 'x') + "\n", 1,
       "the new password is longer than the dialog takes (127 characters)"},
      {"bob", "passwd Administrator", "Bob1\nNew1\nNew1\n", 1,
       "gatrix-host: cannot change the password of Administrator: bob does not hold the right"
       " \"Change All Passwords\" (Melcor)\n"},
      {"Administrator", "passwd nobody", "\nNew1\nNew1\n", 1,
       "gatrix-host: cannot change the password of nobody: there is no such user\n"},
      {"bob", "--standalone passwd", "Bob1\nBob1\nBob2\nBob2\n", 2, "leave out --standalone"},
      {"bob", "passwd bob extra", "", 2, "extra"},
  };
  for (const auto& c : cases) {
    const HostRun run = Host(c.user, c.arguments, c.input);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.arguments << "\n" << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.arguments << "\n" << run.err;
    EXPECT_EQ(run.out, "") << c.arguments;
  }
  EXPECT_TRUE(LogsIn("bob", "Bob1"));
}

}  // namespace
