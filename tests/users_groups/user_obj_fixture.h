// A user record attached as its user node attaches it, to a host whose extension list finds a
// manager the test sets up, notes audit entries and property reports in one log with the node's
// calls, and answers the audit look-ups with auditing on.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/framework_classes.h"
#include "idl/gatrix_classes.h"
#include "permissions/perms_lm_manager.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/module/extension_language.h"
#include "tests/support/framework_sink_double.h"
#include "tests/support/manager_stubs.h"
#include "tests/users_groups/record_host_double.h"
#include "tests/users_groups/stream_bytes.h"
#include "users_groups/user_obj.h"

namespace users_groups_test {

// The manager as the record asks it: the current user, the user's set of environment-manager
// rights, the minimum password length, the security provider and the Windows-account look-up.
class UserObjManager
    : public ComObject<UserObjManager, ZARGatrixStubs, ZARGatrixPrivStubs> {
 public:
  std::vector<std::string>* log = nullptr;
  std::u16string current_user;  // with null_user, none: "_Administrator" is logged in
  bool null_user = false;
  HRESULT perms_answer = S_OK;
  ComPtr<IUnknown> perms;  // the set GetPerms gives
  HRESULT minimum_answer = S_OK;
  LONG minimum = 0;
  int auth_type = 1;
  HRESULT remote_answer = S_FALSE;

  HRESULT GetCurrentUser(BSTR* user) override {
    *user = null_user ? nullptr : SysAllocStringLen(current_user.data(),
                                                    static_cast<UINT>(current_user.size()));
    return S_OK;
  }
  HRESULT GetPerms(BSTR user, GUID* type, IUnknown** found) override {
    log->push_back("GetPerms " + Utf8FromBstr(user));
    *found = nullptr;
    if (*type != IidOf<IZARACPermsLMManager>() || perms_answer != S_OK) return perms_answer;
    *found = perms.Get();
    if (*found != nullptr) (*found)->AddRef();
    return S_OK;
  }
  HRESULT GetMinimumPasswordLength(LONG* length) override {
    *length = minimum;
    return minimum_answer;
  }
  HRESULT GetSecurityProvider2(int* type) override {
    *type = auth_type;
    return S_OK;
  }
  HRESULT IsRemoteUserOnLocal(BSTR domain, BSTR* user) override {
    log->push_back("IsRemoteUserOnLocal " + Utf8FromBstr(domain) + " " + Utf8FromBstr(*user));
    return remote_answer;
  }
};

using UserObjNode = RenameSinkDouble<IZARACUserSink>;

class UserObjTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    ASSERT_EQ(RegisterHostClasses(), S_OK);
    ASSERT_EQ(ZARACUserObj::CreateObject(&user_), S_OK);
    ASSERT_EQ(RecordHost::CreateObject(&host_), S_OK);
    ASSERT_EQ(UserObjManager::CreateObject(&manager_), S_OK);
    ASSERT_EQ(UserObjNode::CreateObject(&node_), S_OK);
    ASSERT_EQ(TestFrameworkSink::CreateObject(&sink_), S_OK);
    ASSERT_EQ(PermsLMManager::CreateObject(&rights_), S_OK);
    host_->log = &log_;
    manager_->log = &log_;
    node_->log = &log_;
    UseManager(true);
    manager_->perms = static_cast<IZARACPermsLMManager*>(rights_.Get());
    ASSERT_EQ(user_->GetGUID(&host_->own), S_OK);
  }
  void TearDown() override {
    if (user_) user_->Shutdown();
    manager_->perms.Reset();
    host_->manager.Reset();
    RevokeHostClasses();
  }

  // Attached as its user node attaches it; the framework sink only when asked.
  void Attach(bool with_sink = true, bool with_parent = true) {
    IUnknown* sink = with_sink ? static_cast<IZARFrameWorkSink*>(sink_.Get()) : nullptr;
    IUnknown* parent = with_parent ? static_cast<IZARACUserSink*>(node_.Get()) : nullptr;
    ASSERT_EQ(user_->Initialize(sink, static_cast<IGdxExtensions*>(host_.Get()), parent), S_OK);
  }
  // Whether the extension list finds the manager.
  void UseManager(bool found) {
    host_->manager = found ? static_cast<IZARGatrix*>(manager_.Get()) : nullptr;
  }
  // The rights the current user's set grants.
  void Grant(bool change_own, bool change_all) {
    ASSERT_EQ(rights_->put_ChangePassword(change_own ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
    ASSERT_EQ(rights_->put_ChangeAllPasswords(change_all ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
  }
  std::string Name() {
    Bstr name;
    EXPECT_EQ(user_->get_Name(name.Out()), S_OK);
    return name.IsNull() ? "(null)" : Utf8FromBstr(name.Get());
  }
  std::u16string Password() {
    Bstr text;
    EXPECT_EQ(user_->get_Password(text.Out()), S_OK);
    return text.IsNull() ? u"(null)" : std::u16string(text.View());
  }
  // The record named without anyone asked: no parent is attached yet.
  void Name(std::u16string_view name) { ASSERT_EQ(user_->put_Name(Bstr(name).Get()), S_OK); }

  ScriptedPresenter presenter_;
  PresenterScope presenter_scope_{presenter_};
  ComPtr<ZARACUserObj> user_;
  ComPtr<RecordHost> host_;
  ComPtr<UserObjManager> manager_;
  ComPtr<UserObjNode> node_;
  ComPtr<TestFrameworkSink> sink_;
  ComPtr<PermsLMManager> rights_;
  std::vector<std::string> log_;
};

}  // namespace users_groups_test
