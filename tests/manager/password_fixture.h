// The set-up of the tests of the manager's password operations: the user-list double with
// password records, the group-list double handing out one environment-manager set (the right
// to change one's own password granted), settings whose provider and login flags a test
// chooses, a fixed clock, and the host's Windows account service with CORP\alice and CORP\bob.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/account_service.h"
#include "idl/gatrix_classes.h"
#include "manager/gatrix_manager.h"
#include "permissions/perms_lm_manager.h"
#include "platform/automation/bstr.h"
#include "platform/system/clock.h"
#include "platform/system/os_version.h"
#include "platform/ui/scripted_presenter.h"
#include "settings/gatrix_properties.h"
#include "tests/manager/list_doubles.h"
#include "tests/manager/manager_fixture.h"
#include "tests/manager/password_doubles.h"

namespace manager_test {

inline constexpr DATE kPasswordTestNow = 46000.75;  // a quarter before midnight

// A name or password as the manager's calls take it.
inline Bstr Text(std::u16string_view text) { return Bstr(text); }

// The settings with the provider (1: Windows authentication) and login flags a test chooses.
class LoginSettings : public ZARGatrixProperties {
 public:
  static inline LONG provider = 0;
  static inline VARIANT_BOOL auto_login = VARIANT_FALSE;
  static inline VARIANT_BOOL clear_previous = VARIANT_FALSE;
  static inline LONG min_password_length = 0;
  HRESULT get_SecurityProvider(LONG* value) override {
    *value = provider;
    return S_OK;
  }
  HRESULT get_AutoLogin(VARIANT_BOOL* value) override {
    *value = auto_login;
    return S_OK;
  }
  HRESULT get_ClearPreviousUserName(VARIANT_BOOL* value) override {
    *value = clear_previous;
    return S_OK;
  }
  HRESULT get_MinPasswordLength(LONG* value) override {
    *value = min_password_length;
    return S_OK;
  }
};

class PasswordManagerTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    UserLookupListDouble::Reset();
    GroupListDouble::Reset();
    LoginSettings::provider = 0;
    LoginSettings::auto_login = VARIANT_FALSE;
    LoginSettings::clear_previous = VARIANT_FALSE;
    LoginSettings::min_password_length = 0;
    classes_->Replace(CLSID_ZARACUserList, &UserLookupListDouble::CreateInstance);
    classes_->Replace(CLSID_ZARACGroupList, &GroupListDouble::CreateInstance);
    ReplaceClass(CLSID_ZARGatrixProperties, &CreateDerived<LoginSettings>);
    SetClockForTesting([] { return kPasswordTestNow; });
    ASSERT_EQ(PermsLMManager::CreateObject(&rights_), S_OK);
    ASSERT_EQ(rights_->put_ChangePassword(VARIANT_TRUE), S_OK);
    GroupListDouble::answers.perms_result = S_OK;
    GroupListDouble::answers.perms = static_cast<IZARACPermsLMManager*>(rights_.Get());
    accounts_.accounts_path = AccountsFilePath(home_);
    accounts_.iterations = kFastIterations;
    accounts_.now = [] { return kAccountsNow; };
    SetAccountServiceConfig(accounts_);
    ASSERT_EQ(AddAccount(accounts_.accounts_path, "CORP", "alice", u"Win-pass1", kFastIterations,
                         kAccountsNow),
              S_OK);
    ASSERT_EQ(AddAccount(accounts_.accounts_path, "CORP", "bob", u"Win-pass2", kFastIterations,
                         kAccountsNow),
              S_OK);
  }
  void TearDown() override {
    Stop();
    ResetClockForTesting();
    ResetOsVersionForTesting();
    SetAccountServiceConfig({});
    UserLookupListDouble::Reset();
    GroupListDouble::Reset();
    rights_.Reset();
    ManagerTest::TearDown();
  }

  // Starts the manager in framework mode with "alice" logged in at `login_state`.
  void Start(LONG login_state = kGdxLoggedInOnline) {
    login_ = MakeLogin(login_state, "alice");
    framework_ = MakeFramework(login_.Get());
    StartInFramework(framework_.get(), &manager_);
    audits_before_ = AuditMessagesOf(login_->local.Get()).size();
  }
  void Stop() {
    if (manager_) manager_->Shutdown();
    manager_.Reset();
    framework_.reset();
    login_.Reset();
  }

  // The audit messages posted since the start.
  std::vector<std::string> NewAudits() {
    std::vector<std::string> all = AuditMessagesOf(login_->local.Get());
    return std::vector<std::string>(all.begin() + static_cast<ptrdiff_t>(audits_before_),
                                    all.end());
  }
  LONG CheckOutState() {
    LONG state = 0;
    EXPECT_EQ(manager_->IsCheckedOut(&state), S_OK);
    return state;
  }

  ScriptedPresenter presenter_;
  PresenterScope presenter_scope_{presenter_};
  AccountServiceConfig accounts_;
  ComPtr<PermsLMManager> rights_;
  ComPtr<TestLogin> login_;
  std::unique_ptr<Framework> framework_;
  ComPtr<ZARGatrix> manager_;
  size_t audits_before_ = 0;
};

}  // namespace manager_test
