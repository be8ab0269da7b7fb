// The command line of gatrix-host as scripts depend on it: every usage error exits 2 with a
// message naming the bad argument, --help prints to standard output and exits 0, a refused
// operation exits 1, and global options belong before the command.
#include <gtest/gtest.h>

#include <string>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

TEST(CommandLine, ExitCodesAndMessagesNameTheBadArgument) {
  host_test::HomeFolder folder;
  const std::string dir = folder.path();
  const std::string home = "--home '" + dir + "/home' ";
  // The commands that run the manager log in first.
  const std::string login = home + "--password-stdin ";
  const std::string long_name(256, 'a');
  const std::string longest_name(255, 'a');
  std::string longest_accented;  // 255 characters in 510 bytes
  for (int i = 0; i < 255; ++i) longest_accented += "\xC3\xA9";
  const struct {
    std::string arguments;
    std::string input;
    int exit_code;
    std::string out;  // a part of standard output
    std::string err;  // a part of the error output; empty: there is none
  } cases[] = {
      {"", "", 2, "", "gatrix-host: A subcommand is required\n"},
      {"--help", "", 0, "Usage: gatrix-host [OPTIONS] SUBCOMMAND", ""},
      {"export --help", "", 0, "Usage: gatrix-host export [OPTIONS] DIR", ""},
      {"accounts add --help", "", 0, "Usage: gatrix-host accounts add [OPTIONS] DOMAIN NAME", ""},
      {"set perms --help", "", 0,
       "Usage: gatrix-host set perms [OPTIONS] GROUP AREA RIGHT VALUE", ""},
      {"rename group --help", "", 0, "Usage: gatrix-host rename group [OPTIONS] OLD NEW", ""},
      {"show --help", "", 0, "Subcommands:\n  group ", ""},
      {"show perms Everyone", "", 2, "", "AREA is required\n"},
      {"bogus", "", 2, "", "gatrix-host: unknown command \"bogus\"\n"},
      {"accounts remove x", "", 2, "", "unknown command \"accounts remove\"\n"
                                       "Run 'gatrix-host --help' or 'gatrix-host accounts --help'"},
      {"--nonsense status", "", 2, "", "--nonsense"},
      {home + "export", "", 2, "", "DIR is required\n"},
      {home + "export a b", "", 2, "", "not expected: b\n"},
      {home + "status extra", "", 2, "", "not expected: extra\n"},
      // A global option after the command is not taken for the command.
      {home + "status --user bob", "", 2, "", "--user"},
      {home + "--login-state 4 status", "", 2, "", "--login-state: needs a state from 0 to 3"},
      {home + "--login-state 12 status", "", 2, "", "--login-state: needs a state from 0 to 3"},
      {home + "--login-state", "", 2, "", "--login-state"},
      {home + "--user '' audit", "", 2, "", "--user: needs a name of 1 to 255 characters"},
      {home + "--user \"$(printf 'bad\\377')\" audit", "", 2, "", "--user: needs a name"},
      {home + "--user " + long_name + " audit", "", 2, "", "--user: needs a name"},
      {home + "--user " + longest_name + " audit", "", 0, "", ""},
      {home + "--user " + longest_accented + " audit", "", 0, "", ""},
      {home + "--answers '" + dir + "/missing' status", "", 2, "", "--answers"},
      {home + "--answers '" + dir + "' status", "", 2, "", "--answers"},
      // Nobody can be asked for the password: neither --password-stdin nor a terminal.
      {home + "accounts add CORP alice", "S3cret\n", 2, "", "--password-stdin"},
      {home + "--password-stdin accounts add CORP alice", "S3cret\n", 0, "added CORP\\alice\n",
       ""},
      {home + "--login-state 1 checkout", "", 1, "",
       "checkout needs a logged-in user"},
      {login + "status", AdminLogin(), 0, "check-out state: 0\n", ""},
      {"add-user --help", "", 0, "Usage: gatrix-host add-user [OPTIONS] NAME", ""},
      {"join alice", "", 2, "", "GROUP is required\n"},
      // A password is asked, never taken from the command line.
      {home + "set user alice Password S3cret", "", 2, "", "never given on the command line"},
      {home + "add-user bob", "S3cret\nS3cret\n", 2, "", "--password-stdin"},
      {login + "show user _administrator", AdminLogin(), 1, "", "_Administrator is the built-in"},
  };
  for (const auto& c : cases) {
    const HostRun run = RunHostBinary(c.arguments, c.input);
    const std::string what = c.arguments.substr(0, 120);
    EXPECT_EQ(run.exit_code, c.exit_code) << what << "\n" << run.err;
    EXPECT_NE(run.out.find(c.out), std::string::npos) << what << "\n" << run.out;
    if (c.err.empty()) {
      EXPECT_EQ(run.err, "") << what;
    } else {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << what << "\n" << run.err;
    }
    if (c.exit_code == 2) {
      EXPECT_EQ(run.out, "") << what << ": usage errors print no records";
    }
  }
}

// Every --help ends with the exit codes; the paragraph on the signing commands comes with the
// program's own help and theirs only.
TEST(CommandLine, HelpRepeatsTheSigningParagraphOnlyWhereItApplies) {
  const struct {
    const char* arguments;
    bool signing;
  } cases[] = {
      {"--help", true},        {"esig-approve --help", true}, {"auth-group --help", true},
      {"in-group --help", true}, {"checkout --help", false},  {"show user --help", false},
      {"accounts --help", false},
  };
  for (const auto& c : cases) {
    const HostRun run = RunHostBinary(c.arguments);
    EXPECT_EQ(run.exit_code, 0) << c.arguments;
    EXPECT_NE(run.out.find("Exit codes: 0 done;"), std::string::npos) << c.arguments;
    EXPECT_EQ(run.out.find("The signing commands") != std::string::npos, c.signing)
        << c.arguments << "\n" << run.out;
  }
}

}  // namespace
