// The security provider and the automatic login: who may change them, what a change audits,
// and how it reaches the host's authentication mode and the registry.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/framework_security_settings.h"
#include "hostapi/security_settings.h"
#include "module/resource_strings.h"
#include "platform/com/runtime.h"
#include "resources/ids.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/settings_stream_bytes.h"

namespace settings_test {
namespace {

// Each test starts with the host's authentication mode at -1, a value the provider table below
// never writes, so 88 and 116 can tell that nothing reached the host.
class SecurityProviderTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    SetHostAuthenticationMode(-1);
  }
  // Started with Windows authentication and the automatic login `auto_login`.
  void StartWithWindowsProvider(int16_t auto_login, const LoginSetup& setup = {}) {
    // The settings start from a loaded stream with provider 1 (Windows authentication), so a test
    // begins from a state that only a load can give, not from put_ calls.
    Start(setup);
    SettingsStreamFields f;
    f.provider = 1;
    f.auto_login = auto_login;
    ASSERT_EQ(LoadBytes(settings_.Get(), SettingsStreamBytes(f)), S_OK);
  }
  LONG Provider() {
    LONG provider = -1;
    EXPECT_EQ(settings_->get_SecurityProvider(&provider), S_OK);
    return provider;
  }
  VARIANT_BOOL AutoLogin() {
    // 7 is neither 0, 1 nor VARIANT_TRUE (-1), so a getter that writes nothing fails the
    // comparison.
    VARIANT_BOOL value = 7;
    EXPECT_EQ(settings_->get_AutoLogin(&value), S_OK);
    return value;
  }
};

// Leaving provider 1 for 0 while the automatic login is VARIANT_TRUE gives two audit entries,
// provider first and the reset second, and the host ends in mode 1 with the registry value 0.
TEST_F(SecurityProviderTest, BackToTheOwnUserListTurnsATrueAutomaticLoginOff) {
  StartWithWindowsProvider(VARIANT_TRUE);
  EXPECT_EQ(settings_->put_SecurityProvider(0), S_OK);
  EXPECT_EQ(Provider(), 0);
  EXPECT_EQ(AutoLogin(), 0);
  const std::vector<std::string> expected = {T(IDS_AUDIT_SECURITY_PROVIDER),
                                             T(IDS_AUDIT_AUTO_LOGIN_RESET)};
  EXPECT_EQ(AuditMessages(), expected);
  EXPECT_EQ(HostAuthenticationMode(), 1);
  EXPECT_EQ(NtAuthenticationValue(), 0u);
}

// A stored 1 is true but is not VARIANT_TRUE, so the reset does not fire: the value stays 1 and
// only the provider change is audited.
TEST_F(SecurityProviderTest, AnAutomaticLoginOfAnotherTrueValueIsKept) {
  StartWithWindowsProvider(1);
  EXPECT_EQ(settings_->put_SecurityProvider(0), S_OK);
  EXPECT_EQ(AutoLogin(), 1);
  EXPECT_EQ(AuditMessages(), std::vector<std::string>{T(IDS_AUDIT_SECURITY_PROVIDER)});
}

TEST_F(SecurityProviderTest, EachProviderSetsItsModeAndRegistryValue) {
  struct Case {
    LONG provider;
    LONG mode;
    DWORD registry;
  } cases[] = {{1, 2, 1}, {2, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.provider);
    EXPECT_EQ(settings_->put_SecurityProvider(c.provider), S_OK);
    EXPECT_EQ(Provider(), c.provider);
    EXPECT_EQ(HostAuthenticationMode(), c.mode);
    EXPECT_EQ(NtAuthenticationValue(), c.registry);
  }
}

TEST_F(SecurityProviderTest, WithoutTheHostsSecuritySettingsTheChangeIsStoredAndAudited) {
  Start();
  // With the host's security class revoked, the change is still stored and audited, but the mode
  // stays at SetUp's -1 and the registry value is not created.
  RevokeClassFactory(CLSID_ZARSecuritySettings);
  EXPECT_EQ(settings_->put_SecurityProvider(1), S_OK);
  EXPECT_EQ(Provider(), 1);
  EXPECT_EQ(AuditMessages(), std::vector<std::string>{T(IDS_AUDIT_SECURITY_PROVIDER)});
  EXPECT_EQ(HostAuthenticationMode(), -1);
  EXPECT_EQ(NtAuthenticationValue(), std::nullopt) << "the registry is untouched";
}

// Each case changes one condition of the allowed setup (an administrator on Windows NT whose name
// the manager returns, login state 2), and each must be refused with nothing stored, audited or
// written.
TEST_F(SecurityProviderTest, OnlyTheBuiltInAdministratorChangesItOnWindowsNt) {
  struct Case {
    const char* name;
    std::function<void(FakeManager*)> arrange;
    LONG login_state = 2;
  } cases[] = {
      {"another user", [](FakeManager* m) { m->user = u"Bob"; }},
      {"the special administrator", [](FakeManager* m) { m->user = u"_Administrator"; }},
      {"a null name", [](FakeManager* m) { m->user.reset(); }},
      {"no current user", [](FakeManager* m) { m->current_user_result = E_FAIL; }},
      {"login state 3", [](FakeManager*) {}, 3},
      {"off Windows NT", [](FakeManager*) { SetOsVersionForTesting(true, VER_PLATFORM_WIN32_WINDOWS); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager_->user = u"administrator";  // any letter case
    manager_->current_user_result = S_OK;
    // The OS version is set before Start because Create reads the NT flag when the object is made.
    SetOsVersionForTesting(true, VER_PLATFORM_WIN32_NT);
    c.arrange(manager_.Get());
    Start({.login_state = c.login_state});
    EXPECT_EQ(settings_->put_SecurityProvider(1), E_ACCESSDENIED);
    EXPECT_EQ(Provider(), 0);
    // Only "not S_OK" is checked, because the provider stays 0 and under provider 0 the automatic
    // login is refused anyway (see 130).
    EXPECT_FALSE(settings_->put_AutoLogin(VARIANT_TRUE) == S_OK);
    EXPECT_TRUE(AuditMessages().empty());
    EXPECT_EQ(HostAuthenticationMode(), -1);
    EXPECT_EQ(NtAuthenticationValue(), std::nullopt);
    // The object, the login object and its store are dropped so the next case starts from an empty
    // audit trail.
    settings_.Reset();
    login_.Reset();
    std::filesystem::remove(home_ + "/store.db");
  }
  // Nobody asked: no manager.
  SetOsVersionForTesting(true, VER_PLATFORM_WIN32_NT);
  // This object is never initialised, so there is no manager to name a user, and the change is
  // still refused.
  settings_ = Create();
  EXPECT_EQ(settings_->put_SecurityProvider(1), E_ACCESSDENIED);
}

// Refused under provider 0 for any user, and under provider 1 for Bob; the uppercase
// "ADMINISTRATOR" is accepted, and the refused attempts add nothing to the audit trail.
TEST_F(SecurityProviderTest, TheAutomaticLoginIsTheAdministratorsUnderWindowsAuthenticationOnly) {
  Start();
  EXPECT_EQ(settings_->put_AutoLogin(VARIANT_TRUE), E_ACCESSDENIED) << "the own user list";
  ASSERT_EQ(settings_->put_SecurityProvider(1), S_OK);
  manager_->user = u"Bob";
  EXPECT_EQ(settings_->put_AutoLogin(VARIANT_TRUE), E_ACCESSDENIED);
  EXPECT_EQ(AutoLogin(), 0);
  manager_->user = u"ADMINISTRATOR";
  EXPECT_EQ(settings_->put_AutoLogin(VARIANT_TRUE), S_OK);
  EXPECT_EQ(AutoLogin(), VARIANT_TRUE);
  const std::vector<std::string> expected = {T(IDS_AUDIT_SECURITY_PROVIDER),
                                             T(IDS_AUDIT_AUTO_LOGIN_ON)};
  EXPECT_EQ(AuditMessages(), expected);
}

}  // namespace
}  // namespace settings_test
