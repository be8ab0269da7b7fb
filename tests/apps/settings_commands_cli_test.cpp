// The settings commands of the built gatrix-host as scripts run them: the records on standard
// output, and a value the settings refuse answered with their own message on standard error.
#include <gtest/gtest.h>

#include <string>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

class SettingsCommandLine : public testing::Test {
 protected:
  HostRun Host(const std::string& arguments) {
    // A new data set's "Administrator" logs in with the empty password.
    return RunHostBinary(
        "--home '" + folder_.path() + "/home' --user Administrator --password-stdin " + arguments,
        "\n");
  }

  host_test::HomeFolder folder_;
};

TEST_F(SettingsCommandLine, ShowAndSetAsScriptsUseThem) {
  HostRun run = Host("show settings");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("\nMinPasswordLength\t0\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nESigProperties.ApprovalGroupProperties.ApprovalGroupDestroy2\t"),
            std::string::npos)
      << run.out;

  run = Host("set settings MinPasswordLength 4");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("checked out"), std::string::npos) << run.err;
  ASSERT_EQ(Host("checkout").exit_code, 0);
  run = Host("set settings MinPasswordLength 11");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("The minimum password length must be 0 to 10"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("MinPasswordLength was not changed"), std::string::npos) << run.err;
  run = Host("set settings MinPasswordLength 4");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(Host("show settings").out.find("\nMinPasswordLength\t4\n"), std::string::npos);
  EXPECT_EQ(Host("set settings --help").exit_code, 0);
}

}  // namespace
