// gatrix-host status in a separate process: the host registers the built extension in a fresh
// home, loads it through that registration as a host does, starts the manager in the mode and
// login state it is given, and prints exactly its four lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class StatusCommand : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "gatrix-status-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Logs in as the user the arguments name: "Administrator" with a new data set's empty
  // password, else "_Administrator".
  HostRun Host(const std::string& arguments) {
    const bool administrator = arguments.find("--user Administrator") != std::string::npos;
    return RunHostBinary("--home '" + dir_ + "/home' --password-stdin " + arguments,
                         administrator ? "\n" : AdminLogin());
  }

  std::string dir_;
};

TEST_F(StatusCommand, StartsTheRegisteredManagerAndPrintsItsState) {
  const struct {
    const char* arguments;
    const char* expected;
  } cases[] = {
      // The first run finds no data set and creates and checks in one, which nobody holds.
      {"status", "mode: framework\nlogin state: 2\nactive: yes\ncheck-out state: 0\n"},
      {"--standalone --user Administrator --server SRV status",
       "mode: standalone\nlogin state: 2\nactive: yes\ncheck-out state: 0\n"},
      {"--login-state 1 status",
       "mode: framework\nlogin state: 1\nactive: no\ncheck-out state: 5\n"},
      {"--standalone --login-state 0 status",
       "mode: standalone\nlogin state: 0\nactive: no\ncheck-out state: 5\n"},
      {"--login-state 3 status",
       "mode: framework\nlogin state: 3\nactive: yes\ncheck-out state: 0\n"},
  };
  for (const auto& c : cases) {
    const HostRun run = Host(c.arguments);
    EXPECT_EQ(run.exit_code, 0) << c.arguments << "\n" << run.err;
    EXPECT_EQ(run.out, c.expected) << c.arguments;
    EXPECT_EQ(run.err, "") << c.arguments;
  }
  // The first run registered the extension in the home, which the later runs loaded it from.
  const std::string registry = ReadFile(dir_ + "/home/registry.reg");
  EXPECT_NE(registry.find("Gatrix.so"), std::string::npos);
  EXPECT_NE(registry.find("\"Suppress Security Update Warning\"=dword:ffffffff"),
            std::string::npos);
}

TEST_F(StatusCommand, RefusesABadLoginStateAsBadUsage) {
  const HostRun run = Host("--login-state 7 status");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "gatrix-host: --login-state: needs a state from 0 to 3, not \"7\"\n"
            "Run 'gatrix-host --help' or 'gatrix-host status --help' for the usage.\n");
}

}  // namespace
