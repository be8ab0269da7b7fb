// What the check-out promises, as people meet it through the built gatrix-host: the holder's
// changes are the holder's alone until checked in, an undo gives every one of them up, a user
// with the right to override a check-out may give up another user's, and an audit record stands
// for a change only once that change is stored.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <string>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

class CheckOutPromises : public testing::Test {
 protected:
  void SetUp() override {
    home_ = folder_.path() + "/home";
    yes_ = folder_.path() + "/yes";
    std::ofstream(yes_) << "yes\n";
    ok_ = folder_.path() + "/ok";
    std::ofstream(ok_) << "ok\n";
    ASSERT_TRUE(AddUserAtCommandLine(home_, "bob", "Bob1"));
    ASSERT_TRUE(AddUserAtCommandLine(home_, "mallory", "Mal1"));
  }

  // Runs a command as `user`, who logs in with the password the tests gave; {yes} or {ok} in
  // the command answers its confirmation.
  HostRun As(const std::string& user, std::string command) {
    if (const size_t at = command.find("{yes}"); at != std::string::npos) {
      command.replace(at, 5, "--answers '" + yes_ + "'");
    }
    if (const size_t at = command.find("{ok}"); at != std::string::npos) {
      command.replace(at, 4, "--answers '" + ok_ + "'");
    }
    const std::map<std::string, std::string> passwords = {{"bob", "Bob1"}, {"mallory", "Mal1"}};
    return RunHostBinary("--home '" + home_ + "' --password-stdin --user " + user + " " + command,
                         LoginLineFor("--user " + user, passwords));
  }
  std::string Out(const std::string& user, const std::string& command) {
    const HostRun run = As(user, command);
    EXPECT_EQ(run.exit_code, 0) << user << ": " << command << "\n" << run.err;
    return run.out;
  }
  bool MayEdit(const std::string& user) {
    return Out(user, "perms " + user + " Melcor").find("EditGatrix\t-1\n") != std::string::npos;
  }
  void Sql(const char* statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((home_ + "/store.db").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << statement;
    sqlite3_close(db);
  }

  host_test::HomeFolder folder_;
  std::string home_;
  std::string yes_;
  std::string ok_;
};

TEST_F(CheckOutPromises, UndoGivesEveryChangeUpAndOthersReadOnlyWhatWasCheckedIn) {
  const std::string kGroups = "Administrators\nEveryone\n";
  const std::string kUsers = "Administrator\n_Administrator\nEveryone\nbob\nmallory\n";
  ASSERT_EQ(As("Administrator", "checkout").exit_code, 0);
  for (const char* change : {"set perms Everyone Melcor EditGatrix -1", "add-group Temp",
                             "{ok} delete user mallory"}) {
    ASSERT_EQ(As("Administrator", change).exit_code, 0) << change;
  }
  // The holder works on a copy of their own; everyone else reads what was checked in.
  EXPECT_EQ(Out("Administrator", "groups"), kGroups + "Temp\n");
  EXPECT_EQ(Out("bob", "groups"), kGroups);
  EXPECT_EQ(Out("bob", "users"), kUsers);
  EXPECT_FALSE(MayEdit("bob"));

  const HostRun undo = As("Administrator", "{yes} undo-checkout");
  ASSERT_EQ(undo.exit_code, 0) << undo.err;
  EXPECT_EQ(undo.out, "check-out state: 0\n");
  for (const char* user : {"Administrator", "bob"}) {
    EXPECT_EQ(Out(user, "groups"), kGroups) << user;
    EXPECT_EQ(Out(user, "users"), kUsers) << user;
  }
  EXPECT_FALSE(MayEdit("bob"));
  EXPECT_EQ(As("bob", "checkout").exit_code, 1) << "bob may still not edit";
  EXPECT_EQ(As("mallory", "groups").exit_code, 0) << "mallory still logs in";

  // Checked in, the same changes reach everyone.
  ASSERT_EQ(As("Administrator", "checkout").exit_code, 0);
  ASSERT_EQ(As("Administrator", "add-group Temp").exit_code, 0);
  ASSERT_EQ(As("Administrator", "set perms Everyone Melcor EditGatrix -1").exit_code, 0);
  ASSERT_EQ(As("Administrator", "checkin").exit_code, 0);
  EXPECT_EQ(Out("bob", "groups"), kGroups + "Temp\n");
  EXPECT_TRUE(MayEdit("bob"));
}

TEST_F(CheckOutPromises, TheRightToOverrideACheckOutGivesUpAnotherUsersChanges) {
  ASSERT_EQ(As("Administrator", "checkout").exit_code, 0);
  ASSERT_EQ(As("Administrator", "set perms Everyone Melcor EditGatrix -1").exit_code, 0);
  ASSERT_EQ(As("Administrator", "checkin").exit_code, 0);
  ASSERT_EQ(As("bob", "checkout").exit_code, 0);
  ASSERT_EQ(As("bob", "add-group BobsGroup").exit_code, 0);

  // Administrator's group holds the right to override a check-out; bob's hold is state 4.
  EXPECT_EQ(Out("Administrator", "status").find("check-out state: 4\n") != std::string::npos,
            true);
  const HostRun undo = As("Administrator", "{yes} undo-checkout");
  ASSERT_EQ(undo.exit_code, 0) << undo.err;
  EXPECT_EQ(undo.out, "check-out state: 0\n");
  EXPECT_EQ(Out("bob", "groups"), "Administrators\nEveryone\n");
  EXPECT_NE(Out("bob", "status").find("check-out state: 0\n"), std::string::npos);
  EXPECT_NE(Out("bob", "audit").find("bob"), std::string::npos) << "the undo names the holder";
}

TEST_F(CheckOutPromises, AChangeThatIsNotStoredLeavesNoAuditRecord) {
  ASSERT_EQ(As("Administrator", "checkout").exit_code, 0);
  Sql("CREATE TRIGGER refuse BEFORE INSERT ON working_streams BEGIN SELECT RAISE(ABORT, 'full');"
      " END");
  const HostRun refused = As("Administrator", "add-group Lost");
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("gatrix-host: the change was not saved: "), std::string::npos)
      << refused.err;
  EXPECT_EQ(Out("Administrator", "audit").find("Lost"), std::string::npos);

  Sql("DROP TRIGGER refuse");
  ASSERT_EQ(As("Administrator", "add-group Kept").exit_code, 0);
  const std::string audit = Out("Administrator", "audit");
  EXPECT_NE(audit.find("Kept"), std::string::npos) << audit;
  EXPECT_EQ(audit.find("Lost"), std::string::npos) << audit;
  EXPECT_EQ(Out("Administrator", "groups"), "Administrators\nEveryone\nKept\n");
}

}  // namespace
