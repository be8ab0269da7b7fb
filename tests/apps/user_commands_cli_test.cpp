// The user commands of the built gatrix-host as scripts run them: passwords on standard input
// with --password-stdin, the delete confirmation from --answers, the records on standard output.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"

namespace {

class UserCommandLine : public testing::Test {
 protected:
  // The default user holds every right through its group; a new data set gives it the empty
  // password, the login's line before `input`.
  HostRun Host(const std::string& arguments, const std::string& input = "") {
    return RunHostBinary(
        "--home '" + folder_.path() + "/home' --user Administrator --password-stdin " + arguments,
        "\n" + input);
  }

  host_test::HomeFolder folder_;
};

TEST_F(UserCommandLine, AUserFromCreationToDeletion) {
  HostRun run = Host("users");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "Administrator\n_Administrator\nEveryone\n");
  ASSERT_EQ(Host("checkout").exit_code, 0);

  run = Host("add-user bob", "Pass1\nPass1\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  run = Host("join BOB administrators");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  run = Host("perms bob Melcor");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("EditGatrix\t-1\n"), std::string::npos) << run.out;

  // Dates as the inspector lists them, booleans -1 and 0, nothing of the password.
  run = Host("show user bob");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("Name\tbob\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("PasswordNeverExpires\t-1\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Pass1"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Password\t"), std::string::npos) << run.out;

  run = Host("leave bob Administrators");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  run = Host("perms bob Melcor");
  EXPECT_NE(run.out.find("EditGatrix\t0\n"), std::string::npos) << run.out;

  const std::string answers = folder_.path() + "/answers";
  std::ofstream(answers) << "ok\n";
  run = Host("--answers '" + answers + "' delete user bob");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Host("users").out, "Administrator\n_Administrator\nEveryone\n");
  // A deleted user is nobody's name any more.
  run = Host("perms bob Melcor");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out + run.err, "gatrix-host: no such user\n");
}

}  // namespace
