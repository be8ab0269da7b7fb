// map-account in the built gatrix-host as a script runs it: the warning about an account the
// service does not know is answered from --answers, and without an answer it is cancelled.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

TEST(MapAccountCommandLine, TheWarningIsAnsweredFromTheAnswersFile) {
  host_test::HomeFolder folder;
  const std::string home = folder.path() + "/home";
  ASSERT_TRUE(AddUserAtCommandLine(home, "jdoe", "Jdoe1"));
  const std::string admin = "--home '" + home + "' --user Administrator --password-stdin ";
  ASSERT_EQ(RunHostBinary("--home '" + home + "' --password-stdin accounts add PLANT"
                          " Administrator",
                          "Plant-Admin1\n")
                .exit_code,
            0);
  ASSERT_EQ(RunHostBinary(admin + "checkout", "\n").exit_code, 0);
  // Windows authentication needs "Administrator" mapped first: its account picked from the
  // domain's list, its Windows password confirmed from standard input.
  const std::string answers = folder.path() + "/answers";
  std::ofstream(answers) << "click 1048\nselect 1044 0\nok\ntype 1079\ntype 1080\nok\n";
  HostRun run = RunHostBinary(admin + "--answers '" + answers +
                                  "' set settings SecurityProvider 1",
                              "\nPlant-Admin1\nPlant-Admin1\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;

  std::ofstream(answers, std::ios::trunc) << "ok\n";
  run = RunHostBinary(admin + "--answers '" + answers + "' map-account jdoe 'PLANT\\ghost'", "\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  run = RunHostBinary(admin + "show user jdoe", "\n");
  EXPECT_NE(run.out.find("\nSecureLoginName\tghost\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\nSecureAuthority\tPLANT\n"), std::string::npos) << run.out;

  run = RunHostBinary(admin + "map-account jdoe 'PLANT\\other'", "\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("gatrix-host: jdoe is not mapped to PLANT\\other\n"), std::string::npos)
      << run.err;
  EXPECT_EQ(RunHostBinary(admin + "map-account 'PLANT\\other'", "\n").exit_code, 2);
  EXPECT_EQ(RunHostBinary("map-account --help").exit_code, 0);
}

}  // namespace
