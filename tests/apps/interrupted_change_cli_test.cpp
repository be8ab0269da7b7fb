// The commands that only read, after a command was killed in the middle of a save: SQLite's
// journal of the unfinished change lies beside the store. Where the home may be written they
// roll it back and read the last committed state; where it may not, they say what is wrong.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/host/file_bytes.h"
#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

// A change of every stream and of the audit log, cut off half-way.
constexpr const char* kChangeOfEveryStreamAndTheAudit =
    "UPDATE streams SET data = zeroblob(200000); DELETE FROM audit;";

class InterruptedChangeCommandLine : public testing::Test {
 protected:
  void SetUp() override {
    home_ = folder_.path() + "/home";
    // A data set and an audit record.
    ASSERT_EQ(Host("--user Administrator --password-stdin checkout", "\n").exit_code, 0);
  }
  HostRun Host(const std::string& arguments, const std::string& input = "") {
    return RunHostBinary("--home '" + home_ + "' " + arguments, input);
  }
  std::string store() const { return home_ + "/store.db"; }

  host_test::HomeFolder folder_;
  std::string home_;
};

TEST_F(InterruptedChangeCommandLine, AReaderRollsItBackWhereTheHomeMayBeWritten) {
  const std::string exported = folder_.path() + "/exported";
  const HostRun audit_before = Host("audit");
  ASSERT_EQ(audit_before.exit_code, 0) << audit_before.err;
  ASSERT_NE(audit_before.out, "");
  ASSERT_EQ(Host("export '" + exported + "'").exit_code, 0);
  const std::string users_before = host_test::ReadFile(exported + "/Users");

  for (const char* command : {"audit", "export"}) {
    host_test::KillAWriterInItsChange(store(), kChangeOfEveryStreamAndTheAudit);
    const HostRun run =
        std::string(command) == "audit" ? Host("audit") : Host("export '" + exported + "'");
    EXPECT_EQ(run.exit_code, 0) << command << "\n" << run.err;
    EXPECT_EQ(run.err, "") << command;
    EXPECT_NE(access((store() + "-journal").c_str(), F_OK), 0) << command;
  }
  EXPECT_EQ(host_test::ReadFile(exported + "/Users"), users_before);
  const HostRun audit_after = Host("audit");
  EXPECT_EQ(audit_after.out, audit_before.out) << audit_after.err;
}

TEST_F(InterruptedChangeCommandLine, AReaderWhoMayNotWriteTheHomeIsToldWhy) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may write any folder";
  host_test::KillAWriterInItsChange(store(), kChangeOfEveryStreamAndTheAudit);
  ASSERT_EQ(chmod(home_.c_str(), 0555), 0);
  for (const std::string& command :
       {std::string("audit"), "export '" + folder_.path() + "/exported'"}) {
    const HostRun run = Host(command);
    EXPECT_EQ(run.exit_code, 1) << command;
    EXPECT_EQ(run.err, "gatrix-host: " + store() +
                           " has an unfinished change left by an interrupted command; a command"
                           " run by a user who may write the home finishes it\n")
        << command;
    EXPECT_EQ(run.out, "") << command;
  }
  ASSERT_EQ(chmod(home_.c_str(), 0700), 0);
  const HostRun run = Host("audit");
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

}  // namespace
