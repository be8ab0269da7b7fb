// The login every command that runs the manager starts with, as scripts meet it: the password as
// the first line of standard input, each refusal in the password check's words with exit 3, and
// no password at all a usage error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "tests/host/file_bytes.h"
#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

class LoginCommandLine : public testing::Test {
 protected:
  HostRun Host(const std::string& arguments, const std::string& input) {
    return RunHostBinary("--home '" + folder_.path() + "/home' " + arguments, input);
  }

  host_test::HomeFolder folder_;
};

TEST_F(LoginCommandLine, EachOutcomeOfThePasswordCheck) {
  ASSERT_TRUE(AddUserAtCommandLine(folder_.path() + "/home", "bob", "Bob1"));
  const struct {
    const char* arguments;
    std::string input;
    int exit_code;
    const char* err;  // empty: none
  } cases[] = {
      {"--password-stdin status", AdminLogin(), 0, ""},
      // A carriage return before the line end is no part of the password.
      {"--password-stdin status", kAdminPassword + "\r\n", 0, ""},
      {"--password-stdin status", kAdminPassword + " \n", 3,
       "gatrix-host: login failed: wrong password\n"},
      // An empty line is the empty password, which a new data set gives "Administrator".
      {"--user Administrator --password-stdin users", "\n", 0, ""},
      {"--user Administrator --password-stdin users", "x\n", 3, "login failed: wrong password"},
      {"--user BOB --password-stdin users", "Bob1\n", 0, ""},
      {"--user nobody --password-stdin users", "x\n", 3, "login failed: unknown user"},
      // Nobody to ask: no --password-stdin and no terminal, or standard input already ended.
      {"status", AdminLogin(), 2, "--password-stdin"},
      {"--password-stdin status", "", 2, "the login needs the password of _Administrator"},
      // Not logged in: no password asked.
      {"--login-state 1 status", "", 0, ""},
  };
  for (const auto& c : cases) {
    const HostRun run = Host(c.arguments, c.input);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.arguments << "\n" << run.err;
    if (*c.err == '\0') {
      EXPECT_EQ(run.err, "") << c.arguments;
    } else {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << c.arguments << "\n" << run.err;
    }
    if (c.exit_code != 0) {
      EXPECT_EQ(run.out, "") << c.arguments;
    }
  }
}

TEST_F(LoginCommandLine, DisconnectedTooLongAtLoginStateThree) {
  ASSERT_TRUE(AddUserAtCommandLine(folder_.path() + "/home", "bob", "Bob1"));
  const std::string admin = "--user Administrator --password-stdin ";
  ASSERT_EQ(Host(admin + "checkout", "\n").exit_code, 0);
  ASSERT_EQ(Host(admin + "set user bob MaxTimeDisconnected 0", "\n").exit_code, 0);
  ASSERT_EQ(Host(admin + "checkin", "\n").exit_code, 0);
  // A limit of 0 days is passed once the clock, which counts whole seconds, has moved on from
  // bob's creation.
  const time_t made = std::time(nullptr);
  while (std::time(nullptr) <= made) usleep(50'000);

  HostRun run = Host("--user bob --login-state 3 --password-stdin status", "Bob1\n");
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.err, "gatrix-host: login failed: disconnected too long\n");
  EXPECT_EQ(run.out, "");
  // The wrong password is reported first.
  run = Host("--user bob --login-state 3 --password-stdin status", "x\n");
  EXPECT_EQ(run.err, "gatrix-host: login failed: wrong password\n");
  // Online, bob may log in whatever the limit.
  run = Host("--user bob --password-stdin status", "Bob1\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

// A store that cannot be opened stops the login's own manager from starting: that is told with
// the store's reason, never as a refused login, and the data set is left as it is.
TEST_F(LoginCommandLine, AStoreThatCannotBeOpenedIsNoFailedLogin) {
  ASSERT_EQ(Host("--password-stdin status", AdminLogin()).exit_code, 0);
  const std::string store = folder_.path() + "/home/store.db";
  const std::string sound = host_test::ReadFile(store);
  const std::string starting = "gatrix-host: the access-control manager did not start: " + store;
  const std::string anew = "; removing the file starts anew with a new, empty store";
  const struct {
    const char* what;
    std::string bytes;  // what the store file holds; a folder in its place when "folder"
    std::string reason;
  } cases[] = {
      {"cut short", sound.substr(0, 100), " is damaged or not a store of this host"},
      {"cut to nothing", "", " is empty, so the store is damaged" + anew},
      {"no header", "not a store, not at all", " is not a store, or a damaged one" + anew},
      {"folder", "folder", " is not a regular file"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(store);
    if (c.bytes == "folder") {
      ASSERT_TRUE(std::filesystem::create_directory(store));
    } else {
      host_test::WriteFile(store, c.bytes);
    }
    for (const char* user : {"--password-stdin", "--user Administrator --password-stdin"}) {
      const HostRun run = Host(std::string(user) + " users", LoginLineFor(user));
      EXPECT_EQ(run.exit_code, 1) << c.what << " " << user;
      EXPECT_EQ(run.err.rfind(starting + c.reason + " (0x", 0), 0u) << c.what << "\n" << run.err;
      EXPECT_EQ(run.err.find("login failed"), std::string::npos) << c.what;
      EXPECT_EQ(run.out, "") << c.what;
    }
    if (c.bytes != "folder") {
      EXPECT_EQ(host_test::ReadFile(store), c.bytes) << c.what;
    }
  }
}

// A home that may not be written, where the store is still to be made.
TEST_F(LoginCommandLine, AHomeThatMayNotBeWrittenIsNoFailedLogin) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may write any folder";
  const std::string home = folder_.path() + "/home";
  ASSERT_EQ(Host("register", "").exit_code, 0);
  ASSERT_EQ(chmod(home.c_str(), 0555), 0);
  const HostRun run = Host("--password-stdin status", AdminLogin());
  EXPECT_EQ(run.exit_code, 1);
  const std::string expected = "gatrix-host: the access-control manager did not start: cannot"
                               " create " + home + "/store.db: Permission denied (0x";
  EXPECT_EQ(run.err.rfind(expected, 0), 0u) << run.err;
  EXPECT_EQ(run.out, "");
  ASSERT_EQ(chmod(home.c_str(), 0700), 0);
}

}  // namespace
