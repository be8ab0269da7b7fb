// A data set the extension finds damaged, as the built gatrix-host meets it: whatever a command
// printed is incomplete and nothing it changed was saved, so it ends with one message and exit
// 1 (a command's own failure code stays), after its output.
#include <gtest/gtest.h>

#include <string>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

constexpr char kDamagedDataSetMessage[] =
    "gatrix-host: the access-control data is damaged: the output is incomplete and nothing was"
    " saved\n";

class DamagedDataSetCommandLine : public testing::Test {
 protected:
  void SetUp() override {
    home_ = folder_.path() + "/home";
    for (const char* step : {"checkout", "add-group G3", "add-group G4"}) {
      ASSERT_EQ(Admin(step).exit_code, 0) << step;
    }
  }

  HostRun Admin(const std::string& command) {
    return RunHostBinary("--home '" + home_ + "' --password-stdin --user Administrator " + command,
                         "\n");
  }

  // The holder's working copy, read as another process of the holder would.
  host_test::Streams Stored() {
    ComPtr<GdxLocal> local =
        host_test::MakeLocal(home_, "Administrator", host_test::ThisMachine());
    host_test::Streams streams;
    EXPECT_EQ(host_test::ReadDocument(local.Get(), &streams), S_OK);
    local->Shutdown();
    return streams;
  }
  // Commits the data set again as its holder, the "Groups" stream without its last `cut` bytes.
  void StoreWithGroupsCutShort(size_t cut) {
    host_test::Streams streams = Stored();
    ASSERT_EQ(streams.at(0).first, u"Groups");
    ASSERT_GT(streams[0].second.size(), cut);
    streams[0].second.resize(streams[0].second.size() - cut);
    ComPtr<GdxLocal> holder =
        host_test::MakeLocal(home_, "Administrator", host_test::ThisMachine());
    ASSERT_EQ(host_test::WriteDocument(holder.Get(), streams), S_OK);
    holder->Shutdown();
  }

  host_test::HomeFolder folder_;
  std::string home_;
};

TEST_F(DamagedDataSetCommandLine, ACommandThatMetDamageFailsAfterItsOutput) {
  HostRun whole = Admin("groups");
  EXPECT_EQ(whole.exit_code, 0);
  EXPECT_EQ(whole.out, "Administrators\nEveryone\nG3\nG4\n");
  EXPECT_EQ(whole.err, "");
  // The last group is cut short: the three before it are read.
  ASSERT_NO_FATAL_FAILURE(StoreWithGroupsCutShort(10));
  const host_test::Streams damaged = Stored();
  const struct {
    const char* command;
    int exit_code;
    const char* out;  // null: not compared
  } cases[] = {
      {"groups", 1, "Administrators\nEveryone\nG3\n"},
      {"users", 1, nullptr},
      // Changed in memory, where the damage keeps it.
      {"set perms G3 Melcor Get 0", 1, ""},
      // A command's own usage failure keeps its code.
      {"set perms G3 Melcor NoSuchRight 0", 2, ""},
  };
  for (const auto& c : cases) {
    const HostRun run = Admin(c.command);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.command << "\n" << run.err;
    if (c.out != nullptr) {
      EXPECT_EQ(run.out, c.out) << c.command;
    } else {
      EXPECT_NE(run.out, "") << c.command;
    }
    // After the extension's own box, the host's verdict ends the error stream.
    ASSERT_GE(run.err.size(), sizeof kDamagedDataSetMessage - 1) << c.command;
    EXPECT_EQ(run.err.substr(run.err.size() - (sizeof kDamagedDataSetMessage - 1)),
              kDamagedDataSetMessage)
        << c.command << "\n" << run.err;
    EXPECT_EQ(Stored(), damaged) << c.command << ": nothing was saved";
  }
  // Whoever fails to log in is not told about the damage.
  const HostRun refused = RunHostBinary(
      "--home '" + home_ + "' --password-stdin --user Administrator groups", "wrong\n");
  EXPECT_EQ(refused.exit_code, 3);
  EXPECT_EQ(refused.err, "gatrix-host: login failed: wrong password\n");
  EXPECT_EQ(refused.out, "");
}

}  // namespace
