// A host with its user interface, a login as "alice", a test manager that answers her rights
// with an environment-manager set, a group node and the host's inspector: the setting in which
// a permission set is attached to a group, shown and edited, its changes checked and audited.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "host/framework_classes.h"
#include "host/inspector.h"
#include "hostapi/framework_sink.h"
#include "idl/zar_gatrix.h"
#include "module/resource_strings.h"
#include "permissions/perms_lm_manager.h"
#include "platform/text/checked_format.h"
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
  // A set-up that stopped early (no language library) leaves some pieces unmade.
  void TearDown() override {
    if (inspector_) inspector_->Shutdown();
    if (shown_) shown_->Shutdown();
    if (local_) local_->Shutdown();
    RevokeHostClasses();
  }

  // Attaches `set` to the group node with the host's user interface and login, and shows the
  // rights of its own interface `rights`; a set shown before is taken off and detached first.
  void AttachAndShow(IZARACPermsObj* set, IDispatch* rights) {
    if (shown_) {
      inspector_->Shutdown();
      shown_->Shutdown();
    }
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
  // The user's change of the level property `id` in the inspector.
  HRESULT SetLevel(DISPID id, LONG level) {
    Variant v;
    v.Get()->vt = VT_I4;
    v.Get()->lVal = level;
    return inspector_->SetValue(id, *v.Get());
  }
  std::vector<AuditEntry> Audit() {
    std::vector<AuditEntry> entries;
    EXPECT_EQ(local_->audit_log().ReadAll(&entries), S_OK);
    return entries;
  }
  static std::vector<std::string> MessagesOf(const std::vector<AuditEntry>& entries) {
    std::vector<std::string> messages;
    for (const AuditEntry& entry : entries) messages.push_back(entry.message.value_or("(none)"));
    return messages;
  }
  // The audit's messages, oldest first; a test may check each entry's other fields on the way.
  virtual std::vector<std::string> AuditMessages() { return MessagesOf(Audit()); }

  // Resource text `id` naming the group "Engineers", as the audit writes it.
  static std::string GroupText(int id) {
    return FormatResourceText(LoadResourceString(id), {"Engineers"});
  }
  // A boolean setter of interface `I` and the audit texts of the right cleared and granted.
  template <typename I>
  struct BooleanRight {
    HRESULT (I::*put)(VARIANT_BOOL);
    int cleared;
    int granted;
  };
  // Each right of `set` granted then cleared by its setter: the audit names it with its own
  // pair of texts, in that order.
  template <typename I>
  void ExpectBooleanAudits(I* set, std::span<const BooleanRight<I>> rights) {
    UserMayEdit(true);
    std::vector<std::string> expected;
    for (const BooleanRight<I>& right : rights) {
      ASSERT_EQ((set->*right.put)(VARIANT_TRUE), S_OK);
      ASSERT_EQ((set->*right.put)(VARIANT_FALSE), S_OK);
      expected.push_back(GroupText(right.granted));
      expected.push_back(GroupText(right.cleared));
    }
    EXPECT_EQ(AuditMessages(), expected);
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
