// map-account driven in process as gatrix-host runs it, over the host's account service with a
// domain PLANT: "Administrator" checks the data set out and switches the security provider to
// Windows, then maps users through the record's account dialog; after the check-in a mapped
// account logs in with its Windows password.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/apps/command_fixture.h"

namespace {

using Outcome = CommandOutcome;

constexpr char kWindowsPassword[] = "Win-pass1";

class MapAccount : public InProcessCommands {
 protected:
  void SetUp() override {
    InProcessCommands::SetUp();
    AccountServiceConfig accounts = GetAccountServiceConfig();
    accounts.local_name = "WS01";
    SetAccountServiceConfig(accounts);
    AddUsers({{"jdoe", "Jdoe-pass1"}});
    for (const char* name : {"Administrator", "jdoe", "root"}) {
      ASSERT_EQ(AddAccount(accounts.accounts_path, "PLANT", name, u"Win-pass1", 1000, 0), S_OK);
    }
  }
  Outcome Run(CommandFunction command, std::vector<std::string> args,
              const std::string& passwords = "") {
    return RunAs("Administrator", command, args, passwords);
  }
  Outcome Map(const std::string& user, const std::string& account,
              const std::string& passwords = "") {
    return Run(RunMapAccountCommand, {user, account}, passwords);
  }
  // The user's SecureAuthority and SecureLoginName as `show user` prints them.
  std::string AccountOf(const std::string& user) {
    const Outcome run = Run(RunShowUserCommand, {user});
    const auto value = [&](const std::string& name) {
      const size_t at = run.out.find("\n" + name + "\t");
      if (at == std::string::npos) return std::string("?");
      const size_t from = at + name.size() + 2;
      return run.out.substr(from, run.out.find('\n', from) - from);
    };
    return value("SecureAuthority") + "\\" + value("SecureLoginName");
  }
  // Windows authentication starts only with "Administrator" mapped: the settings show the
  // account dialog, where its account is picked from the domain's list, and then the Windows
  // password's confirmation.
  void SwitchToWindows() {
    ASSERT_EQ(Run(RunCheckOutCommand, {}).exit_code, 0);
    presenter_.OnDialog(101).Click(1048).SelectText(1044, "Administrator").OK();
    presenter_.OnDialog(209).Type(1079, kWindowsPassword).Type(1080, kWindowsPassword).OK();
    const Outcome run = Run(RunSetSettingsCommand, {"SecurityProvider", "1"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    ASSERT_EQ(AccountOf("Administrator"), "PLANT\\Administrator");
  }
};

TEST_F(MapAccount, AUserAndTheAdministratorAreMappedAndTheAccountLogsIn) {
  Outcome run = Map("jdoe", "PLANT\\jdoe");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("the security provider is not Windows"), std::string::npos) << run.err;

  SwitchToWindows();
  run = Map("JDOE", "plant\\JDOE");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(AccountOf("jdoe"), "plant\\JDOE");

  // The administrator's edits take no typing: its account is picked from the domain's list and
  // its Windows password confirmed, the two lines after the login's. It is the account the
  // switch mapped, which changes nothing.
  run = Map("Administrator", "PLANT\\Administrator",
            std::string(kWindowsPassword) + "\n" + kWindowsPassword + "\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(AccountOf("Administrator"), "PLANT\\Administrator");

  ASSERT_EQ(Run(RunCheckInCommand, {}).exit_code, 0);
  login_passwords_["PLANT\\jdoe"] = kWindowsPassword;
  run = RunAs("PLANT\\jdoe", RunUsersCommand, {});
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

TEST_F(MapAccount, AnUnknownAccountGoesThroughTheWarning) {
  SwitchToWindows();
  presenter_.OnDialog(224).OK();
  Outcome run = Map("jdoe", "PLANT\\ghost");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(AccountOf("jdoe"), "PLANT\\ghost");

  presenter_.OnDialog(224).Cancel();
  run = Map("jdoe", "PLANT\\phantom");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("gatrix-host: jdoe is not mapped to PLANT\\phantom\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(AccountOf("jdoe"), "PLANT\\ghost");
}

TEST_F(MapAccount, TheAdministratorsAccountMustBeListedAndItsPasswordRight) {
  SwitchToWindows();
  struct Case {
    const char* account;
    std::string passwords;
    const char* err;
  } cases[] = {
      {"OFFICE\\Administrator", "", "neither the computer nor the domain is OFFICE"},
      {"PLANT\\nobody", "", "PLANT lists no account nobody"},
      {"PLANT\\root", "wrong\nwrong\n", "the account dialog did not take the account"},
      {"PLANT\\root", "Win-pass1\nWin-pass2\n", "the account dialog did not take the account"},
  };
  for (const Case& c : cases) {
    const Outcome run = Map("Administrator", c.account, c.passwords);
    EXPECT_EQ(run.exit_code, 1) << c.account;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
  EXPECT_EQ(AccountOf("Administrator"), "PLANT\\Administrator") << "the switch's mapping stays";
  for (const ShownBox& box : presenter_.boxes()) EXPECT_EQ(box.caption, "Windows Password");
  EXPECT_EQ(presenter_.boxes().size(), 2u) << "one refusal of each confirmation";
}

TEST_F(MapAccount, ArgumentsThatCannotBeAnAccountAreBadUsage) {
  const std::string long_domain(131, 'D');
  const std::string long_name(21, 'n');
  const std::vector<std::vector<std::string>> cases = {
      {"", "PLANT\\jdoe"},           {"jdoe", "PLANTjdoe"},
      {"jdoe", "\\jdoe"},            {"jdoe", "PLANT\\"},
      {"jdoe", long_domain + "\\x"}, {"jdoe", "PLANT\\" + long_name},
  };
  for (const auto& args : cases) {
    const Outcome run = Run(RunMapAccountCommand, args);
    EXPECT_EQ(run.exit_code, 2) << args[0] << " " << args[1];
    EXPECT_NE(run.err.find("gatrix-host: map-account: "), std::string::npos) << run.err;
  }
  EXPECT_EQ(Map("jdoe", std::string(130, 'D') + "\\" + std::string(20, 'n')).exit_code, 1)
      << "the longest account passes to the record, which shows no account yet";
}

}  // namespace
