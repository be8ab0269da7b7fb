// The login every command that runs the manager starts with, as scripts meet it: the password as
// the first line of standard input, each refusal in the password check's words with exit 3, and
// no password at all a usage error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>

#include <string>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

class LoginCommandLine : public testing::Test {
 protected:
  HostRun Host(const std::string& arguments, const std::string& input) {
    return RunHostBinary("--home '" + folder_.path() + "/home' " + arguments, input);
  }

  host_test::HomeFolder folder_;
};

TEST_F(LoginCommandLine, EachOutcomeOfThePasswordCheck) {
  ASSERT_TRUE(AddUserAtCommandLine(folder_.path() + "/home", "bob", "Bob1"));
  const struct {
    const char* arguments;
    std::string input;
    int exit_code;
    const char* err;  // empty: none
  } cases[] = {
      {"--password-stdin status", AdminLogin(), 0, ""},
      // A carriage return before the line end is no part of the password.
      {"--password-stdin status", kAdminPassword + "\r\n", 0, ""},
      {"--password-stdin status", kAdminPassword + " \n", 3,
       "gatrix-host: login failed: wrong password\n"},
      // An empty line is the empty password, which a new data set gives "Administrator".
      {"--user Administrator --password-stdin users", "\n", 0, ""},
      {"--user Administrator --password-stdin users", "x\n", 3, "login failed: wrong password"},
      {"--user BOB --password-stdin users", "Bob1\n", 0, ""},
      {"--user nobody --password-stdin users", "x\n", 3, "login failed: unknown user"},
      // Nobody to ask: no --password-stdin and no terminal, or standard input already ended.
      {"status", AdminLogin(), 2, "--password-stdin"},
      {"--password-stdin status", "", 2, "the login needs the password of _Administrator"},
      // Not logged in: no password asked.
      {"--login-state 1 status", "", 0, ""},
  };
  for (const auto& c : cases) {
    const HostRun run = Host(c.arguments, c.input);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.arguments << "\n" << run.err;
    if (*c.err == '\0') {
      EXPECT_EQ(run.err, "") << c.arguments;
    } else {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << c.arguments << "\n" << run.err;
    }
    if (c.exit_code != 0) {
      EXPECT_EQ(run.out, "") << c.arguments;
    }
  }
}

TEST_F(LoginCommandLine, DisconnectedTooLongAtLoginStateThree) {
  ASSERT_TRUE(AddUserAtCommandLine(folder_.path() + "/home", "bob", "Bob1"));
  const std::string admin = "--user Administrator --password-stdin ";
  ASSERT_EQ(Host(admin + "checkout", "\n").exit_code, 0);
  ASSERT_EQ(Host(admin + "set user bob MaxTimeDisconnected 0", "\n").exit_code, 0);
  ASSERT_EQ(Host(admin + "checkin", "\n").exit_code, 0);
  // A limit of 0 days is passed once the clock, which counts whole seconds, has moved on from
  // bob's creation.
  const time_t made = std::time(nullptr);
  while (std::time(nullptr) <= made) usleep(50'000);

  HostRun run = Host("--user bob --login-state 3 --password-stdin status", "Bob1\n");
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.err, "gatrix-host: login failed: disconnected too long\n");
  EXPECT_EQ(run.out, "");
  // The wrong password is reported first.
  run = Host("--user bob --login-state 3 --password-stdin status", "x\n");
  EXPECT_EQ(run.err, "gatrix-host: login failed: wrong password\n");
  // Online, bob may log in whatever the limit.
  run = Host("--user bob --password-stdin status", "Bob1\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

}  // namespace
