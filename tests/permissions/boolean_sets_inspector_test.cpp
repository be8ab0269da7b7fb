// The boolean-only sets attached to a group and edited in the host's inspector: their rows, the
// audit text of each right granted and lost, a refused change, and which sets a change marks as
// needing to be saved.
#include <gtest/gtest.h>

#include "tests/permissions/boolean_sets_support.h"
#include "tests/permissions/inspector_fixture.h"

namespace perms_test {
namespace {

// Fixture for one set at a time: Show must run before Save or IsDirty, since set_ is null until
// then, and each Show replaces set_ so a loop can walk all three kinds in one test.
class BooleanSetInspector : public PermsInspectorTest {
 protected:
  // Attaches a new set of `kind` with no rights to the group and shows it.
  void Show(const BoolSetKind& kind) {
    // The set is made fresh and unattached; the group on parent_ must already be set when it is
    // attached below.
    set_ = NewBoolSet(kind);
    // Reset(ertDeleted) leaves every right false, which is the all-zero baseline the tests compare
    // against after a change is reversed or refused.
    ASSERT_EQ(set_->Reset(ertDeleted), S_OK);
    // The inspector's rows come from the dispatch interface of this same object.
    AttachAndShow(set_.Get(), As<IDispatch>(set_.Get()).Get());
  }
  // TRUE asks Save to clear the dirty flag, so a later IsDirty reflects only changes made after
  // this call.
  HRESULT Save() { return As<IPersistStream>(set_.Get())->Save(StreamOf({}).Get(), TRUE); }
  // S_OK means changed since the last clearing Save; S_FALSE means unchanged.
  HRESULT IsDirty() { return As<IPersistStream>(set_.Get())->IsDirty(); }

  ComPtr<IZARACPermsObj> set_;
};

// Rows come in dispid order, not stream order. Durodode's rows start at 3 (Upload) even though its
// stream order begins with Download. The row names differ from the names used in audit text.
TEST_F(BooleanSetInspector, RowsInDispatchOrderByTheirNamesReadOnlyInTheAdministratorsGroup) {
  const struct {
    const BoolSetKind* kind;
    std::vector<std::pair<DISPID, std::u16string>> rows;
  } cases[] = {
      {&QuendKind(),
       {{1, u"OnlineChanges"},
        {2, u"OnlineDataChanges"},
        {3, u"OnlineForces"},
        {4, u"LogicChanges"},
        {5, u"DocChanges"},
        {6, u"IOChanges"},
        {7, u"VariableChanges"},
        {8, u"ReadFromController"},
        {9, u"WriteToController"},
        {10, u"StartStopController"}}},
      {&DurododeKind(),
       {{3, u"Upload"},
        {4, u"Download"},
        {5, u"Go Online"},
        {6, u"Forces"},
        {7, u"File Access"},
        {8, u"Logic Edit"},
        {9, u"Data Edit"},
        {10, u"Password"}}},
      {&KelvaneKind(),
       {{1, u"Check In/Out"},
        {2, u"Override Check-Out"},
        {3, u"Edit Group List"},
        {4, u"Delete Drawer"}}},
  };
  for (const auto& c : cases) {
    for (const std::u16string group : {u"Engineers", u"Administrators"}) {
      SCOPED_TRACE(c.kind->label + (group == u"Engineers" ? " other" : " adm."));
      // The group is set before Show so the set sees it when it is attached.
      parent_->group = group;
      Show(*c.kind);
      std::vector<std::pair<DISPID, std::u16string>> rows;
      for (const PropertyInspector::Property& property : inspector_->properties()) {
        rows.emplace_back(property.id, property.name);
        // A row is read-only exactly when the group is Administrators, for every right of every
        // kind.
        EXPECT_EQ(property.read_only, group == u"Administrators") << property.id;
        EXPECT_EQ(property.type, VT_BOOL);
      }
      EXPECT_EQ(rows, c.rows);
    }
  }
}

TEST_F(BooleanSetInspector, EachRightAuditsItsOwnMessageForGrantedAndForLost) {
  // In stream order: the message of a right granted, then of one lost.
  const struct {
    const BoolSetKind* kind;
    std::vector<std::pair<std::string, std::string>> messages;
  } cases[] = {
      {&QuendKind(),
       {{"was granted the right \"Online Changes\".", "lost the right \"Online Changes\"."},
        {"was granted the right \"Online Data Changes\".",
         "lost the right \"Online Data Changes\"."},
        {"was granted the right \"Online Forces\".", "lost the right \"Online Forces\"."},
        {"was granted the right \"Logic Changes\".", "lost the right \"Logic Changes\"."},
        {"was granted the right \"Documentation Changes\".",
         "lost the right \"Documentation Changes\"."},
        {"was granted the right \"I/O Changes\".", "lost the right \"I/O Changes\"."},
        {"was granted the right \"Variable Changes\".", "lost the right \"Variable Changes\"."},
        {"was granted the right \"Read from Controller\".",
         "lost the right \"Read from Controller\"."},
        {"was granted the right \"Download / Write to Controller\".",
         "lost the right \"Download / Write to Controller\"."},
        {"was granted the right \"Start/Stop Controller\".",
         "lost the right \"Start/Stop Controller\"."}}},
      // Every Durodode right shares one pair of messages.
      {&DurododeKind(), std::vector<std::pair<std::string, std::string>>(
                            8, {"was granted a right.", "lost a right."})},
      {&KelvaneKind(),
       {{"was granted the right \"Check In/Out\" in the Kelvane.",
         "lost the right \"Check In/Out\" in the Kelvane."},
        {"was granted the right \"Override Check-Out\" in the Kelvane.",
         "lost the right \"Override Check-Out\" in the Kelvane."},
        {"was granted the right \"Edit Group List\" in the Kelvane.",
         "lost the right \"Edit Group List\" in the Kelvane."},
        {"was granted the right \"Delete Drawer\" in the Kelvane.",
         "lost the right \"Delete Drawer\" in the Kelvane."}}},
  };
  // Edits are allowed here, so every Change is expected to succeed and to be audited.
  UserMayEdit(true);
  // The audit log is checked once at the end, so the expected messages build up across all three
  // kinds in the order they are made.
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind->label);
    Show(*c.kind);
    // i follows stream order, so for Durodode i = 0 is dispid 4 (Download), not the first row.
    for (size_t i = 0; i < c.kind->count(); ++i) {
      ASSERT_EQ(Change(c.kind->dispids[i], VARIANT_TRUE), S_OK);
      ASSERT_EQ(Change(c.kind->dispids[i], VARIANT_FALSE), S_OK);
      // This test never sets the group, so each message is expected to begin with "Group Engineers
      // ".
      expected.push_back("Group Engineers " + c.messages[i].first);
      expected.push_back("Group Engineers " + c.messages[i].second);
    }
    // Each right was granted and then lost, so every right ends at 0.
    EXPECT_EQ(c.kind->read(set_.Get()), Rights(c.kind->count(), 0));
  }
  EXPECT_EQ(AuditMessages(), expected);
  // Accepted changes raise no message box.
  EXPECT_TRUE(presenter_.boxes().empty());
}

TEST_F(BooleanSetInspector, AChangeWithoutEditGatrixIsRefusedWithAMessage) {
  UserMayEdit(false);
  for (const BoolSetKind* kind : kBoolSetKinds) {
    SCOPED_TRACE(kind->label);
    Show(*kind);
    // The refused change returns E_FAIL.
    EXPECT_EQ(Change(kind->dispids[0], VARIANT_TRUE), E_FAIL);
    // The refused change leaves the right unstored.
    EXPECT_EQ(kind->read(set_.Get()), Rights(kind->count(), 0));
  }
  // Each of the three kinds raises exactly one error box.
  ASSERT_EQ(presenter_.boxes().size(), 3u);
  for (const auto& box : presenter_.boxes()) {
    EXPECT_EQ(box.text, "You do not have the right to change the access-control settings.");
    EXPECT_EQ(box.icon, "error");
  }
  // Refused changes write nothing to the audit log.
  EXPECT_TRUE(AuditMessages().empty());
}

TEST_F(BooleanSetInspector, OnlyAKelvaneChangeMarksTheSetForSaving) {
  UserMayEdit(true);
  for (const BoolSetKind* kind : kBoolSetKinds) {
    SCOPED_TRACE(kind->label);
    Show(*kind);
    // The clearing Save makes the starting state S_FALSE, so the check after the change reads only
    // that change.
    ASSERT_EQ(Save(), S_OK);
    ASSERT_EQ(IsDirty(), S_FALSE);
    ASSERT_EQ(Change(kind->dispids[0], VARIANT_TRUE), S_OK);
    // After an accepted change only Kelvane reports dirty; Quend and Durodode stay S_FALSE even
    // though a right changed.
    EXPECT_EQ(IsDirty(), kind == &KelvaneKind() ? S_OK : S_FALSE);
  }
  // A refused change stores nothing, so it marks nothing.
  UserMayEdit(false);
  // A fresh Kelvane set with edits refused isolates the refusal from the earlier accepted Kelvane
  // change.
  Show(KelvaneKind());
  ASSERT_EQ(Save(), S_OK);
  EXPECT_EQ(Change(KelvaneKind().dispids[0], VARIANT_TRUE), E_FAIL);
  EXPECT_EQ(IsDirty(), S_FALSE);
}

}  // namespace
}  // namespace perms_test
