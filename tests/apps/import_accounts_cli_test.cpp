// Importing Windows accounts with the built gatrix-host as a script does it: the account picker
// answered from --answers under a check-out, one line per user made, and the new users logging
// in as their accounts once the data set is checked in.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"

namespace {

class ImportAccountsCommandLine : public testing::Test {
 protected:
  void SetUp() override {
    // "Administrator" last: its account is the one Windows authentication starts with.
    for (const char* name : {"alice", "bob", "carol", "Administrator"}) {
      ASSERT_EQ(RunHostBinary(Home() + "--password-stdin accounts add CORP " + name,
                              std::string(name) + "-Pw1\n")
                    .exit_code,
                0);
    }
  }

  std::string Home() const { return "--home '" + folder_.path() + "/home' "; }

  // As a new data set's "Administrator", whose password is empty; `passwords` follow the
  // login's line.
  HostRun Admin(const std::string& arguments, const std::string& answers = "",
                const std::string& passwords = "") {
    std::string global = Home() + "--user Administrator --password-stdin ";
    if (!answers.empty()) {
      const std::string path = folder_.path() + "/answers";
      std::ofstream(path, std::ios::binary | std::ios::trunc) << answers;
      global += "--answers '" + path + "' ";
    }
    return RunHostBinary(global + arguments, "\n" + passwords);
  }

  host_test::HomeFolder folder_;
};

TEST_F(ImportAccountsCommandLine, ChosenAccountsBecomeUsersWhoLogInAsTheirAccounts) {
  ASSERT_EQ(Admin("checkout").exit_code, 0);
  HostRun run = Admin("import-accounts", "ok\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "gatrix-host: import-accounts is not available: the users are not Windows"
                     " accounts (the security provider is \"Access Control Users\")\n")
      << "the own user list imports nothing";
  // The administrator's account from the domain's list, then its Windows password twice.
  run = Admin("set settings SecurityProvider 1",
              "click 1048\nselect 1044 3\nok\ntype 1079\ntype 1080\nok\n",
              "Administrator-Pw1\nAdministrator-Pw1\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  const struct {
    const char* answers;
    int exit_code;
    const char* out;
  } cases[] = {
      // The domain lists "Administrator" first: alice and carol are 1 and 3.
      {"select 1118 1\nselect 1122 1,3\nclick 1075\ncancel\n", 1, ""},
      {"select 1118 1\nselect 1122 1,3\nclick 1075\nok\n", 0, "alice\tCORP\talice\n"
                                                              "carol\tCORP\tcarol\n"},
      // Both are users now: the pane says so, and OK with nothing added is no failure.
      {"select 1118 1\nselect 1122 1\nclick 1075\nok\n", 0, ""},
  };
  for (const auto& c : cases) {
    run = Admin("import-accounts", c.answers);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.answers << run.err;
    EXPECT_EQ(run.out, c.out) << c.answers;
  }
  EXPECT_NE(run.err.find("Output ["), std::string::npos) << run.err;
  ASSERT_EQ(Admin("checkin").exit_code, 0);

  run = RunHostBinary(Home() + "--user 'CORP\\carol' --password-stdin users", "carol-Pw1\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("carol\n"), std::string::npos) << run.out;
  run = RunHostBinary(Home() + "--user 'CORP\\carol' --password-stdin users", "alice-Pw1\n");
  EXPECT_EQ(run.exit_code, 3) << run.err;
}

}  // namespace
