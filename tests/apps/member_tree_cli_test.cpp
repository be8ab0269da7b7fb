// The tree of the built gatrix-host once groups have members of their own: each group's Users
// node lists its members as the navigator sorts them, with the member image, and never
// "_Administrator"; a membership left is gone from the tree.
#include <gtest/gtest.h>

#include <string>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"

namespace {

class MemberTreeCommandLine : public testing::Test {
 protected:
  // The default user holds every right through its group; a new data set gives it the empty
  // password, the login's line before `input`.
  HostRun Host(const std::string& arguments, const std::string& input = "") {
    return RunHostBinary(
        "--home '" + folder_.path() + "/home' --user Administrator --password-stdin " + arguments,
        "\n" + input);
  }
  void Run(const std::string& arguments, const std::string& input = "") {
    const HostRun run = Host(arguments, input);
    ASSERT_EQ(run.exit_code, 0) << arguments << ": " << run.err;
  }

  host_test::HomeFolder folder_;
};

TEST_F(MemberTreeCommandLine, EachGroupShowsItsMembers) {
  Run("checkout");
  Run("add-user bob", "Pass1\nPass1\n");
  Run("add-user Carl", "Pass2\nPass2\n");
  Run("join bob Administrators");
  Run("join carl Administrators");

  // Checked out here: every image is its node's first of the second block (10 + offset).
  HostRun run = Host("tree");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out,
            "Access Control\t10\n"
            "  Groups\t11\n"
            "    Administrators\t12\n"
            "      Users\t13\n"
            "        Administrator\t14\n"
            "        bob\t14\n"
            "        Carl\t14\n"
            "      Permissions\t15\n"
            "        Melcor\t16\n"
            "    Everyone\t12\n"
            "      Users\t13\n"
            "        Administrator\t14\n"
            "        bob\t14\n"
            "        Carl\t14\n"
            "        Everyone\t14\n"
            "      Permissions\t15\n"
            "        Melcor\t16\n"
            "  Users\t13\n"
            "    Administrator\t14\n"
            "      Administrators\t12\n"
            "      Everyone\t12\n"
            "    bob\t14\n"
            "      Administrators\t12\n"
            "      Everyone\t12\n"
            "    Carl\t14\n"
            "      Administrators\t12\n"
            "      Everyone\t12\n"
            "    Everyone\t14\n"
            "      Everyone\t12\n"
            "  Workstation Groups\t17\n");

  Run("leave bob Administrators");
  run = Host("tree");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("      Users\t13\n"
                         "        Administrator\t14\n"
                         "        Carl\t14\n"
                         "      Permissions\t15\n"),
            std::string::npos)
      << run.out;
}

}  // namespace
