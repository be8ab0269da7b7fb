// A permission set of any class attached to the group "Engineers" and shown in the host's
// inspector, with the logged-in user's rights from a test manager, a scripted presenter for its
// boxes and the host's audit log to read what a change wrote.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "host/framework_classes.h"
#include "host/inspector.h"
#include "hostapi/framework_sink.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_gatrix.h"
#include "module/resource_strings.h"
#include "platform/text/checked_format.h"
#include "platform/ui/presenter.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/host/store_fixture.h"
#include "tests/permissions/perms_test_support.h"

namespace perms_test {

// What the inspector shows of one property.
struct InspectorRow {
  // The property's dispid as the inspector reports it.
  DISPID id;
  std::u16string name;
  // Each choice of a drop-down as its text and cookie; empty for a property with no list.
  std::vector<std::pair<std::u16string, DWORD>> choices;
};

// `Set`, shown through its interface `I`.
template <typename Set, typename I>
class SetInspector : public testing::Test {
 protected:
  // The order matters: the host classes are registered before the local connection is made, and
  // the manager gets its answer object before it is added as the extension the set asks about
  // rights.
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

    ASSERT_EQ(Set::CreateObject(&set_), S_OK);
    // Starts every right cleared, so each later change has a known old value.
    ASSERT_EQ(set_->Reset(ertDeleted), S_OK);
    Bstr name(u"Melcor");
    ASSERT_EQ(set_->put_Name(name.Get()), S_OK);
    // The set must be attached to the sink, the connection and the parent before the inspector
    // shows it, so that checks and audits made through the inspector reach the host.
    ASSERT_EQ(set_->Initialize(static_cast<IZARFrameWorkSink*>(sink_.Get()),
                               static_cast<IGdxConnect*>(local_.Get()),
                               static_cast<IZARACPermsSink*>(parent_.Get())),
              S_OK);
    ASSERT_EQ(inspector_->ShowObject(static_cast<I*>(set_.Get()), nullptr, 0), S_OK);
  }
  // Shuts down in reverse order of creation: inspector, set, connection, then the class
  // registrations.
  void TearDown() override {
    inspector_->Shutdown();
    set_->Shutdown();
    local_->Shutdown();
    RevokeHostClasses();
  }

  // Controls the answer the test manager gives when the set asks whether the user may edit.
  void UserMayEdit(bool may) {
    ASSERT_EQ(manager_->answer->put_EditGatrix(may ? VARIANT_TRUE : VARIANT_FALSE), S_OK);
  }
  // Passes a VT_I4 variant through the inspector, so the set's setter runs as an edit made in the
  // inspector.
  HRESULT SetLevel(DISPID id, LONG level) {
    Variant v;
    v.Get()->vt = VT_I4;
    v.Get()->lVal = level;
    return inspector_->SetValue(id, *v.Get());
  }
  // The parent's group is not Administrators at this point, so every row must be editable.
  std::vector<InspectorRow> Rows() {
    std::vector<InspectorRow> rows;
    for (const PropertyInspector::Property& p : inspector_->properties()) {
      rows.push_back({p.id, p.name, p.choices});
      EXPECT_FALSE(p.read_only) << p.id;
    }
    return rows;
  }
  // The refresh is needed so the inspector reads the read-only state again after the group
  // changes.
  void ExpectAllReadOnlyInTheAdministratorsGroup() {
    parent_->group = u"Administrators";
    ASSERT_EQ(inspector_->RefreshObject(), S_OK);
    ASSERT_FALSE(inspector_->properties().empty());
    for (const PropertyInspector::Property& p : inspector_->properties()) {
      EXPECT_TRUE(p.read_only) << p.id;
    }
  }
  std::vector<std::string> AuditTexts() {
    std::vector<AuditEntry> entries;
    EXPECT_EQ(local_->audit_log().ReadAll(&entries), S_OK);
    std::vector<std::string> texts;
    // An entry without a message reads as "(none)", so it still shows up in a comparison.
    for (const AuditEntry& entry : entries) texts.push_back(entry.message.value_or("(none)"));
    return texts;
  }
  // Each boolean granted then cleared: the audit names it with its own pair of texts.
  struct BooleanRight {
    // The setter tried for this right; `cleared` and `granted` are resource ids of the audit
    // texts.
    HRESULT (I::*put)(VARIANT_BOOL);
    int cleared;
    int granted;
  };
  // Each right is set and then cleared, so each one adds two entries, the granted text first; both
  // are formatted with the group name "Engineers".
  void ExpectBooleanAudits(std::span<const BooleanRight> rights) {
    UserMayEdit(true);
    std::vector<std::string> expected;
    auto text = [](int id) { return FormatResourceText(LoadResourceString(id), {"Engineers"}); };
    for (const BooleanRight& right : rights) {
      I* set = set_.Get();
      ASSERT_EQ((set->*right.put)(VARIANT_TRUE), S_OK);
      ASSERT_EQ((set->*right.put)(VARIANT_FALSE), S_OK);
      expected.push_back(text(right.granted));
      expected.push_back(text(right.cleared));
    }
    EXPECT_EQ(AuditTexts(), expected);
  }
  void ExpectRefusedWithAMessage() {
    // Exactly one box: a refusal shows one error box and writes no audit entry.
    ASSERT_EQ(presenter_.boxes().size(), 1u);
    EXPECT_EQ(presenter_.boxes()[0].text,
              "You do not have the right to change the access-control settings.");
    EXPECT_EQ(presenter_.boxes()[0].icon, "error");
    EXPECT_TRUE(AuditTexts().empty());
  }

  LanguageLibrary language_;
  ScriptedPresenter presenter_;
  // Declared after presenter_, so it is built after the presenter and destroyed before it.
  PresenterScope presenter_scope_{presenter_};
  host_test::HomeFolder home_;
  ComPtr<GdxLocal> local_;
  ComPtr<TestManager> manager_;
  ComPtr<TestParent> parent_;
  ComPtr<TestFrameworkSink> sink_;
  ComPtr<PropertyInspector> inspector_;
  ComPtr<Set> set_;
};

}  // namespace perms_test
