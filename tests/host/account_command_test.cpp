// gatrix-host accounts: an account's password comes only from the password source (standard
// input with --password-stdin, else the terminal), and the listing shows names only.
#include <gtest/gtest.h>

#include <string>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"

namespace host_test {
namespace {

TEST(AccountsCommand, AddsFromStandardInputAndListsNamesOnly) {
  HomeFolder folder;
  const std::string home = "--home '" + folder.path() + "/home' ";  // created by the command
  EXPECT_EQ(RunHostBinary(home + "--password-stdin accounts add CORP alice", "S3cret!\n").exit_code,
            0);
  EXPECT_EQ(RunHostBinary(home + "--password-stdin accounts add CORP ALICE", "other\n").exit_code,
            1);
  // No password on the input.
  EXPECT_EQ(RunHostBinary(home + "--password-stdin accounts add LAB bob", "").exit_code, 1);
  // Neither --password-stdin nor a terminal: nobody can be asked, so the command line is wrong.
  const HostRun unasked = RunHostBinary(home + "accounts add LAB bob", "S3cret!\n");
  EXPECT_EQ(unasked.exit_code, 2);
  EXPECT_NE(unasked.err.find("--password-stdin"), std::string::npos) << unasked.err;
  const HostRun listed = RunHostBinary(home + "accounts list");
  EXPECT_EQ(listed.exit_code, 0);
  EXPECT_EQ(listed.out, "CORP\n  alice\n");
  EXPECT_EQ(listed.out.find("S3cret"), std::string::npos);
}

}  // namespace
}  // namespace host_test
