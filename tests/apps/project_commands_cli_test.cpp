// The host's projects at the command line of the built gatrix-host: listing, adding and
// restricting them to workstation groups (changes need the right to edit the project list),
// and what a workstation may do in a project, also against the data set's workstation groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/host_steps.h"
#include "tests/support/login_input.h"

namespace {

TEST(ProjectCommandLine, ProjectsAreListedAddedAndRestrictedByTheirRightHolders) {
  host_test::HomeFolder folder;
  const std::initializer_list<HostStep> steps = {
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
  RunHostSteps(
      [&](const std::string& arguments) {
        return RunHostBinary("--home '" + folder.path() + "/home' --password-stdin " + arguments,
                             LoginLineFor(arguments, {{"bob", "Bob1"}}));
      },
      steps);
}

TEST(ProjectCommandLine, AProjectsWorkstationGroupsDecideWhatEachWorkstationMayDo) {
  host_test::HomeFolder folder;
  const auto host = [&](const std::string& arguments) {
    return RunHostBinary("--home '" + folder.path() +
                             "/home' --user Administrator --password-stdin " + arguments,
                         "\n");
  };
  for (const char* setup :
       {"checkout", "add-workstation-group Lab", "add-workstation Lab WS1",
        "add-workstation-group Closed", "add-workstation Closed WS3",
        "set workstation-group Closed SR_Online 'Not allowed'", "checkin",
        "add-project P1 'Plant one'", "project-workstation-groups P1 Lab Closed"}) {
    const HostRun run = host(setup);
    ASSERT_EQ(run.exit_code, 0) << setup << "\n" << run.err;
  }
  EXPECT_EQ(host("project-workstation-groups P1").out, "Lab\nClosed\n");
  const struct {
    const char* workstation;
    const char* out;
  } cases[] = {
      {"WS1", "SR_Online\t1\n"},  // a member of a group that allows it
      {"ws1", "SR_Online\t1\n"},  // names compare ignoring case
      {"WS3", "SR_Online\t0\n"},  // only in a group that forbids it
      {"WS2", "SR_Online\t0\n"},  // in none of the project's groups
  };
  for (const auto& one : cases) {
    const HostRun run = host(std::string("workstation-perms P1 ") + one.workstation);
    EXPECT_EQ(run.exit_code, 0) << one.workstation << "\n" << run.err;
    EXPECT_EQ(run.out, one.out) << one.workstation;
  }

  // A deleted group stays listed by the project and keeps restricting it: once every group
  // of the project is gone, no workstation may work online in it.
  const std::string answers = folder.path() + "/answers";
  std::ofstream(answers) << "ok\n";
  for (const char* change : {"checkout", "delete workstation-group Closed",
                             "delete workstation-group Lab", "checkin"}) {
    const HostRun run = host("--answers '" + answers + "' " + change);
    ASSERT_EQ(run.exit_code, 0) << change << "\n" << run.err;
  }
  const HostRun listed = host("project-workstation-groups P1");
  EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 2) << listed.out;
  for (const char* workstation : {"WS1", "WS2"}) {
    const HostRun run = host(std::string("workstation-perms P1 ") + workstation);
    EXPECT_EQ(run.exit_code, 0) << workstation << "\n" << run.err;
    EXPECT_EQ(run.out, "SR_Online\t0\n") << workstation;
  }
}

}  // namespace
