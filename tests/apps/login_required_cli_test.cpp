// No change to stored data without a login, at the command line of the built gatrix-host: every
// command that changes the data set, the host's projects or parts, or a login lock is refused
// without a password, with a wrong one, and at login states 0 and 1 (where the inactive manager
// would grant every right), and the store's data is left exactly as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "tests/host/store_fixture.h"
#include "tests/support/home_registry.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

// Every table of the store but the audit trail and the count of failed logins, row by row, the
// bytes of each value written out.
std::string StoredDataDump(const std::string& store) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::string dump;
  for (const char* table : {"items", "streams", "working_documents", "working_streams",
                            "settings", "projects", "project_workstation_groups",
                            "library_parts"}) {
    const std::string sql = std::string("SELECT * FROM ") + table + " ORDER BY 1, 2";
    sqlite3_stmt* query = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr), SQLITE_OK) << table;
    dump += table;
    while (sqlite3_step(query) == SQLITE_ROW) {
      dump += "\n";
      for (int column = 0; column < sqlite3_column_count(query); ++column) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(query, column));
        dump += "|" + std::string(bytes == nullptr ? "" : bytes,
                                  static_cast<size_t>(sqlite3_column_bytes(query, column)));
      }
    }
    sqlite3_finalize(query);
    dump += "\n";
  }
  sqlite3_close(db);
  return dump;
}

// How each command line is given its login, and what it must answer.
struct NoLogin {
  const char* what;
  const char* options;  // before the command
  const char* input;    // standard input
  int exit_code;
  const char* err;  // what standard error must hold; {} stands for the command's words
};

void PrintTo(const NoLogin& login, std::ostream* os) { *os << login.what; }

class LoginRequiredCommandLine : public testing::TestWithParam<NoLogin> {
 protected:
  void SetUp() override {
    home_ = folder_.path() + "/home";
    ASSERT_TRUE(AddUserAtCommandLine(home_, "bob", "Bob1"));
    const std::vector<std::string> steps = {
        "checkout",       "add-group Team",         "join bob Team",
        "add-workstation-group Lab",                "add-workstation Lab WS1",
        "checkin",        "add-project P1 'Plant one'",
        "add-part Valve", "export '" + folder_.path() + "/files'",
        "checkout"};
    for (const std::string& step : steps) {
      const HostRun run = Admin(step);
      ASSERT_EQ(run.exit_code, 0) << step << "\n" << run.err;
    }
    ASSERT_EQ(Admin("export-project-groups P1 '" + folder_.path() + "/groups.xml'").exit_code, 0);
    // A wrong password stays a wrong password however often it is given.
    SetHostSetting(home_, "LoginLockOutMinutes", 0);
  }

  HostRun Admin(const std::string& command) {
    return RunHostBinary("--home '" + home_ + "' --user Administrator --password-stdin " + command,
                         "\n");
  }

  host_test::HomeFolder folder_;
  std::string home_;
};

TEST_P(LoginRequiredCommandLine, EveryChangeIsRefusedAndNothingIsStored) {
  const NoLogin& login = GetParam();
  const std::string files = "'" + folder_.path() + "/files'";
  const std::string groups_file = "'" + folder_.path() + "/groups.xml'";
  const std::vector<std::string> commands = {
      "import " + files,
      "checkout",
      "checkin",
      "undo-checkout",
      "set group Team Description changed",
      "set perms Team Melcor EditGatrix -1",
      "set user bob FullName changed",
      "set settings RequireCheckinComment -1",
      "set workstation-group Lab Description changed",
      "set workstation Lab WS1 Description changed",
      "add-group New",
      "add-user New",
      "add-workstation-group New",
      "add-workstation Lab New",
      "rename group Team New",
      "rename user bob New",
      "rename workstation-group Lab New",
      "rename workstation Lab WS1 New",
      "delete group Team",
      "delete user bob",
      "delete workstation-group Lab",
      "delete workstation Lab WS1",
      "join bob Administrators",
      "leave bob Team",
      "passwd bob",
      "import-accounts",
      "map-account bob 'CORP\\bob'",
      "edit workstation Lab WS1 Name",
      "edit settings PlantAreas",
      "add-project P2 'Plant two'",
      "project-workstation-groups P1 Lab",
      "project-workstation-groups P1 --clear",
      "assign P1 Team",
      "unassign P1 Administrators",
      "import-project-groups P1 " + groups_file,
      "add-part Gear",
      "part-assign Valve Everyone",
      "part-unassign Valve Administrators",
      "unlock bob",
  };
  const std::string before = StoredDataDump(home_ + "/store.db");
  for (const std::string& command : commands) {
    const HostRun run = RunHostBinary(
        "--home '" + home_ + "' --user Administrator " + login.options + " " + command,
        login.input);
    EXPECT_EQ(run.exit_code, login.exit_code) << command << "\n" << run.err;
    std::string err = login.err;
    if (const size_t at = err.find("{}"); at != std::string::npos) {
      // A command's words: the first, or two for a command of a group.
      const size_t first = command.find(' ');
      const bool grouped = command.starts_with("set ") || command.starts_with("rename ") ||
                           command.starts_with("delete ") || command.starts_with("edit ");
      err.replace(at, 2, command.substr(0, grouped ? command.find(' ', first + 1) : first));
    }
    EXPECT_NE(run.err.find(err), std::string::npos) << command << "\n" << run.err;
    EXPECT_EQ(run.out, "") << command;
    EXPECT_EQ(StoredDataDump(home_ + "/store.db"), before) << command;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EachWayOfNotLoggingIn, LoginRequiredCommandLine,
    testing::Values(
        NoLogin{"NoPassword", "--password-stdin", "", 2,
                "gatrix-host: the login needs the password of Administrator"},
        NoLogin{"WrongPassword", "--password-stdin", "wrong\n", 3,
                "gatrix-host: login failed: wrong password\n"},
        NoLogin{"LoginState0", "--password-stdin --login-state 0", "\n", 1,
                "gatrix-host: {} needs a logged-in user (--login-state 2 or 3)\n"},
        NoLogin{"LoginState1", "--password-stdin --login-state 1", "\n", 1,
                "gatrix-host: {} needs a logged-in user (--login-state 2 or 3)\n"}),
    [](const testing::TestParamInfo<NoLogin>& info) { return std::string(info.param.what); });

}  // namespace
