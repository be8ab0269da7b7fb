// The controller and project sets attached to a group and edited in the host's inspector: their
// rows and display names, the level lists the inspector offers, the audit texts that name the
// old and new level by their texts (unknown levels too), and a refused change.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "permissions/perms_lm_control.h"
#include "permissions/perms_project.h"
#include "tests/permissions/inspector_fixture.h"

namespace perms_test {
namespace {

// What the inspector shows of one property.
struct InspectorRow {
  DISPID id;
  std::u16string name;
  // Each drop-down entry pairs its text with the cookie the inspector passes back on a choice; the
  // list is empty for a property without one.
  std::vector<std::pair<std::u16string, DWORD>> choices;
};

// `Set` with no rights, named and attached to the group "Engineers", shown through its
// interface `I`.
template <typename Set, typename I>
class LevelSetInspector : public PermsInspectorTest {
 protected:
  void SetUp() override {
    PermsInspectorTest::SetUp();
    // An ASSERT failing inside the base SetUp only returns from that function, so this check keeps
    // the set from being made on a fixture that is not fully built.
    if (HasFatalFailure()) return;
    ASSERT_EQ(Set::CreateObject(&set_), S_OK);
    // Resetting to the deleted preset clears every right, so the level properties start at 0,
    // which the audit tests name as "None" or "Read only".
    ASSERT_EQ(set_->Reset(ertDeleted), S_OK);
    Bstr name(u"Melcor");
    ASSERT_EQ(set_->put_Name(name.Get()), S_OK);
    // The set is attached through its common interface, while the inspector is given the set's own
    // interface `I`, whose properties become the rows.
    AttachAndShow(static_cast<IZARACPermsObj*>(set_.Get()), static_cast<I*>(set_.Get()));
  }

  std::vector<InspectorRow> Rows() {
    std::vector<InspectorRow> rows;
    for (const PropertyInspector::Property& p : inspector_->properties()) {
      rows.push_back({p.id, p.name, p.choices});
      // Outside the Administrators group every row is expected to be editable; the DISPID is
      // printed with a failure.
      EXPECT_FALSE(p.read_only) << p.id;
    }
    return rows;
  }
  void ExpectAllReadOnlyInTheAdministratorsGroup() {
    parent_->group = u"Administrators";
    // Changing the parent's group reaches the inspector only after a refresh; the non-empty check
    // keeps an empty list from passing the loop vacuously.
    ASSERT_EQ(inspector_->RefreshObject(), S_OK);
    ASSERT_FALSE(inspector_->properties().empty());
    for (const PropertyInspector::Property& p : inspector_->properties()) {
      EXPECT_TRUE(p.read_only) << p.id;
    }
  }
  std::vector<std::string> AuditMessages() override {
    const std::vector<AuditEntry> entries = Audit();
    for (const AuditEntry& entry : entries) {
      // Every audit entry of these sets carries this title; the check runs on each call, before
      // the messages are compared.
      EXPECT_EQ(entry.title, "Access Control Permissions");
    }
    return MessagesOf(entries);
  }
  using BooleanRight = PermsInspectorTest::BooleanRight<I>;
  void ExpectBooleanAudits(std::span<const BooleanRight> rights) {
    PermsInspectorTest::ExpectBooleanAudits<I>(set_.Get(), rights);
  }
  void ExpectRefusedWithAMessage() {
    // A refused change shows exactly one box, an error with this text, and writes nothing to the
    // audit.
    ASSERT_EQ(presenter_.boxes().size(), 1u);
    EXPECT_EQ(presenter_.boxes()[0].text,
              "You do not have the right to change the access-control settings.");
    EXPECT_EQ(presenter_.boxes()[0].icon, "error");
    EXPECT_TRUE(AuditMessages().empty());
  }

  ComPtr<Set> set_;
};

using ControlInspector = LevelSetInspector<PermsLMControl, IZARACPermsLMControl>;
using ProjectInspector = LevelSetInspector<PermsProject, IZARACPermsProject>;

// The level properties: the controller's first row and the project's last row.
constexpr DISPID kOnlineChanges = 1;
constexpr DISPID kEditProject = 80;

TEST_F(ControlInspector, RowsByDispidWithTheLevelList) {
  // The top level's cookie is 99, not 3; Choose takes these cookies, so the top level is chosen
  // with 99.
  const std::vector<std::pair<std::u16string, DWORD>> levels = {
      {u"1 - None", 0},
      {u"2 - Variable values only", 1},
      {u"3 - Variables and logic", 2},
      {u"4 - Unrestricted", 99}};
  const std::vector<InspectorRow> rows = Rows();
  // Four rows in DISPID order: the level row first, then the three boolean rights.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].id, 1);
  EXPECT_EQ(rows[0].name, u"Online Changes");
  EXPECT_EQ(rows[0].choices, levels);
  const std::pair<DISPID, std::u16string> booleans[] = {
      {2, u"Logic Changes"}, {3, u"Read from Controller"}, {4, u"Start/Stop Controller"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rows[i + 1].id, booleans[i].first);
    EXPECT_EQ(rows[i + 1].name, booleans[i].second);
    EXPECT_TRUE(rows[i + 1].choices.empty());
  }
  ExpectAllReadOnlyInTheAdministratorsGroup();
}

TEST_F(ControlInspector, ALevelChangeIsAuditedWithTheLevelsTexts) {
  UserMayEdit(true);
  // Cookie 2 picks "Variables and logic"; the old level 0 left by the deleted preset is audited as
  // "None".
  ASSERT_EQ(inspector_->Choose(kOnlineChanges, 2), S_OK);
  // Any level is taken; one without a name shows as unknown.
  ASSERT_EQ(SetLevel(kOnlineChanges, 5), S_OK);
  LONG level = 0;
  ASSERT_EQ(set_->get_OnlineChanges(&level), S_OK);
  EXPECT_EQ(level, 5);
  EXPECT_EQ(AuditMessages(),
            (std::vector<std::string>{
                "The online changes allowed to group Engineers changed from \"None\" to "
                "\"Variables and logic\".",
                "The online changes allowed to group Engineers changed from \"Variables and "
                "logic\" to \"Unknown\"."}));
  // A permitted change raises no message box.
  EXPECT_TRUE(presenter_.boxes().empty());
}

TEST_F(ControlInspector, ALevelChangeWithoutEditGatrixIsRefused) {
  UserMayEdit(false);
  // Without the EditGatrix right the choice fails and the level stays at the preset's 0.
  EXPECT_EQ(inspector_->Choose(kOnlineChanges, 99), E_FAIL);
  LONG level = -1;
  ASSERT_EQ(set_->get_OnlineChanges(&level), S_OK);
  EXPECT_EQ(level, 0);
  ExpectRefusedWithAMessage();
  // The same level again asks nobody.
  EXPECT_EQ(SetLevel(kOnlineChanges, 0), S_OK);
  EXPECT_EQ(presenter_.boxes().size(), 1u);
}

TEST_F(ControlInspector, EachBooleanAuditsItsOwnTexts) {
  using I = IZARACPermsLMControl;
  // Each entry lists the cleared text first and the granted one second, e.g. 4152 cleared and 4153
  // granted for LogicChanges; the helper expects the granted text before the cleared one, matching
  // the order of its two calls.
  const BooleanRight rights[] = {
      {&I::put_LogicChanges, 4152, 4153},
      {&I::put_ReadFromController, 4154, 4155},
      {&I::put_StartStopController, 4156, 4157},
  };
  ExpectBooleanAudits(rights);
}

TEST_F(ProjectInspector, RowsInTheInterfacesOrderWithTheLevelList) {
  const std::vector<InspectorRow> rows = Rows();
  // DISPID 5 (EditTargets) stands sixth, between 50 and 60: the rows follow the interface's order,
  // not DISPID order.
  const std::pair<DISPID, std::u16string> expected[] = {
      {10, u"Edit Variables"},      {20, u"Edit I/O"},     {30, u"Edit Documentation"},
      {40, u"Online Data Changes"}, {50, u"Online Forces"}, {5, u"EditTargets"},
      {60, u"Download"},            {70, u"Upload"},       {80, u"Edit Project"}};
  ASSERT_EQ(rows.size(), std::size(expected));
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].id, expected[i].first);
    EXPECT_EQ(rows[i].name, expected[i].second);
    // Only the last row, Edit Project, carries a drop-down list.
    EXPECT_EQ(rows[i].choices.empty(), i + 1 != rows.size());
  }
  // Three levels whose top cookie is 99, as for the controller's online changes.
  EXPECT_EQ(rows.back().choices,
            (std::vector<std::pair<std::u16string, DWORD>>{
                {u"1 - Read only", 0}, {u"2 - Edit", 1}, {u"3 - Full control", 99}}));
  ExpectAllReadOnlyInTheAdministratorsGroup();
}

TEST_F(ProjectInspector, ALevelChangeIsAuditedWithTheLevelsTexts) {
  UserMayEdit(true);
  // Cookie 99 moves Edit Project from 0 ("Read only") to "Full control"; level 7 is then stored as
  // given and audited as "Unknown".
  ASSERT_EQ(inspector_->Choose(kEditProject, 99), S_OK);
  ASSERT_EQ(SetLevel(kEditProject, 7), S_OK);
  LONG level = 0;
  ASSERT_EQ(set_->get_EditProject(&level), S_OK);
  EXPECT_EQ(level, 7);
  EXPECT_EQ(AuditMessages(),
            (std::vector<std::string>{
                "Project editing of group Engineers changed from \"Read only\" to \"Full "
                "control\".",
                "Project editing of group Engineers changed from \"Full control\" to "
                "\"Unknown\"."}));
}

TEST_F(ProjectInspector, ALevelChangeWithoutEditGatrixIsRefused) {
  UserMayEdit(false);
  // The refused choice leaves the level at 0 and shows the same message as the controller set.
  EXPECT_EQ(inspector_->Choose(kEditProject, 1), E_FAIL);
  LONG level = -1;
  ASSERT_EQ(set_->get_EditProject(&level), S_OK);
  EXPECT_EQ(level, 0);
  ExpectRefusedWithAMessage();
}

TEST_F(ProjectInspector, EachBooleanAuditsItsOwnTexts) {
  using I = IZARACPermsProject;
  // Download and Upload use text ids outside the 4350 run; the table's order, with Download before
  // EditTargets, is the order of the calls and of the expected audit, not the rows' order.
  const BooleanRight rights[] = {
      {&I::put_EditVariables, 4350, 4351},     {&I::put_EditIO, 4352, 4353},
      {&I::put_EditDocumentation, 4354, 4355}, {&I::put_OnlineDataChanges, 4356, 4357},
      {&I::put_OnlineForces, 4358, 4359},      {&I::put_Download, 4116, 4117},
      {&I::put_EditTargets, 4360, 4361},       {&I::put_Upload, 4120, 4121},
  };
  ExpectBooleanAudits(rights);
}

}  // namespace
}  // namespace perms_test
