// A host with its user interface, a login as "alice", a test manager that answers her rights
// with an environment-manager set, a group node and the host's inspector: the setting in which
// a permission set is attached to a group, shown and edited, its changes checked and audited.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "host/framework_classes.h"
#include "host/inspector.h"
#include "hostapi/framework_sink.h"
#include "idl/zar_gatrix.h"
#include "permissions/perms_lm_manager.h"
#include "platform/ui/presenter.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/host/store_fixture.h"
#include "tests/permissions/perms_test_support.h"

namespace perms_test {

class PermsInspectorTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(language_.loaded());
    ASSERT_EQ(RegisterHostClasses(), S_OK);
    local_ = host_test::MakeLocal(home_.path(), "alice", "m1");
    ASSERT_TRUE(local_);
    ASSERT_EQ(TestManager::CreateObject(&manager_), S_OK);
    ASSERT_EQ(PermsLMManager::CreateObject(&manager_->answer), S_OK);
    ASSERT_EQ(local_->AddExtension(CLSID_ZARGatrix, static_cast<IZARGatrix*>(manager_.Get())),
              S_OK);
    ASSERT_EQ(TestParent::CreateObject(&parent_), S_OK);
    ASSERT_EQ(TestFrameworkSink::CreateObject(&sink_), S_OK);
    ASSERT_EQ(PropertyInspector::CreateObject(&inspector_), S_OK);
  }
  void TearDown() override {
    inspector_->Shutdown();
    if (shown_) shown_->Shutdown();
    local_->Shutdown();
    RevokeHostClasses();
  }

  // Attaches `set` to the group node with the host's user interface and login, and shows the
  // rights of its own interface `rights`; a set shown before is detached first.
  void AttachAndShow(IZARACPermsObj* set, IDispatch* rights) {
    if (shown_) shown_->Shutdown();
    shown_ = set;
    ASSERT_EQ(set->Initialize(static_cast<IZARFrameWorkSink*>(sink_.Get()),
                              static_cast<IGdxConnect*>(local_.Get()),
                              static_cast<IZARACPermsSink*>(parent_.Get())),
              S_OK);
    ASSERT_EQ(inspector_->ShowObject(rights, nullptr, 0), S_OK);
  }

  // The logged-in user's own rights, as the manager answers them.
  void UserMayEdit(bool may) {
    ASSERT_EQ(manager_->answer->put_EditGatrix(may ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
  }
  // The user's change of the boolean property `id` in the inspector.
  HRESULT Change(DISPID id, VARIANT_BOOL value) {
    Variant v;
    v.Get()->vt = VT_BOOL;
    v.Get()->boolVal = value;
    return inspector_->SetValue(id, *v.Get());
  }
  std::vector<AuditEntry> Audit() {
    std::vector<AuditEntry> entries;
    EXPECT_EQ(local_->audit_log().ReadAll(&entries), S_OK);
    return entries;
  }

  LanguageLibrary language_;
  ScriptedPresenter presenter_;
  PresenterScope presenter_scope_{presenter_};
  host_test::HomeFolder home_;
  ComPtr<GdxLocal> local_;
  ComPtr<TestManager> manager_;
  ComPtr<TestParent> parent_;
  ComPtr<TestFrameworkSink> sink_;
  ComPtr<PropertyInspector> inspector_;

 private:
  ComPtr<IZARACPermsObj> shown_;
};

}  // namespace perms_test
