// Runs gatrix-host's commands in process as the program runs them: the built extension loaded
// through the home's registry, the host's classes registered, a scripted presenter answering the
// boxes, passwords read as --password-stdin reads them, and both output streams captured.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "host/account_service.h"
#include "host/framework_classes.h"
#include "platform/system/trace.h"
#include "platform/ui/password_source.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/host/store_fixture.h"
#include "tests/support/bin_path.h"
#include "tests/support/login_input.h"

using CommandFunction = int (*)(const HostOptions&, const CommandArgs&);

struct CommandOutcome {
  int exit_code = -1;
  std::string out;
  std::string err;
};

class InProcessCommands : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RegisterHostClasses(), S_OK);
    options_.home = folder_.path() + "/home";
    options_.extension = BinPath("Gatrix.so");
    AccountServiceConfig accounts;
    accounts.accounts_path = AccountsFilePath(options_.home);
    SetAccountServiceConfig(std::move(accounts));
  }
  void TearDown() override {
    RevokeHostClasses();
    EXPECT_TRUE(presenter_.Problems().empty()) << presenter_.Problems().front();
  }

  // Logs in as `user` with the password `login_passwords_` keeps for it; `passwords` is what
  // standard input holds for --password-stdin after the login's line. `command` is called as a
  // CommandFunction is.
  template <typename Command>
  CommandOutcome RunAs(const std::string& user, Command command,
                       const CommandArgs& args, const std::string& passwords = "") {
    const auto login = login_passwords_.find(user);
    if (login == login_passwords_.end()) {
      ADD_FAILURE() << "no login password for " << user;
      return {};
    }
    return RunWithInput(user, command, args, login->second + "\n" + passwords);
  }

  // Runs `command` as `user` with standard input holding `input`, the login's line included.
  template <typename Command>
  CommandOutcome RunWithInput(const std::string& user, Command command,
                              const CommandArgs& args, const std::string& passwords) {
    int input[2];
    EXPECT_EQ(pipe(input), 0);
    EXPECT_EQ(write(input[1], passwords.data(), passwords.size()),
              static_cast<ssize_t>(passwords.size()));
    close(input[1]);
    PasswordSource source = PasswordSource::Lines(input[0]);
    HostOptions options = options_;
    options.user = user;
    options.password_stdin = true;
    options.passwords = &source;
    PresenterScope scope(presenter_);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    CommandOutcome outcome;
    outcome.exit_code = command(options, args);
    outcome.out = testing::internal::GetCapturedStdout();
    outcome.err = testing::internal::GetCapturedStderr();
    close(input[0]);
    return outcome;
  }

  // Makes each user (name, password) as "Administrator" does: check-out, add-user, check-in.
  // Each then logs in with its password.
  void AddUsers(const std::vector<std::pair<std::string, std::string>>& users) {
    ASSERT_EQ(RunAs("Administrator", RunCheckOutCommand, {}).exit_code, 0);
    for (const auto& [name, password] : users) {
      const CommandOutcome run =
          RunAs("Administrator", RunAddUserCommand, {name}, password + "\n" + password + "\n");
      ASSERT_EQ(run.exit_code, 0) << run.err;
      login_passwords_[name] = password;
    }
    ASSERT_EQ(RunAs("Administrator", RunCheckInCommand, {}).exit_code, 0);
  }

  host_test::HomeFolder folder_;
  HostOptions options_;
  // The users of a new data set; a test adds the users it makes.
  std::map<std::string, std::string> login_passwords_ = {{"_Administrator", kAdminPassword},
                                                         {"Administrator", ""}};
  ScriptedPresenter presenter_;
  // The extension's debug output stays off the command's error stream, as in gatrix-host.
  ScopedTraceSink quiet_{[](std::string_view) {}};
};
