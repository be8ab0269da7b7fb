// The settings commands of the built gatrix-host as scripts run them: the records on standard
// output, and a value the settings refuse answered with their own message on standard error.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

class SettingsCommandLine : public testing::Test {
 protected:
  // With `answers`, the dialogs are answered from a file of those lines.
  HostRun Host(const std::string& arguments, const std::string& answers = "") {
    std::string global = "--home '" + folder_.path() + "/home' --user Administrator ";
    if (!answers.empty()) {
      const std::string path = folder_.path() + "/answers";
      std::ofstream(path, std::ios::binary | std::ios::trunc) << answers;
      global += "--answers '" + path + "' ";
    }
    // A new data set's "Administrator" logs in with the empty password.
    return RunHostBinary(global + "--password-stdin " + arguments, "\n");
  }

  // As the user `login` with standard input `input` (the login's line first) and, when given,
  // the dialogs and boxes answered from `answers`.
  HostRun As(const std::string& login, const std::string& arguments, const std::string& input,
             const std::string& answers = "") {
    std::string global = "--home '" + folder_.path() + "/home' --user '" + login +
                         "' --password-stdin ";
    if (!answers.empty()) {
      const std::string path = folder_.path() + "/answers";
      std::ofstream(path, std::ios::binary | std::ios::trunc) << answers;
      global += "--answers '" + path + "' ";
    }
    return RunHostBinary(global + arguments, input);
  }

  host_test::HomeFolder folder_;
};

TEST_F(SettingsCommandLine, ShowAndSetAsScriptsUseThem) {
  HostRun run = Host("show settings");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("\nMinPasswordLength\t0\n"), std::string::npos) << run.out;
  // Signatures are off in a new data set: their own rows are not shown.
  EXPECT_EQ(run.out.find("\nESigProperties."), std::string::npos) << run.out;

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

TEST_F(SettingsCommandLine, WindowsAuthenticationStartsWithTheAdministratorMapped) {
  ASSERT_EQ(RunHostBinary("--home '" + folder_.path() + "/home' --password-stdin accounts add"
                          " CORP Administrator",
                          "Corp-Admin1\n")
                .exit_code,
            0);
  ASSERT_EQ(Host("checkout").exit_code, 0);
  // Nobody to ask: the account dialog is cancelled, which refuses the change.
  HostRun run = Host("set settings SecurityProvider 1");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("SecurityProvider was not changed"), std::string::npos) << run.err;

  const struct {
    const char* value;
    const char* err;
  } unlisted[] = {{"2", "\"2\" is not an entry of SecurityProvider: one of 0 \"Access Control"
                        " Users\", 1 \"Windows Authentication\""},
                  {"windows authentication", "is not an entry of SecurityProvider"}};
  for (const auto& c : unlisted) {
    run = Host(std::string("set settings SecurityProvider '") + c.value + "'");
    EXPECT_EQ(run.exit_code, 2) << c.value;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }

  // The domain's list, its only account, OK; then the Windows password twice from standard
  // input, never from the answers.
  run = As("Administrator", "set settings SecurityProvider 'Windows Authentication'",
           "\nCorp-Admin1\nCorp-Admin1\n",
           "click 1048\nselect 1044 0\nok\ntype 1079\ntype 1080\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out.find("Corp-Admin1"), std::string::npos);
  run = Host("show user Administrator");
  EXPECT_NE(run.out.find("\nSecureLoginName\tAdministrator\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nSecureAuthority\tCORP\n"), std::string::npos) << run.out;
  ASSERT_EQ(Host("checkin").exit_code, 0);

  // Now the Windows account logs in as the administrator; going back to the own list needs a
  // Yes that nobody without a terminal can give.
  const std::string account = "CORP\\Administrator";
  ASSERT_EQ(As(account, "checkout", "Corp-Admin1\n").exit_code, 0);
  const std::string audit_before = As(account, "audit", "Corp-Admin1\n").out;
  run = As(account, "set settings SecurityProvider 0", "Corp-Admin1\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("SecurityProvider was not changed"), std::string::npos) << run.err;
  run = As(account, "show settings", "Corp-Admin1\n");
  EXPECT_NE(run.out.find("\nSecurityProvider\t1\n"), std::string::npos) << run.out;
  EXPECT_EQ(As(account, "audit", "Corp-Admin1\n").out, audit_before);
}

TEST_F(SettingsCommandLine, EditOpensASettingsDialogAndStoresWhatOkLeaves) {
  HostRun run = Host("edit settings PlantAreas", "ok\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("checked out"), std::string::npos) << run.err;
  ASSERT_EQ(Host("checkout").exit_code, 0);
  EXPECT_EQ(Host("edit settings MinPasswordLength", "ok\n").exit_code, 2);
  run = Host("edit settings PlantAreas", "type 1108 Beta\\nalpha\\nALPHA\\n\\nGamma\ncancel\n");
  EXPECT_EQ(run.exit_code, 1);
  run = Host("edit settings PlantAreas", "type 1108 Beta\\nalpha\\nALPHA\\n\\nGamma\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The signature rows are hidden, and not edited, while signatures are off.
  EXPECT_EQ(Host("edit settings ESigProperties.VerifyPrompt", "type 1087 Sign\\nhere\nok\n")
                .exit_code,
            1);
  ASSERT_EQ(Host("set settings ESigStatus 1").exit_code, 0);
  EXPECT_EQ(Host("edit settings ESigProperties.VerifyPrompt", "type 1087 Sign\\nhere\nok\n")
                .exit_code,
            0);
  ASSERT_EQ(Host("checkin").exit_code, 0);

  // The stored text: its length in bytes with the terminator, then UTF-16LE units.
  ASSERT_EQ(Host("export '" + folder_.path() + "/out'").exit_code, 0);
  std::ifstream file(folder_.path() + "/out/ACProperties", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  std::string stored("\x2A\0\0\0", 4);
  for (char c : std::string("alpha\r\nBeta\r\nGamma\r\n")) stored += std::string{c, '\0'};
  stored += std::string(2, '\0');
  EXPECT_NE(bytes.find(stored), std::string::npos);
  stored.clear();
  for (char c : std::string("Sign\r\nhere")) stored += std::string{c, '\0'};
  EXPECT_NE(bytes.find(stored), std::string::npos);
}

}  // namespace
