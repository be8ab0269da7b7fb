// The approval groups in the property inspector: drop-down lists at both levels, the override
// level's "data set's group" entry, display names, help topics and the fixed answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/task_memory.h"
#include "platform/text/checked_format.h"
#include "tests/settings/approval_group_fixture.h"

namespace settings_test {
namespace {

// One drop-down row: the shown text and the cookie the inspector hands back when the row is
// chosen. Defaulted equality lets whole lists be compared in one expectation.
struct Entry {
  std::u16string text;
  DWORD cookie;
  bool operator==(const Entry&) const = default;
};

class ApprovalGroupInspectorTest : public ApprovalGroupTest {
 protected:
  // Pairs each predefined string with the cookie at the same index. It then frees each task-memory
  // string and both arrays, so every call leaves nothing allocated.
  std::vector<Entry> DropDown(DISPID id) {
    CALPOLESTR strings{};
    CADWORD cookies{};
    std::vector<Entry> entries;
    EXPECT_EQ(object_->GetPredefinedStrings(id, &strings, &cookies), S_OK);
    // The pairing below reads cookies.pElems[i] for each string, so the two counts must match.
    EXPECT_EQ(strings.cElems, cookies.cElems);
    for (ULONG i = 0; i < strings.cElems; ++i) {
      entries.push_back({strings.pElems[i], cookies.pElems[i]});
      CoTaskMemFree(strings.pElems[i]);
    }
    CoTaskMemFree(strings.pElems);
    CoTaskMemFree(cookies.pElems);
    return entries;
  }
  static std::u16string DefaultText(std::u16string_view name) {
    return FormatResourceText(Text(IDS_APPROVAL_GROUP_DEFAULT), {name});
  }
};

TEST_F(ApprovalGroupInspectorTest, TheSettingsLevelListsNotAssignedThenTheGroupsByName) {
  ASSERT_EQ(Initialize(0), S_OK);
  // The groups were added as Staff, quality, Auditors but are listed sorted without regard to
  // case. Their cookies 0..2 follow that sorted order, not the order they were added in. The
  // not-assigned row comes first under cookie -1.
  const std::vector<Entry> expected = {{NotAssigned(), static_cast<DWORD>(-1)},
                                       {u"Auditors", 0},
                                       {u"quality", 1},
                                       {u"Staff", 2}};
  // 49 to 52 are check-in 1 and 2 and destroy 1 and 2, the four cells, and each offers the same
  // list.
  for (DISPID id : {49, 50, 51, 52}) EXPECT_EQ(DropDown(id), expected) << id;
  CALPOLESTR strings{};
  CADWORD cookies{};
  // 48 sits just below the cells and has no list.
  EXPECT_EQ(object_->GetPredefinedStrings(48, &strings, &cookies), E_NOTIMPL);
  EXPECT_EQ(object_->GetPredefinedValue(49, 0, nullptr), E_NOTIMPL);
  EXPECT_EQ(object_->GetDisplayString(49, nullptr), E_NOTIMPL);
  EXPECT_EQ(object_->MapPropertyToPage(49, nullptr), E_NOTIMPL);
}

TEST_F(ApprovalGroupInspectorTest, TheOverrideLevelDefersToTheDataSetsGroup) {
  ASSERT_EQ(Initialize(1), S_OK);
  // Action 2 with approver 1 is the destroy 1 cell, the same cell the record's third GUID fills.
  // The data set's group for it is Staff.
  ASSERT_EQ(object_->SetDefaultGroup(2, 1, kStaffGuid), S_OK);
  const std::u16string staff_default = DefaultText(u"Staff");
  // The deferring text must differ from the bare name, or the checks below could not tell the
  // deferring row from the Staff row itself.
  ASSERT_NE(staff_default, u"Staff");
  Bstr text;
  ASSERT_EQ(object_->GetDefaultString(2, 1, text.Out()), S_OK);
  EXPECT_EQ(text.View(), staff_default);
  // Check-in 1 was given no data-set group, so its text wraps the not-assigned text.
  ASSERT_EQ(object_->GetDefaultString(1, 1, text.Out()), S_OK);
  EXPECT_EQ(text.View(), DefaultText(NotAssigned()));

  // The override level puts the deferring text first under cookie -2, followed by the same four
  // rows as the settings level.
  const std::vector<Entry> list = DropDown(51);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0], (Entry{staff_default, static_cast<DWORD>(-2)}));
  EXPECT_EQ(list[1], (Entry{NotAssigned(), static_cast<DWORD>(-1)}));
  EXPECT_EQ(list[2], (Entry{u"Auditors", 0}));

  // A cell loaded with the deferring GUID shows the text, and choosing the text stores it.
  // The lookups above built the cache, so the names come with the refresh.
  ASSERT_EQ(object_->Load(StreamOf(ApprovalRecord(1, {}, {}, DefaultApprovalGroupGuid, {})).Get()),
            S_OK);
  ASSERT_EQ(object_->RefreshGroups(), S_OK);
  GUID guid{};
  // The cell shows the deferring text while it holds DefaultApprovalGroupGuid, not Staff's GUID.
  EXPECT_EQ(Cell(2, 1, &guid), staff_default);
  EXPECT_EQ(guid, DefaultApprovalGroupGuid);
  ASSERT_EQ(Put(2, 1, u"Auditors"), S_OK);
  // Choosing the text again after a real group brings back the deferring GUID.
  ASSERT_EQ(Put(2, 1, staff_default.c_str()), S_OK);
  EXPECT_EQ(Cell(2, 1, &guid), staff_default);
  EXPECT_EQ(guid, DefaultApprovalGroupGuid);
  // The same text chosen for another cell defers that cell too.
  ASSERT_EQ(Put(1, 2, staff_default.c_str()), S_OK);
  Cell(1, 2, &guid);
  EXPECT_EQ(guid, DefaultApprovalGroupGuid);

  // GUID_NULL and a GUID that no group has give the not-assigned text.
  for (const GUID& other : {GUID{}, kSentinelGuid}) {
    // Setting the data-set group to GUID_NULL or to an unknown GUID is accepted, but neither names
    // a group.
    ASSERT_EQ(object_->SetDefaultGroup(2, 1, other), S_OK);
    ASSERT_EQ(object_->GetDefaultString(2, 1, text.Out()), S_OK);
    EXPECT_EQ(text.View(), DefaultText(NotAssigned()));
  }
  // Action 0 and approver 4 lie outside the cells, so both are refused with S_FALSE rather than an
  // error.
  EXPECT_EQ(object_->SetDefaultGroup(0, 1, kStaffGuid), S_FALSE);
  EXPECT_EQ(object_->GetDefaultString(1, 4, text.Out()), S_FALSE);
}

TEST_F(ApprovalGroupInspectorTest, TheSettingsLevelHasNoDeferringCells) {
  ASSERT_EQ(Initialize(0), S_OK);
  Bstr text;
  // At the settings level no cell defers, so even a valid cell refuses a data-set group.
  EXPECT_EQ(object_->SetDefaultGroup(1, 1, kStaffGuid), S_FALSE);
  EXPECT_EQ(object_->GetDefaultString(1, 1, text.Out()), S_FALSE);
  // A deferring GUID loaded here names no group.
  ASSERT_EQ(object_->Load(StreamOf(ApprovalRecord(1, DefaultApprovalGroupGuid, {}, {}, {})).Get()),
            S_OK);
  GUID guid = kSentinelGuid;
  EXPECT_EQ(Cell(1, 1, &guid), NotAssigned());
  // The loaded deferring GUID is reported as GUID_NULL, like a GUID that no group has.
  EXPECT_EQ(guid, GUID{});
}

TEST_F(ApprovalGroupInspectorTest, DisplayNamesAndHelpTopicsFollowTheLevel) {
  // For each property: the name resource and help topic at each level, where 0 means none. 48 and
  // 53 lie outside the range.
  struct Case {
    DISPID id;
    int settings_name, override_name;
    LONG settings_topic, override_topic;
  } cases[] = {
      {0, IDS_APPROVAL_PROP_SETTINGS, IDS_APPROVAL_PROP_OVERRIDE, 3121, 8421},
      {49, IDS_APPROVAL_PROP_CHECKIN1, IDS_APPROVAL_PROP_CHECKIN1, 3116, 8416},
      {50, IDS_APPROVAL_PROP_CHECKIN2, IDS_APPROVAL_PROP_CHECKIN2, 3117, 8417},
      {51, IDS_APPROVAL_PROP_DESTROY1, IDS_APPROVAL_PROP_DESTROY1, 3118, 8418},
      {52, IDS_APPROVAL_PROP_DESTROY2, IDS_APPROVAL_PROP_DESTROY2, 3119, 8419},
      {48, 0, 0, 0, 0},
      {53, 0, 0, 0, 0},
  };
  // The same object is initialized again at each level, and names and topics follow the most
  // recent Initialize.
  for (LONG context : {0, 1}) {
    ASSERT_EQ(Initialize(context), S_OK);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << context << ": " << c.id);
      const int name = context == 0 ? c.settings_name : c.override_name;
      Bstr text;
      LONG result = -1;
      ASSERT_EQ(object_->GetCustomPropertyName(nullptr, c.id, text.Out(), &result), S_OK);
      // The result flag reports whether a name was supplied. When none is, the text is empty but
      // the call still succeeds.
      EXPECT_EQ(result, name != 0 ? 1 : 0);
      EXPECT_EQ(text.View(), name != 0 ? Text(name) : u"");
      EXPECT_EQ(ApprovalGroupHelpTopic(context, c.id),
                context == 0 ? c.settings_topic : c.override_topic);
    }
  }
  // A test process has no host framework to show help with.
  EXPECT_EQ(object_->UpdateContextIdInfo(nullptr, 49), E_FAIL);
}

TEST_F(ApprovalGroupInspectorTest, OnlyTheCellsAreReadOnlyAndOnlyWhileTheFlagIsSet) {
  ASSERT_EQ(Initialize(0, 1), S_OK);
  auto read_only = [this](DISPID id) {
    VARIANT_BOOL answer = -2;
    EXPECT_EQ(object_->IsPropertyReadOnly(nullptr, id, &answer), S_OK);
    return answer;
  };
  // Only the four cells follow the read-only flag.
  for (DISPID id : {49, 50, 51, 52}) EXPECT_EQ(read_only(id), VARIANT_TRUE) << id;
  // The whole object (0) and the ids next to the cells (48, 53) stay editable while the flag is
  // set.
  for (DISPID id : {0, 48, 53}) EXPECT_EQ(read_only(id), 0) << id;
  ASSERT_EQ(object_->SetReadOnly(0), S_OK);
  EXPECT_EQ(read_only(50), 0);
  // Any nonzero flag counts as set, 2 included.
  ASSERT_EQ(object_->SetReadOnly(2), S_OK);
  EXPECT_EQ(read_only(50), VARIANT_TRUE);
}

TEST_F(ApprovalGroupInspectorTest, AutoExpandIsAnsweredOnceAfterItWasAsked) {
  // No Initialize is needed, and the first question is answered no.
  EXPECT_EQ(object_->ShouldAutoExpand(nullptr, 0), S_FALSE);
  ASSERT_EQ(object_->AutoExpandNextTime(), S_OK);
  // The request is used up by the first question that follows it.
  EXPECT_EQ(object_->ShouldAutoExpand(nullptr, 0), S_OK);
  EXPECT_EQ(object_->ShouldAutoExpand(nullptr, 0), S_FALSE);
  EXPECT_EQ(object_->ShouldAutoCollapse(nullptr, 0), S_FALSE);
}

TEST_F(ApprovalGroupInspectorTest, TheOtherInspectorQuestionsHaveFixedAnswers) {
  LONG result = -1;
  EXPECT_EQ(object_->IsPropertyHidden(nullptr, 49, &result), S_OK);
  EXPECT_EQ(result, 0);
  result = -1;
  EXPECT_EQ(object_->SupportCustomEditDialog(nullptr, 49, &result), S_OK);
  EXPECT_EQ(result, 0);
  result = -1;
  EXPECT_EQ(object_->DisplayCustomEditDialog(nullptr, nullptr, 49, &result), S_FALSE);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(object_->HasCustomEditDialog(49), S_FALSE);
  EXPECT_EQ(object_->BeforePropertyChange(nullptr, 49, nullptr, nullptr, 0), S_OK);
  EXPECT_EQ(object_->AfterPropertyChange(nullptr, 49), S_OK);
  LONG options = 0;
  // The fixed value comes back as the call's HRESULT and is checked there, not through options.
  EXPECT_EQ(object_->QueryChangeOptions(nullptr, 49, &options), 99999);
  EXPECT_EQ(object_->PropertyChanged(), S_OK);
}

}  // namespace
}  // namespace settings_test
