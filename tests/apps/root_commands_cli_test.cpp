// The root node's data-set commands of the built gatrix-host as scripts run them: each a pick
// from the node's menu, refused where the menu does not offer it, the undo's confirmation from
// --answers, and the check-out state printed afterwards.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

TEST(RootCommandLine, PicksWhatTheMenuOffersAndPrintsTheState) {
  host_test::HomeFolder folder;
  const std::string yes = folder.path() + "/yes";
  std::ofstream(yes) << "yes\n";
  const struct {
    std::string arguments;
    int exit_code;
    std::string out;  // without a line end: how the output starts
    const char* err;
  } steps[] = {
      {"--standalone checkout", 2, "", "leave out --standalone"},
      {"--standalone reload", 2, "", "leave out --standalone"},
      {"--login-state 1 reload", 1, "", "reload needs a logged-in user"},
      // Connected only at login state 2.
      {"--user Administrator --login-state 3 checkout", 1, "check-out state: ",
       "checkout is not available"},
      // bob is in the everyone group only, so he lacks the right to edit.
      {"--user bob checkout", 1, "check-out state: 0\n", "checkout is not available"},
      // The built-in administrator has no rights set: the menu leaves the choice to the host,
      // which offers every command, and the node refuses what it would not enable.
      {"checkin", 1, "check-out state: 0\n", "checkin was not done"},
      {"--login-state 3 checkout", 1, "check-out state: ", "checkout was not done"},
      {"reload", 0, "check-out state: 0\n", ""},
      // For the node the built-in administrator's rights count as granted.
      {"checkout", 0, "check-out state: 1\n", ""},
      {"--user bob checkout", 1, "check-out state: 4\n", "checkout is not available"},
      // Without the right to override a check-out, another user's hold is not bob's to undo.
      {"--user bob --answers '" + yes + "' undo-checkout", 1, "check-out state: 4\n",
       "undo-checkout is not available"},
      {"reload", 0, "check-out state: 1\n", ""},
      // Nobody can confirm the undo: the box is answered No.
      {"undo-checkout", 1, "check-out state: 1\n", "undo-checkout was not done"},
      {"--answers '" + yes + "' undo-checkout", 0, "check-out state: 0\n", ""},
      // An undo gives up every change saved since the check-out.
      {"--user Administrator checkout", 0, "check-out state: 1\n", ""},
      {"--user Administrator add-group Temp", 0, "", ""},
      {"--user Administrator --answers '" + yes + "' undo-checkout", 0, "check-out state: 0\n",
       ""},
      {"--user Administrator groups", 0, "Administrators\nEveryone\n", ""},
      {"--user Administrator checkout", 0, "check-out state: 1\n", ""},
      {"--user Administrator checkin", 0, "check-out state: 0\n", ""},
  };
  ASSERT_TRUE(AddUserAtCommandLine(folder.path() + "/home", "bob", "Bob1"));
  for (const auto& step : steps) {
    // Each logs in with the password of the user it names: a new data set's "Administrator"
    // has the empty one.
    const HostRun run = RunHostBinary("--home '" + folder.path() + "/home' --password-stdin " +
                                          step.arguments,
                                      LoginLineFor(step.arguments, {{"bob", "Bob1"}}));
    EXPECT_EQ(run.exit_code, step.exit_code) << step.arguments << "\n" << run.err;
    if (!step.out.empty() && step.out.back() != '\n') {
      EXPECT_EQ(run.out.substr(0, step.out.size()), step.out) << step.arguments;
    } else {
      EXPECT_EQ(run.out, step.out) << step.arguments;
    }
    EXPECT_NE(run.err.find(step.err), std::string::npos) << step.arguments << "\n" << run.err;
  }
  EXPECT_EQ(RunHostBinary("reload --help").exit_code, 0);
}

}  // namespace
