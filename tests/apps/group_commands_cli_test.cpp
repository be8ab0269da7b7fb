// The group commands of the built gatrix-host as scripts run them: what they print of a new data
// set's two groups, the permission query's answers, and edits refused where the check-out or the
// right to edit is missing (a new user is a member of the everyone group only, so she may not
// edit).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

// The environment manager's rights in the order of its type information; DestroyProject is
// hidden from the inspector's view.
constexpr const char* kMelcorRights[] = {
    "CheckInOut", "Get", "OverrideCheckout", "ChangePassword", "ChangeAllPasswords",
    "EditAuditTrail", "EditGatrix", "EditProjectList", "Label", "EditEventList", "EditLayouts",
    "EditCustomSettings", "EditProjectApprovalList", "DestroyProject", "SetMaster",
    "UnlockClient", "CreateNonServerProjects", "EditVODNetworkList", "EditReports",
    "EditSystemConfig",
};

std::string AllMelcorRights() {
  std::string lines;
  for (const char* right : kMelcorRights) lines += std::string(right) + "\t-1\n";
  return lines;
}

class GroupCommandLine : public testing::Test {
 protected:
  // Logs in as "_Administrator" unless `login` gives another user's line.
  HostRun Host(const std::string& arguments, const std::string& login = AdminLogin()) {
    return RunHostBinary("--home '" + folder_.path() + "/home' --password-stdin " + arguments,
                         login);
  }

  host_test::HomeFolder folder_;
};

TEST_F(GroupCommandLine, ShowsTheTreeTheGroupsAndTheirSets) {
  HostRun run = Host("tree");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // Every group shows its Users node with its members ("_Administrator" never shown) and its
  // Permissions node; only the always-installed area shows its set; every user shows its
  // groups; nothing is checked out, so every image is its node's first.
  EXPECT_EQ(run.out,
            "Access Control\t0\n"
            "  Groups\t1\n"
            "    Administrators\t2\n"
            "      Users\t3\n"
            "        Administrator\t4\n"
            "      Permissions\t5\n"
            "        Melcor\t6\n"
            "    Everyone\t2\n"
            "      Users\t3\n"
            "        Administrator\t4\n"
            "        Everyone\t4\n"
            "      Permissions\t5\n"
            "        Melcor\t6\n"
            "  Users\t3\n"
            "    Administrator\t4\n"
            "      Administrators\t2\n"
            "      Everyone\t2\n"
            "    Everyone\t4\n"
            "      Everyone\t2\n"
            "  Workstation Groups\t7\n");

  run = Host("groups");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "Administrators\nEveryone\n");

  run = Host("show group administrators");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out,
            "Name\tAdministrators\n"
            "Description\tMembers of this group hold every permission.\n");

  // Every right of the set in its order, the hidden one too.
  run = Host("show perms Administrators MELCOR");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, AllMelcorRights());
}

TEST_F(GroupCommandLine, PermsAnswersAsThePermissionQueryDoes) {
  // The built-in users are members of the administrators group from the start.
  HostRun run = Host("perms _Administrator Melcor");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, AllMelcorRights());
  run = Host("perms Everyone Melcor");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("EditGatrix\t0\n"), std::string::npos) << run.out;
  // The inactive manager knows no users and grants every right to any name.
  run = Host("--login-state 1 perms bob melcor");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, AllMelcorRights());
}

TEST_F(GroupCommandLine, RefusesWhatThePersonCouldNotDo) {
  const struct {
    const char* arguments;
    int exit_code;
    const char* err;
  } cases[] = {
      // alice is in the everyone group only.
      {"--user alice checkout", 1,
       "checkout is not available: alice does not hold the right \"Edit Access Control\""},
      {"--standalone tree", 2, "leave out --standalone"},
      {"--login-state 1 show group Everyone", 1, "needs a logged-in user"},
      {"show perms Everyone Nowhere", 2, "no product area \"Nowhere\""},
      {"show perms Everyone Sentar", 1, "Sentar is not installed here"},
      // Installed (the home's registry says so), but nothing registers the outside set class.
      {"show perms Everyone Dravon", 1,
       "the product area Dravon is installed here, but the class of its permission sets"
       " {7C175292-B541-11D1-9D2C-00C0F022383D} is not registered"},
      {"add-group Operators", 1, "add-group is not available for \"Groups\": the data set is not"
       " checked out"},
      {"set group Everyone Description x", 1, "read-only"},
      // alice holds the data set (taken at the store) but is in no group, so she lacks the
      // right to edit.
      {nullptr, 0, ""},
      {"--user alice add-group Operators", 1, "alice does not hold the right \"Edit Access"
       " Control\" (Melcor)"},
      {"--user alice rename group Everyone All", 1, "\"Everyone\" is a built-in group"},
      // The set asks for the right itself, with a message box.
      {"--user alice set perms Everyone Melcor EditGatrix -1", 1, "EditGatrix was not changed"},
      {"--user alice delete group Everyone", 1, "\"Everyone\" is a built-in group"},
      {"groups", 0, ""},
  };
  ASSERT_TRUE(AddUserAtCommandLine(folder_.path() + "/home", "alice", "Alice1"));
  std::ofstream(folder_.path() + "/home/registry.reg", std::ios::app)
      << "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvel\\Tessary\\Gardix\\Access Control\\Dravon]\n";
  for (const auto& c : cases) {
    if (c.arguments == nullptr) {
      ASSERT_EQ(host_test::TakeCheckOutInStore(folder_.path() + "/home", "alice"), S_OK);
      continue;
    }
    const bool as_alice = std::string(c.arguments).starts_with("--user alice");
    const HostRun run = Host(c.arguments, as_alice ? "Alice1\n" : AdminLogin());
    EXPECT_EQ(run.exit_code, c.exit_code) << c.arguments << "\n" << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.arguments << "\n" << run.err;
  }
  EXPECT_EQ(Host("groups").out, "Administrators\nEveryone\n");
}

}  // namespace
