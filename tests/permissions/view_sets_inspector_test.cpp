// The operator-view sets attached to a group and edited in the host's inspector: the rows each
// shows, the audit text of each kind of setter, refusals without EditGatrix, and the view's own
// range check of the runtime level.
#include <gtest/gtest.h>

#include <span>

#include "tests/permissions/inspector_fixture.h"
#include "tests/permissions/view_sets_support.h"

namespace perms_test {
namespace {

// The box text shown whenever the rights check refuses a change.
constexpr char kNoRight[] = "You do not have the right to change the access-control settings.";
// The box text shown when kView is given a runtime level outside 1 to 999.
constexpr char kOutOfRange[] = "The runtime level must be a number from 1 to 999.";

class ViewSetInspector : public PermsInspectorTest {
 protected:
  // The set of `shape` with no rights and level 1, attached to the parent's group and shown.
  void Show(const ViewSetShape& shape) {
    set_ = NewViewSet(shape);
    ASSERT_TRUE(set_);
    // Starts with every right cleared and level 1, so the audits below read "from 1".
    ASSERT_EQ(set_->Reset(ertDeleted), S_OK);
    Bstr name(u"Operators");
    ASSERT_EQ(set_->put_Name(name.Get()), S_OK);
    AttachAndShow(set_.Get(), RightsOf(set_.Get()).Get());
  }
  VARIANT_BOOL Right(DISPID id) {
    Variant value;
    EXPECT_EQ(GetProperty(set_.Get(), id, &value), S_OK);
    return value.Get()->boolVal;
  }
  // Every entry, whichever set wrote it, must carry this title and source.
  std::vector<std::string> AuditMessages() override {
    const std::vector<AuditEntry> entries = Audit();
    for (const AuditEntry& entry : entries) {
      EXPECT_EQ(entry.title, "Access Control Permissions");
      EXPECT_EQ(entry.source, "Access Control");
    }
    return MessagesOf(entries);
  }
  // The texts of the boxes shown, from the `from`th on.
  std::vector<std::string> Boxes(size_t from = 0) {
    std::vector<std::string> texts;
    for (const auto& box : std::span(presenter_.boxes()).subspan(from)) {
      EXPECT_EQ(box.icon, "error");
      texts.push_back(box.text);
    }
    return texts;
  }
  std::vector<std::pair<DISPID, std::u16string>> Rows() {
    std::vector<std::pair<DISPID, std::u16string>> rows;
    for (const auto& p : inspector_->properties()) rows.emplace_back(p.id, p.name);
    return rows;
  }

  ComPtr<IZARACPermsObj> set_;
};

TEST_F(ViewSetInspector, OrlithShowsItsPropertiesByTheirOwnNames) {
  Show(kOrlith);
  const std::vector<std::pair<DISPID, std::u16string>> expected = {
      {1, u"AccessEditor"},     {2, u"WindowCreate"},    {3, u"WindowModify"},
      {4, u"WindowDelete"},     {5, u"EditDatabase"},    {6, u"EditAppScripts"},
      {7, u"RuntimeLevel"},     {8, u"RTWindowOpen"},    {9, u"RTWindowClose"},
      {10, u"RTExitToEditor"},  {11, u"RTExit"},         {12, u"RTViewDb"},
      {13, u"RTViewAlarmLog"},  {14, u"RTViewDriverStatus"}, {15, u"RTRightClicks"},
      {16, u"RTRuntimeHelp"},   {17, u"RTViewLinks"},    {18, u"RTLaunch"},
      {19, u"RTAccessRuntime"}, {20, u"RTLaunchWithEdit"}, {21, u"RTChangeData"},
  };
  // kOrlith shows all 21 dispids from 1 to 21, in order and under their property names.
  EXPECT_EQ(Rows(), expected);
  EXPECT_EQ(inspector_->Find(kRuntimeLevel)->type, VT_I4);
  for (const auto& p : inspector_->properties()) EXPECT_FALSE(p.read_only) << p.id;
}

TEST_F(ViewSetInspector, TheViewShowsItsDisplayNamesWithoutDispidSix) {
  Show(kView);
  // Dispid 6 is left out because kView gives it no display name, as the names test shows.
  const std::vector<std::pair<DISPID, std::u16string>> expected = {
      {1, u"Edit Panels"},
      {2, u"Edit Scripts"},
      {3, u"Edit Logging"},
      {4, u"Edit Alarming"},
      {5, u"Edit PLC Drivers"},
      {7, u"Runtime Level"},
      {8, u"Open Windows at Runtime"},
      {9, u"Close Windows at Runtime"},
      {10, u"Exit to Editor"},
      {11, u"Exit Runtime"},
      {12, u"View Database"},
      {13, u"View Alarm Log"},
      {14, u"View Driver Status"},
      {15, u"Right Clicks"},
      {16, u"Runtime Help"},
      {17, u"View Links"},
      {18, u"Launch Applications"},
      {19, u"Access Runtime"},
      {20, u"Launch with Editor"},
      {21, u"Change Data"},
  };
  EXPECT_EQ(Rows(), expected);
}

TEST_F(ViewSetInspector, TheAdministratorsGroupsRightsAreReadOnly) {
  for (const ViewSetShape* shape : {&kOrlith, &kView}) {
    SCOPED_TRACE(shape->name);
    // The group is set before Show, so the set is attached as an Administrators set from the
    // start.
    parent_->group = u"Administrators";
    Show(*shape);
    for (const auto& p : inspector_->properties()) EXPECT_TRUE(p.read_only) << p.id;
    // The read-only group refuses with E_ACCESSDENIED, which differs from the E_FAIL returned when
    // the user lacks EditGatrix.
    EXPECT_EQ(Change(1, VARIANT_TRUE), E_ACCESSDENIED);
    EXPECT_EQ(SetLevel(kRuntimeLevel, 5), E_ACCESSDENIED);
  }
}

TEST_F(ViewSetInspector, TheViewAuditsEachRightByItsDisplayName) {
  Show(kView);
  UserMayEdit(true);
  ASSERT_EQ(Change(1, VARIANT_TRUE), S_OK);   // EditPanels
  ASSERT_EQ(Change(1, VARIANT_FALSE), S_OK);
  ASSERT_EQ(Change(13, VARIANT_TRUE), S_OK);  // _RTViewAlarmLog
  EXPECT_EQ(Right(13), VARIANT_TRUE);
  ASSERT_EQ(SetLevel(kRuntimeLevel, 5), S_OK);
  EXPECT_EQ(Level(set_.Get()), 5);
  // Each text uses the display name; the level entry shows the old and new values.
  EXPECT_EQ(AuditMessages(), (std::vector<std::string>{
                                 "Group Engineers was granted the right \"Edit Panels\".",
                                 "Group Engineers lost the right \"Edit Panels\".",
                                 "Group Engineers was granted the right \"View Alarm Log\".",
                                 "The runtime level of group Engineers was changed from 1 to 5.",
                             }));
  EXPECT_TRUE(Boxes().empty());
  // The dirty flag is the stream's business alone.
  EXPECT_EQ(PersistOf(set_.Get())->IsDirty(), S_OK);
}

TEST_F(ViewSetInspector, OrlithAuditsItsOwnTextsAndAnyLevel) {
  Show(kOrlith);
  UserMayEdit(true);
  // kOrlith audits this right with a generic text that names no right, but RTChangeData below is
  // named.
  ASSERT_EQ(Change(1, VARIANT_TRUE), S_OK);   // AccessEditor
  ASSERT_EQ(Change(21, VARIANT_TRUE), S_OK);  // RTChangeData
  ASSERT_EQ(Change(21, VARIANT_FALSE), S_OK);
  ASSERT_EQ(SetLevel(kRuntimeLevel, 5), S_OK);
  ASSERT_EQ(SetLevel(kRuntimeLevel, 1000), S_OK);  // no range of its own
  // Setting the level it already holds succeeds and writes no entry, so six changes give five
  // texts.
  ASSERT_EQ(SetLevel(kRuntimeLevel, 1000), S_OK);  // unchanged: not audited
  EXPECT_EQ(Level(set_.Get()), 1000);
  EXPECT_EQ(AuditMessages(),
            (std::vector<std::string>{
                "Group Engineers was granted a right.",
                "Group Engineers was granted the right \"Change Data\".",
                "Group Engineers lost the right \"Change Data\".",
                "The runtime level of group Engineers was changed from 1 to 5.",
                "The runtime level of group Engineers was changed from 5 to 1000.",
            }));
}

TEST_F(ViewSetInspector, AChangeWithoutEditGatrixIsRefusedWithAMessage) {
  for (const ViewSetShape* shape : {&kOrlith, &kView}) {
    SCOPED_TRACE(shape->name);
    // Boxes from the previous shape stay in the presenter, so only the ones after this count are
    // compared.
    const size_t shown = presenter_.boxes().size();
    Show(*shape);
    UserMayEdit(false);
    EXPECT_EQ(Change(2, VARIANT_TRUE), E_FAIL);
    EXPECT_EQ(Right(2), VARIANT_FALSE);
    EXPECT_EQ(SetLevel(kRuntimeLevel, 5), E_FAIL);
    EXPECT_EQ(Level(set_.Get()), 1);
    // One box per refused change: one for the boolean, one for the level.
    EXPECT_EQ(Boxes(shown), (std::vector<std::string>{kNoRight, kNoRight}));
    EXPECT_TRUE(AuditMessages().empty());
  }
}

TEST_F(ViewSetInspector, TheViewRefusesALevelOutOfRangeBeforeAskingForRights) {
  Show(kView);
  UserMayEdit(true);
  // Both ends just outside the range and a negative value are refused with E_FAIL and leave the
  // level at 1.
  for (LONG level : {0, 1000, -1}) {
    SCOPED_TRACE(level);
    EXPECT_EQ(SetLevel(kRuntimeLevel, level), E_FAIL);
    EXPECT_EQ(Level(set_.Get()), 1);
  }
  EXPECT_EQ(Boxes(), (std::vector<std::string>{kOutOfRange, kOutOfRange, kOutOfRange}));
  // The range check comes before the rights check, so the manager is never asked.
  EXPECT_TRUE(manager_->asked.empty());
  EXPECT_TRUE(AuditMessages().empty());
  // The bounds themselves pass.
  ASSERT_EQ(SetLevel(kRuntimeLevel, 999), S_OK);
  ASSERT_EQ(SetLevel(kRuntimeLevel, 1), S_OK);

  // A clone is not attached: it stores what it is given.
  ComPtr<IZARACPermsObj> copy;
  ASSERT_EQ(set_->Clone(copy.GetAddressOf()), S_OK);
  for (LONG level : {0, 1000}) {
    EXPECT_EQ(PutLevel(copy.Get(), level), S_OK);
    EXPECT_EQ(Level(copy.Get()), level);
  }
  // The clone's out-of-range levels showed no box, so the count stays at the three from the range
  // checks.
  EXPECT_EQ(presenter_.boxes().size(), 3u);
}

TEST_F(ViewSetInspector, WithoutTheHostsUserInterfaceNoBoxIsShown) {
  set_ = NewViewSet(kView);
  // Without the framework sink the set has no way to show a box, but it is still attached to the
  // group and the rights check.
  ASSERT_EQ(set_->Initialize(nullptr, static_cast<IGdxConnect*>(local_.Get()),
                             static_cast<IZARACPermsSink*>(parent_.Get())),
            S_OK);
  UserMayEdit(false);
  // Level 0 fails the range check and level 5 fails the rights check; both fail without a box.
  EXPECT_EQ(PutLevel(set_.Get(), 0), E_FAIL);
  EXPECT_EQ(PutLevel(set_.Get(), 5), E_FAIL);
  EXPECT_EQ(PutProperty(set_.Get(), 1, VT_BOOL, 0), E_FAIL);
  EXPECT_TRUE(presenter_.boxes().empty());
  // The set was never shown in the inspector, so it is shut down here.
  set_->Shutdown();
}

}  // namespace
}  // namespace perms_test
