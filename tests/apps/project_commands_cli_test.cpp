// The host's projects at the command line of the built gatrix-host: listing, adding and
// restricting them to workstation groups (changes need the right to edit the project list),
// and what a workstation may do in a project.
#include <gtest/gtest.h>

#include <string>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

TEST(ProjectCommandLine, ProjectsAreListedAddedAndRestrictedByTheirRightHolders) {
  host_test::HomeFolder folder;
  const struct {
    std::string arguments;
    int exit_code;
    std::string out;
    const char* err;
  } steps[] = {
      {"projects", 0, "", ""},
      // bob is in the everyone group only, which may not edit the project list.
      {"--user bob add-project P1 'Plant one'", 1, "", "bob may not edit the project list"},
      {"--user Administrator add-project P1 'Plant one'", 0, "", ""},
      {"--user Administrator add-project p1 again", 1, "", "a project has the key p1"},
      {"--user Administrator add-project '' empty", 2, "", "KEY may not be empty"},
      {"--user Administrator add-project P0 'Plant zero'", 0, "", ""},
      {"projects", 0, "P0\tPlant zero\nP1\tPlant one\n", ""},
      {"project-workstation-groups p1", 0, "", ""},
      {"project-workstation-groups P9", 1, "", "no project has the key P9"},
      {"--user bob project-workstation-groups P1 --clear", 1, "", "may not edit the project"},
      {"--user Administrator project-workstation-groups P1 Lab", 1, "",
       "no workstation group is named Lab"},
      {"--user Administrator project-workstation-groups P1 Lab --clear", 2, "", "exclude"},
      {"--user Administrator project-workstation-groups P1 --clear", 0, "", ""},
      {"workstation-perms P9 WS1", 1, "", "no project has the key P9"},
      // A project without workstation groups restricts nothing, nor does an inactive manager.
      {"workstation-perms P1 WS1", 0, "SR_Online\t1\n", ""},
      {"workstation-perms p1", 0, "SR_Online\t1\n", ""},
      {"--login-state 0 workstation-perms P1 10.0.0.1", 0, "SR_Online\t1\n", ""},
  };
  ASSERT_TRUE(AddUserAtCommandLine(folder.path() + "/home", "bob", "Bob1"));
  for (const auto& step : steps) {
    const HostRun run = RunHostBinary("--home '" + folder.path() + "/home' --password-stdin " +
                                          step.arguments,
                                      LoginLineFor(step.arguments, {{"bob", "Bob1"}}));
    EXPECT_EQ(run.exit_code, step.exit_code) << step.arguments << "\n" << run.err;
    EXPECT_EQ(run.out, step.out) << step.arguments;
    EXPECT_NE(run.err.find(step.err), std::string::npos) << step.arguments << "\n" << run.err;
  }
}

}  // namespace
