// The group list against a group node double: name rules, groups added by name and by command,
// removal, the list's own stream rules, and the permission queries' counting and unions.
#include "users_groups/group_list.h"

#include <gtest/gtest.h>

#include "host/navigator.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/users_groups/group_list_fixture.h"
#include "tests/users_groups/group_node_double.h"

namespace group_list_test {
namespace {

// A permission set that notes how it was cloned and merged: a clone remembers its source, a
// merge target the sets merged into it.
class SetDouble
    : public ComObject<SetDouble, IZARACPermsObj, Also<IZARACPermsObj, IDispatch>> {
 public:
  // The number this set answers by: Make sets it, a clone records it in cloned_from, and Merge
  // appends it to the target's merged list.
  int id = 0;
  // Stays -1 unless this set was made by Clone; a clone's own id stays 0, so only cloned_from
  // tells which set it copied.
  int cloned_from = -1;
  // Ids of the sets merged into this one, in the order their Merge calls came, so a test can check
  // both which sets joined and their order.
  std::vector<int> merged;

  // Hands the set out as IUnknown through its IZARACPermsObj base, the form the group node
  // double's per-name set lists hold.
  static ComPtr<IUnknown> Make(int id) {
    ComPtr<SetDouble> set;
    SetDouble::CreateObject(&set);
    set->id = id;
    return ComPtr<IUnknown>(static_cast<IZARACPermsObj*>(set.Get()));
  }

  // The IDispatch members all answer E_NOTIMPL; the tests here reach the set only through
  // IZARACPermsObj.
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  // Initialize, Shutdown and Reset succeed and change nothing, so a caller that prepares or resets
  // a set goes on undisturbed.
  HRESULT Initialize(IUnknown*, IUnknown*, IUnknown*) override { return S_OK; }
  HRESULT Shutdown() override { return S_OK; }
  HRESULT get_Name(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_Name(BSTR) override { return E_NOTIMPL; }
  HRESULT Reset(eResetType) override { return S_OK; }
  // Makes a fresh double that notes this set's id as its source; Detach passes the only reference
  // to the caller. A GetPerms result with cloned_from 1 therefore came from G1's set without being
  // that set.
  HRESULT Clone(IZARACPermsObj** copy) override {
    ComPtr<SetDouble> clone;
    SetDouble::CreateObject(&clone);
    clone->cloned_from = id;
    *copy = clone.Detach();
    return S_OK;
  }
  // The target must be a SetDouble, since it is downcast unchecked; the source id goes on the
  // target's list, e.g. merging sets 2 then 3 into a clone leaves it with merged {2, 3}.
  HRESULT Merge(IZARACPermsObj* target) override {
    static_cast<SetDouble*>(target)->merged.push_back(id);
    return S_OK;
  }
  HRESULT ShowHelp(IUnknown*) override { return E_NOTIMPL; }
  HRESULT ShowCompanionHelp(IUnknown*) override { return E_NOTIMPL; }
  HRESULT ShowCompanionHelpProp(IUnknown*, LONG) override { return E_NOTIMPL; }
};

// The perm type given to the list's queries so that they pick out the SetDouble sets.
GUID SetType() { return IZARACPermsObj::kIID; }

// UTF-8 to UTF-16 by way of a BSTR, for group names built with std::to_string.
std::u16string U16(const std::string& text) { return std::u16string(BstrFromUtf8(text).View()); }

// Valid only for SetDouble objects, since the pointer is downcast without a check; the pointer
// stays usable only while the caller holds its own reference.
SetDouble* AsSetDouble(IUnknown* set) {
  ComPtr<IZARACPermsObj> perms;
  EXPECT_EQ(ComQuery(set, &perms), S_OK);
  return static_cast<SetDouble*>(perms.Get());
}

// Groups the list makes are group node doubles, whose sets, members, damage and failures the tests
// set through its static state.
class ListWithDoubles : public GroupListTest {
 protected:
  void SetUp() override {
    GroupListTest::SetUp();
    // The double's state is static and shared by every test, so it is cleared before the class is
    // swapped in and again after the list has shut down.
    GroupNodeDouble::Clear();
    classes_.Replace(CLSID_ZARACGroup, &GroupNodeDouble::CreateInstance);
  }
  void TearDown() override {
    GroupListTest::TearDown();
    GroupNodeDouble::Clear();
  }

  // Groups "G1".."Gn", each with one set (id = its number) and, when asked, "alice" as member.
  void AddGroupsWithSets(int count, bool member = true) {
    // Group i gets the set with id i, so a set's id tells which group, in list order, it came
    // from.
    for (int i = 1; i <= count; ++i) {
      const std::u16string name = U16("G" + std::to_string(i));
      ASSERT_EQ(AddNamed(name), S_OK);
      GroupNodeDouble::sets[name].push_back(SetDouble::Make(i));
      if (member) GroupNodeDouble::members[name].insert(u"alice");
    }
  }
};

// ---- Names ----

TEST_F(ListWithDoubles, AddGroupInternalChecksInOrder) {
  Attach();
  ASSERT_EQ(AddNamed(u"Operators"), S_OK);
  // Each case meets the first rule it breaks: null or empty first, then characters, then length,
  // then an existing name in any letter case. "ABCDEFGHIJ LMNOPQRSTU" is 21 long but answers the
  // characters error, so characters are checked before length.
  struct Case {
    const char16_t* name;
    HRESULT expected;
  } cases[] = {
      {nullptr, E_INVALIDARG},
      {u"", E_INVALIDARG},
      {u"two words", ZAR_E_GROUP_NAME_CHARACTERS},
      {u"Gr\u00FCn", ZAR_E_GROUP_NAME_CHARACTERS},
      {u"a-b", ZAR_E_GROUP_NAME_CHARACTERS},
      {u"ABCDEFGHIJKLMNOPQRSTU", ZAR_E_GROUP_NAME_LENGTH},         // 21 name characters
      {u"ABCDEFGHIJ LMNOPQRSTU", ZAR_E_GROUP_NAME_CHARACTERS},     // 21 with a space
      {u"operators", ZAR_E_GROUP_EXISTS},
      {u"OPERATORS", ZAR_E_GROUP_EXISTS},
      {u"ABCDEFGHIJKLMNOPQRST", S_OK},                             // 20
      {u"_0_9_az_AZ", S_OK},
  };
  for (const auto& c : cases) {
    ComPtr<IUnknown> record;
    Bstr name = c.name ? Bstr(c.name) : Bstr();
    // A failed add must leave the record pointer null, and a successful one must set it.
    EXPECT_EQ(list_->AddGroupInternal(name.Get(), record.GetAddressOf()), c.expected)
        << (c.name ? Utf8FromBstr(name.Get()) : "(null)");
    EXPECT_EQ(record == nullptr, c.expected != S_OK);
  }
  // Only the successful adds remain, in the order they were made.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Operators", "ABCDEFGHIJKLMNOPQRST", "_0_9_az_AZ"}));
}

TEST_F(ListWithDoubles, AddGroupInternalAuditsNamesAndReturnsTheRecordUnshownAndUnreset) {
  Attach();
  ComPtr<IUnknown> made;
  ASSERT_EQ(list_->AddGroupInternal(Bstr(u"Operators").Get(), made.GetAddressOf()), S_OK);
  ComPtr<IZARACGroupObj> record;
  ASSERT_EQ(ComQuery(made.Get(), &record), S_OK);
  Bstr name;
  record->get_Name(name.Out());
  EXPECT_EQ(name.View(), u"Operators");
  // The add writes exactly one audit entry and sends no notification.
  EXPECT_EQ(host_->log, (std::vector<std::string>{"audit Group \"Operators\" was added."}));
  // The double logs every call it gets; an empty log means the list neither added the node to a
  // navigator nor reset its sets.
  EXPECT_TRUE(GroupNodeDouble::log.empty());  // neither shown nor reset
}

TEST_F(ListWithDoubles, TheGroupLimitHoldsOnlyForAddGroupInternalAndComesFirst) {
  Attach();
  // 1024 groups fill the list; the next add by name is refused whatever the name.
  for (int i = 0; i < 1024; ++i) {
    ASSERT_EQ(AddNamed(U16("G" + std::to_string(i))), S_OK);
  }
  EXPECT_EQ(AddNamed(u"Another"), ZAR_E_GROUP_LIMIT);
  // An empty name answers the limit error, not E_INVALIDARG, so the limit is checked before the
  // name.
  EXPECT_EQ(AddNamed(u""), ZAR_E_GROUP_LIMIT);
  // The new-group command is not bound by it.
  list_->RefreshNodes(1);
  EXPECT_EQ(list_->OnCommand(ZARACGroupList::kCommandNewGroup), S_OK);
  EXPECT_EQ(Names().size(), 1025u);
}

TEST_F(ListWithDoubles, ANameIsCheckedBeforeTheGroupIsMade) {
  Attach();
  // With the group class gone, only a name that passes every check reaches the step that makes the
  // group and fails there.
  classes_.Remove(CLSID_ZARACGroup);
  EXPECT_EQ(AddNamed(u"a b"), ZAR_E_GROUP_NAME_CHARACTERS);
  EXPECT_TRUE(FAILED(AddNamed(u"Fine")));
  EXPECT_TRUE(Names().empty());
  // Nothing was added, so nothing was audited.
  EXPECT_TRUE(host_->log.empty());
}

TEST_F(ListWithDoubles, CanChangeNameWarnsOnlyWithAFrameworkSink) {
  struct Case {
    const char16_t* name;
    HRESULT expected;
    const char* box;
  } cases[] = {
      {u"Ops_2", S_OK, nullptr},
      {u"", S_OK, nullptr},  // neither emptiness nor length is this check's
      {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", S_OK, nullptr},
      {u"ops", E_FAIL, "A group named \"ops\" already exists."},
      {u"Ops 2", E_FAIL,
       "A group name may contain only the letters A to Z, the digits 0 to 9 and the underscore."},
  };
  // Each pass begins from a fresh list, attached with or without a framework sink.
  for (bool with_sink : {true, false}) {
    SCOPED_TRACE(with_sink ? "framework" : "stand-alone");
    TearDown();
    SetUp();
    Attach(with_sink);
    ASSERT_EQ(AddNamed(u"Ops"), S_OK);
    for (const auto& c : cases) {
      // The scripted presenter records message boxes instead of showing them, and the scope routes
      // boxes to it for this case only.
      ScriptedPresenter presenter;
      PresenterScope scope(presenter);
      GUID guid{};
      EXPECT_EQ(list_->CanChangeName(&guid, Bstr(c.name).Get()), c.expected);
      // Without a sink a refused name still answers E_FAIL but shows no box.
      if (c.box == nullptr || !with_sink) {
        EXPECT_TRUE(presenter.boxes().empty());
        continue;
      }
      ASSERT_EQ(presenter.boxes().size(), 1u);
      EXPECT_EQ(presenter.boxes()[0].text, c.box);
      EXPECT_EQ(presenter.boxes()[0].caption, "Groups");
      // Only the icon bits of the box type are compared.
      EXPECT_EQ(presenter.boxes()[0].type & 0xF0u, MB_ICONWARNING);
    }
  }
}

TEST_F(ListWithDoubles, AGroupsOwnNameCountsAsTaken) {
  Attach();
  ComPtr<IUnknown> made;
  ASSERT_EQ(list_->AddGroupInternal(Bstr(u"abc").Get(), made.GetAddressOf()), S_OK);
  ComPtr<IZARACGroupObj> record;
  ASSERT_EQ(ComQuery(made.Get(), &record), S_OK);
  // Renaming "abc" to "ABC" is refused: the group's own name counts as taken, in any letter case,
  // and the name stays as it was.
  EXPECT_EQ(record->put_Name(Bstr(u"ABC").Get()), E_FAIL);
  EXPECT_EQ(Names(), (std::vector<std::string>{"abc"}));
}

// ---- The new-group command ----

TEST_F(ListWithDoubles, NewGroupAuditsNamesShowsAnnouncesAndStartsTheRename) {
  // The sink is needed for the notification; check-out state 1 enables the command.
  Attach(true);
  list_->RefreshNodes(1);
  ASSERT_EQ(list_->OnCommand(ZARACGroupList::kCommandNewGroup), S_OK);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Group1"}));
  // The audit entry comes first, then a change notification for property -1.
  EXPECT_EQ(host_->log, (std::vector<std::string>{"audit Group \"Group1\" was added.",
                                                  "PropChanged -1"}));
  // The list had not shown its children: it shows them all now, the new one with them.
  EXPECT_EQ(GroupNodeDouble::log,
            (std::vector<std::string>{"Group1: AddToNavigator", "Group1: Select",
                                      "Group1: OnCommand 49226"}));
}

TEST_F(ListWithDoubles, NewGroupNumbersAreNeverReused) {
  Attach();
  list_->RefreshNodes(1);
  // "group2" already exists, so the second command skips "Group2", whatever its letter case, and
  // takes "Group3".
  ASSERT_EQ(AddNamed(u"group2"), S_OK);  // taken, in other letter case: skipped
  for (int i = 0; i < 2; ++i) list_->OnCommand(ZARACGroupList::kCommandNewGroup);
  EXPECT_EQ(Names(), (std::vector<std::string>{"group2", "Group1", "Group3"}));
  ASSERT_EQ(list_->Delete(Bstr(u"Group3").Get()), S_OK);
  ASSERT_EQ(list_->Delete(Bstr(u"Group1").Get()), S_OK);
  list_->OnCommand(ZARACGroupList::kCommandNewGroup);
  // After Group1 and Group3 are deleted, the next command takes 4, so numbering goes on past
  // deleted groups.
  EXPECT_EQ(Names(), (std::vector<std::string>{"group2", "Group4"}));
}

TEST_F(ListWithDoubles, NewGroupNeedsTheEditTest) {
  Attach();
  struct Case {
    LONG state;
    bool may_edit;
    bool enabled;
  } cases[] = {{1, true, true}, {0, true, false}, {2, true, false}, {1, false, false}};
  for (const auto& c : cases) {
    // may_edit decides whether the host's GetPerms answers a set of the administrators group's
    // rights or none; the command runs only in check-out state 1 and with that set.
    host_->may_edit = c.may_edit;
    list_->RefreshNodes(c.state);
    const size_t before = Names().size();
    // A disabled command answers S_FALSE and adds no group.
    EXPECT_EQ(list_->OnCommand(ZARACGroupList::kCommandNewGroup), c.enabled ? S_OK : S_FALSE);
    EXPECT_EQ(Names().size(), before + (c.enabled ? 1 : 0));
  }
}

TEST_F(ListWithDoubles, CommandTable) {
  Attach();
  Bstr text;
  EXPECT_EQ(list_->OnGetCommandText(ZARACGroupList::kCommandNewGroup, text.Out()), S_OK);
  EXPECT_EQ(text.View(), u"New Group");
  // Only the new-group command has text; every other id answers S_FALSE.
  for (LONG other : {49223, 49226, 49229, 49245, 51220}) {
    EXPECT_EQ(list_->OnGetCommandText(other, text.Out()), S_FALSE) << other;
  }
  // The list neither updates nor runs these ids, and leaves them to others with S_FALSE.
  for (LONG unhandled : {49223, 49226, 49229, 51220}) {
    ComPtr<IUnknown> state;
    EXPECT_EQ(list_->OnUpdateCommandUI(unhandled, state.GetAddressOf()), S_FALSE) << unhandled;
    EXPECT_EQ(list_->OnCommand(unhandled), S_FALSE) << unhandled;
  }
}

TEST_F(ListWithDoubles, ANewGroupClassThatCannotBeMadeChangesNothing) {
  Attach();
  list_->RefreshNodes(1);
  classes_.Remove(CLSID_ZARACGroup);
  // The command still answers S_OK when no group can be made, but it adds nothing and audits
  // nothing.
  EXPECT_EQ(list_->OnCommand(ZARACGroupList::kCommandNewGroup), S_OK);
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(host_->log.empty());
}

// ---- Removal ----

TEST_F(ListWithDoubles, DeleteMatchesTheNameExactly) {
  Attach();
  ASSERT_EQ(AddNamed(u"Ops"), S_OK);
  ASSERT_EQ(AddNamed(u"Other"), S_OK);
  host_->log.clear();
  // Delete takes only an exact name: "ops" and a null name both miss "Ops".
  EXPECT_EQ(list_->Delete(Bstr(u"ops").Get()), E_FAIL);
  EXPECT_EQ(list_->Delete(nullptr), E_FAIL);
  EXPECT_EQ(list_->Delete(Bstr(u"Ops").Get()), S_OK);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Other"}));
  // One audit entry for the deleted group; the log was cleared after the adds.
  EXPECT_EQ(host_->log, (std::vector<std::string>{"audit Group \"Ops\" was deleted."}));
  // Not in a navigator (tab id 0): only shut down.
  EXPECT_EQ(GroupNodeDouble::log, (std::vector<std::string>{"Ops: Shutdown"}));
}

TEST_F(ListWithDoubles, RemoveGroupNodeTakesThatVeryNode) {
  Attach();
  ASSERT_EQ(AddNamed(u"Ops"), S_OK);
  ComPtr<IZARACGroup_Priv> ops;
  // GetGroupPriv ignores letter case, so "OPS" finds the node.
  ASSERT_EQ(list_->GetGroupPriv(Bstr(u"OPS").Get(), ops.GetAddressOf()), S_OK);
  // Removal goes by the node pointer itself; a node already removed, or a null one, answers
  // E_FAIL.
  EXPECT_EQ(list_->RemoveGroupNode(ops.Get()), S_OK);
  EXPECT_EQ(list_->RemoveGroupNode(ops.Get()), E_FAIL);
  EXPECT_EQ(list_->RemoveGroupNode(nullptr), E_FAIL);
  EXPECT_TRUE(Names().empty());
  // Once no group matches, GetGroupPriv answers S_FALSE and leaves the out pointer null.
  EXPECT_EQ(list_->GetGroupPriv(Bstr(u"Ops").Get(), ops.ReleaseAndGetAddressOf()), S_FALSE);
  EXPECT_EQ(ops, nullptr);
}

TEST_F(ListWithDoubles, DefaultGroupsAreAddedAndResetWithoutAudit) {
  Attach();
  ASSERT_EQ(list_->CreateDefaultGroups(), S_OK);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Administrators", "Everyone"}));
  // Default groups go in without audit entries.
  EXPECT_TRUE(host_->log.empty());
  // The double logs both resets before the groups have names, so each group is reset before its
  // name is set.
  EXPECT_EQ(GroupNodeDouble::log,
            (std::vector<std::string>{"(unnamed): Reset 2", "(unnamed): Reset 4"}));
  classes_.Remove(CLSID_ZARACGroup);
  // With the group class gone, making the defaults fails with E_FAIL.
  EXPECT_EQ(list_->CreateDefaultGroups(), E_FAIL);
}

// ---- The list's own stream rules (the group node reads and writes the rest) ----

constexpr GUID kOps = {0x11, 0x2, 0x3, {1, 2, 3, 4, 5, 6, 7, 8}};
// kOps and kDev differ only in their first field.
constexpr GUID kDev = {0x22, 0x2, 0x3, {1, 2, 3, 4, 5, 6, 7, 8}};

// The double stores the record part alone.
using Stream = Bytes;

// Each case starts from a list that already holds "Stale"; a failed load marks the data set bad
// once, keeps the groups read before the failure and deletes no stale group.
TEST_F(ListWithDoubles, LoadStops) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    HRESULT expected;
    std::vector<std::string> names;  // afterwards
  } cases[] = {
      {"empty", {}, STG_E_READFAULT, {"Stale"}},
      {"short count", {1, 0}, STG_E_READFAULT, {"Stale"}},
      {"short leading GUID", Stream().U32(1).U32(0x11).bytes, STG_E_READFAULT, {"Stale"}},
      {"count past the records", Stream().U32(2).Record(kOps, u"Ops").bytes, STG_E_READFAULT,
       {"Stale", "Ops"}},
      {"GUID met twice", Stream().U32(2).Record(kOps, u"Ops").Record(kOps, u"Dev").bytes,
       STG_E_DOCFILECORRUPT, {"Stale", "Ops"}},
      // The group made for it is dropped.
      {"inner GUID unlike the leading one",
       Stream().U32(2).Record(kOps, u"Ops").Record(kDev, u"Dev", kOps).bytes,
       STG_E_DOCFILECORRUPT, {"Stale", "Ops"}},
      {"record cut short (passed up)", Stream().U32(1).Guid(kOps).U32(1).U32(10).bytes,
       STG_E_DOCFILECORRUPT, {"Stale"}},
  };
  // Each case gets a fresh list so that no group from one case carries over to the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Attach();
    ASSERT_EQ(AddNamed(u"Stale"), S_OK);
    // Cleared so that only the load's own entries are compared.
    host_->log.clear();
    ComPtr<IStream> in = StreamOf(c.bytes);
    EXPECT_EQ(list_->LoadGroups(in.Get()), c.expected);
    EXPECT_EQ(host_->log, (std::vector<std::string>{"SetBadFile"}));
    // No stale-group step.
    EXPECT_EQ(Names(), c.names);
  }
}

TEST_F(ListWithDoubles, LoadStopsWhenAGroupCannotBeMade) {
  Attach();
  classes_.Remove(CLSID_ZARACGroup);
  // With the class gone, the first record cannot get a group: the load answers E_FAIL and marks
  // the data set bad.
  ComPtr<IStream> in = StreamOf(Stream().U32(1).Record(kOps, u"Ops").bytes);
  EXPECT_EQ(list_->LoadGroups(in.Get()), E_FAIL);
  EXPECT_EQ(host_->log, (std::vector<std::string>{"SetBadFile"}));
}

TEST_F(ListWithDoubles, DamageAGroupReportsIsMarkedOnceAndTheLoadGoesOn) {
  Attach();
  // Both groups report damage while loading; the data set is marked bad only once and all three
  // groups are kept.
  GroupNodeDouble::damaged = {u"Ops", u"Dev"};
  ComPtr<IStream> in =
      StreamOf(Stream().U32(3).Record(kOps, u"Ops").Record(kDev, u"Dev").Record(
                   {0x33, 0, 0, {}}, u"Qa").bytes);
  EXPECT_EQ(list_->LoadGroups(in.Get()), S_OK);
  EXPECT_EQ(host_->log, (std::vector<std::string>{"SetBadFile"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Ops", "Dev", "Qa"}));
}

TEST_F(ListWithDoubles, LoadMatchesGroupsByGuidAndDeletesTheStaleOnes) {
  Attach();
  // Loading into an empty list makes one group per record, in stream order.
  ComPtr<IStream> first = StreamOf(Stream().U32(2).Record(kOps, u"Ops").Record(kDev, u"Dev").bytes);
  ASSERT_EQ(list_->LoadGroups(first.Get()), S_OK);
  ComPtr<IZARACGroup_Priv> ops;
  ASSERT_EQ(list_->GetGroupPriv(Bstr(u"Ops").Get(), ops.GetAddressOf()), S_OK);
  GroupNodeDouble::log.clear();

  // The same leading GUID with a new name is read into the existing Ops node; Dev, missing from
  // this stream, is stale.
  ComPtr<IStream> second = StreamOf(Stream().U32(1).Record(kOps, u"Operators").bytes);
  ASSERT_EQ(list_->LoadGroups(second.Get()), S_OK);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Operators"}));
  ComPtr<IZARACGroup_Priv> same;
  ASSERT_EQ(list_->GetGroupPriv(Bstr(u"Operators").Get(), same.GetAddressOf()), S_OK);
  EXPECT_EQ(same, ops);  // read into the group it had
  // A stale group gets DeleteStale, then Shutdown, and one audit entry.
  EXPECT_EQ(GroupNodeDouble::log, (std::vector<std::string>{"Dev: DeleteStale", "Dev: Shutdown"}));
  EXPECT_EQ(host_->log, (std::vector<std::string>{"audit Group \"Dev\" was deleted."}));
}

TEST_F(ListWithDoubles, SaveWritesTheCountAndEachGroupAndPassesTheFirstFailureUp) {
  Attach();
  ComPtr<IStream> in = StreamOf(Stream().U32(2).Record(kOps, u"Ops").Record(kDev, u"Dev").bytes);
  ASSERT_EQ(list_->LoadGroups(in.Get()), S_OK);
  ComPtr<IStream> out = StreamOf({});
  ASSERT_EQ(list_->SaveGroups(out.Get()), S_OK);
  // Saving writes the count and then each group's record part, in list order, so the bytes match
  // what was loaded.
  EXPECT_EQ(BytesOf(out.Get()), Stream().U32(2).Record(kOps, u"Ops").Record(kDev, u"Dev").bytes);

  // The double fails Dev's save; the list answers that error, STG_E_MEDIUMFULL.
  GroupNodeDouble::failing_save = u"Dev";
  out = StreamOf({});
  EXPECT_EQ(list_->SaveGroups(out.Get()), STG_E_MEDIUMFULL);
}

// ---- Queries ----

TEST_F(ListWithDoubles, GetGroupListWritesNothingWhenShort) {
  Attach();
  ASSERT_EQ(AddNamed(u"A"), S_OK);
  ASSERT_EQ(AddNamed(u"B"), S_OK);
  IZARACGroupObj* records[2] = {nullptr, nullptr};
  LONG size = -5;
  // One slot for two groups: ZAR_E_ARRAY_FULL, the size needed goes out, and no slot is written.
  EXPECT_EQ(list_->GetGroupList(1, &size, records), ZAR_E_ARRAY_FULL);
  EXPECT_EQ(size, 2);
  EXPECT_EQ(records[0], nullptr);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(ListWithDoubles, GetPermsListStopsAtTheCallersSize) {
  Attach();
  // G1 to G3 have alice as member; NotMine does not, so its set 99 never appears.
  AddGroupsWithSets(3);
  GroupNodeDouble::sets[u"G2"].push_back(SetDouble::Make(22));  // a second set in one group
  ASSERT_EQ(AddNamed(u"NotMine"), S_OK);
  GroupNodeDouble::sets[u"NotMine"].push_back(SetDouble::Make(99));
  struct Case {
    LONG max_size;
    HRESULT expected;
    std::vector<int> ids;
  } cases[] = {
      {5, S_OK, {1, 2, 22, 3}},
      {4, ZAR_E_ARRAY_FULL, {1, 2, 22, 3}},  // full after the last set
      {2, ZAR_E_ARRAY_FULL, {1, 2}},         // the group's second set is released
      {0, ZAR_E_ARRAY_FULL, {}},
      {-1, ZAR_E_ARRAY_FULL, {}},
  };
  GUID type = SetType();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.max_size);
    IUnknown* sets[6] = {};
    LONG size = -5;
    EXPECT_EQ(list_->GetPermsList(Bstr(u"alice").Get(), &type, c.max_size, &size, sets),
              c.expected);
    // The size reports the sets written, never the sets available.
    ASSERT_EQ(size, static_cast<LONG>(c.ids.size()));
    for (size_t i = 0; i < 6; ++i) {
      if (i >= c.ids.size()) {
        EXPECT_EQ(sets[i], nullptr);
        continue;
      }
      EXPECT_EQ(AsSetDouble(sets[i])->id, c.ids[i]);
      sets[i]->Release();
    }
  }
  LONG size = -5;
  // A user in no group gets S_OK and a size of 0, even with a null array.
  EXPECT_EQ(list_->GetPermsList(Bstr(u"bob").Get(), &type, 0, &size, nullptr), S_OK);
  EXPECT_EQ(size, 0);
}

TEST_F(ListWithDoubles, GetPermsIsACloneOfTheFirstSetWithAtMost24Merged) {
  struct Case {
    int groups;
    int cloned_from;
    int merges;
  } cases[] = {{1, 1, 0}, {2, 1, 1}, {25, 1, 24}, {26, 1, 24}};
  GUID type = SetType();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.groups);
    TearDown();
    SetUp();
    Attach();
    AddGroupsWithSets(c.groups);
    ComPtr<IUnknown> perms;
    ASSERT_EQ(list_->GetPerms(Bstr(u"alice").Get(), &type, perms.GetAddressOf()), S_OK);
    SetDouble* merged = AsSetDouble(perms.Get());
    EXPECT_EQ(merged->cloned_from, c.cloned_from);  // never the group's set itself
    ASSERT_EQ(merged->merged.size(), static_cast<size_t>(c.merges));
    // Sets 2, 3, … are merged in list order into the clone of set 1.
    for (int i = 0; i < c.merges; ++i) EXPECT_EQ(merged->merged[i], i + 2);
  }
}

TEST_F(ListWithDoubles, GetPermsUnitesRealSetsWithoutChangingThem) {
  Attach();
  std::vector<ComPtr<IZARACPermsLMManager>> made;
  // A set reset as deleted cannot edit, and the admin set can, so the union can edit only if the
  // second set was merged.
  for (auto [name, preset] : {std::pair{u"Plain", ertDeleted}, std::pair{u"Admins", ertAdmin}}) {
    ASSERT_EQ(AddNamed(name), S_OK);
    ComPtr<IZARACPermsObj> set;
    ASSERT_EQ(CreateInProcess(CLSID_ZARACPermsLMManager, &set), S_OK);
    set->Reset(preset);
    GroupNodeDouble::sets[name].push_back(ComPtr<IUnknown>(set.Get()));
    GroupNodeDouble::members[name] = {u"alice"};
    made.emplace_back();
    ASSERT_EQ(ComQuery(set.Get(), &made.back()), S_OK);
  }
  GUID type = IZARACPermsLMManager::kIID;
  ComPtr<IUnknown> perms;
  ASSERT_EQ(list_->GetPerms(Bstr(u"alice").Get(), &type, perms.GetAddressOf()), S_OK);
  ComPtr<IZARACPermsLMManager> merged;
  ASSERT_EQ(ComQuery(perms.Get(), &merged), S_OK);
  // The result is a new object, not the first group's set.
  EXPECT_NE(merged.Get(), made[0].Get());
  VARIANT_BOOL edit = VARIANT_FALSE;
  merged->get_EditGatrix(&edit);
  EXPECT_NE(edit, VARIANT_FALSE);
  // Merging changed only the clone: the first group's own set still cannot edit.
  made[0]->get_EditGatrix(&edit);
  EXPECT_EQ(edit, VARIANT_FALSE);  // the first group's own set is untouched
}

TEST_F(ListWithDoubles, GetPermsWithoutASetAnswersNoInterface) {
  Attach();
  AddGroupsWithSets(2, /*member=*/false);
  ASSERT_EQ(AddNamed(u"Empty"), S_OK);
  GroupNodeDouble::members[u"Empty"] = {u"alice"};
  GUID type = SetType();
  for (const char16_t* user : {u"alice", u"bob", u"", static_cast<const char16_t*>(nullptr)}) {
    // Given a non-null value beforehand, so the test sees the call clear it.
    IUnknown* perms = reinterpret_cast<IUnknown*>(1);
    Bstr name = user ? Bstr(user) : Bstr();
    // No set for alice (her only group has none), for bob, or for an empty or null name: each
    // answers E_NOINTERFACE.
    EXPECT_EQ(list_->GetPerms(name.Get(), &type, &perms), E_NOINTERFACE);
    EXPECT_EQ(perms, nullptr);
  }
}

TEST_F(ListWithDoubles, GetPermsFromGroupsTakesTheListedGroupsAndFailsAt25Sets) {
  GUID type = SetType();
  for (int count : {24, 25}) {
    SCOPED_TRACE(count);
    TearDown();
    SetUp();
    Attach();
    AddGroupsWithSets(count);
    LONG size = 0;
    // One slot more than there are groups, so the null slot can be listed too.
    std::vector<IZARACGroupObj*> records(static_cast<size_t>(count) + 1, nullptr);
    ASSERT_EQ(list_->GetGroupList(count, &size, records.data()), S_OK);
    // A null element is passed over.
    std::swap(records[0], records[static_cast<size_t>(count)]);
    ComPtr<IUnknown> perms;
    const HRESULT hr = list_->GetPermsFromGroups(Bstr(u"alice").Get(), count + 1, records.data(),
                                                 &type, perms.GetAddressOf());
    if (count == 25) {
      // Twenty-five sets from the listed groups fail outright and leave no result.
      EXPECT_EQ(hr, E_FAIL);
      EXPECT_EQ(perms, nullptr);
    } else {
      ASSERT_EQ(hr, S_OK);
      // Twenty-four sets give a clone of the first with the other 23 merged into it.
      EXPECT_EQ(AsSetDouble(perms.Get())->merged.size(), 23u);
    }
    for (IZARACGroupObj* record : records) {
      if (record != nullptr) record->Release();
    }
  }
}

TEST_F(ListWithDoubles, GetPermsFromGroupsLeavesOutUnlistedGroupsAndNonMembers) {
  Attach();
  AddGroupsWithSets(3);
  // G3 keeps its set but loses alice as a member.
  GroupNodeDouble::members[u"G3"].clear();
  IZARACGroupObj* records[3] = {};
  LONG size = 0;
  ASSERT_EQ(list_->GetGroupList(3, &size, records), S_OK);
  GUID type = SetType();
  ComPtr<IUnknown> perms;
  // G2 and G3 listed; G3 has no member alice.
  ASSERT_EQ(list_->GetPermsFromGroups(Bstr(u"alice").Get(), 2, records + 1, &type,
                                      perms.GetAddressOf()),
            S_OK);
  // Only G2 counts: its set is cloned and nothing is merged into the clone.
  EXPECT_EQ(AsSetDouble(perms.Get())->cloned_from, 2);
  EXPECT_TRUE(AsSetDouble(perms.Get())->merged.empty());
  // Listing G3 alone gives no set, because alice is not one of its members.
  EXPECT_EQ(list_->GetPermsFromGroups(Bstr(u"alice").Get(), 1, records + 2, &type,
                                      perms.ReleaseAndGetAddressOf()),
            E_NOINTERFACE);
  // GetGroupList handed out references, which the caller releases.
  for (IZARACGroupObj* record : records) record->Release();
}

TEST_F(ListWithDoubles, GetPermsForGroupFindsTheGroupIgnoringCase) {
  Attach();
  AddGroupsWithSets(1);
  ASSERT_EQ(AddNamed(u"Empty"), S_OK);
  GUID type = SetType();
  ComPtr<IUnknown> perms;
  // "g1" finds G1 regardless of letter case.
  ASSERT_EQ(list_->GetPermsForGroup(Bstr(u"g1").Get(), &type, perms.GetAddressOf()), S_OK);
  // The group's own set, not a clone: id 1 with no cloned_from.
  EXPECT_EQ(AsSetDouble(perms.Get())->id, 1);  // the group's own set
  for (const char16_t* name : {u"Empty", u"Nobody", u""}) {
    // A group without a set, an unknown name and an empty name each answer this error and leave no
    // result.
    EXPECT_EQ(list_->GetPermsForGroup(Bstr(name).Get(), &type, perms.ReleaseAndGetAddressOf()),
              ZAR_E_NO_SUCH_GROUP_SET);
    EXPECT_EQ(perms, nullptr);
  }
}

TEST_F(ListWithDoubles, MembershipChangesReachOnlyTheGroupOfThatGuid) {
  Attach();
  ComPtr<IStream> in = StreamOf(Stream().U32(2).Record(kOps, u"Ops").Record(kDev, u"Dev").bytes);
  ASSERT_EQ(list_->LoadGroups(in.Get()), S_OK);
  GUID group = kDev;
  GUID user{};
  // Only the group whose GUID matches gets the membership change; Ops gets no call.
  EXPECT_EQ(list_->UserAddedToGroup(&group, &user), S_OK);
  EXPECT_EQ(list_->UserRemovedFromGroup(&group, &user), S_OK);
  EXPECT_EQ(GroupNodeDouble::log,
            (std::vector<std::string>{"Dev: UserAddedToGroup", "Dev: UserRemovedFromGroup"}));
}

// ---- Navigator and notifications ----

TEST_F(ListWithDoubles, TheListShowsItsGroupsButLeavesItsOwnNodeToTheManager) {
  ComPtr<Navigator> navigator;
  ASSERT_EQ(Navigator::CreateObject(&navigator), S_OK);
  // The sink hands the list this navigator.
  sink_->navigator = static_cast<IZARNavigator*>(navigator.Get());
  Attach(true);
  ComPtr<IStream> in = StreamOf(Stream().U32(1).Record(kOps, u"Ops").bytes);
  ASSERT_EQ(list_->LoadGroups(in.Get()), S_OK);
  // The navigator gives the id during AddNode: the children come at once.
  ASSERT_EQ(list_->AddToNavigator(7, 0, 0), S_OK);
  // The only node there is the list's own; the double's AddToNavigator adds none.
  EXPECT_EQ(navigator->node_count(), 1u);  // the double adds nothing itself
  EXPECT_EQ(GroupNodeDouble::log, (std::vector<std::string>{"Ops: AddToNavigator"}));
  GroupNodeDouble::log.clear();

  // A group read later is shown at once; one read again is not added twice.
  in = StreamOf(Stream().U32(2).Record(kOps, u"Ops").Record(kDev, u"Dev").bytes);
  ASSERT_EQ(list_->LoadGroups(in.Get()), S_OK);
  // Only the new Dev is shown; Ops, read again into its node, is not added twice.
  EXPECT_EQ(GroupNodeDouble::log, (std::vector<std::string>{"Dev: AddToNavigator"}));
  GroupNodeDouble::log.clear();

  // Forwarded to each group in list order; RemoveFromNavigator then reaches each group too.
  list_->RefreshNodes(2);
  ASSERT_EQ(list_->RemoveFromNavigator(), S_OK);
  EXPECT_EQ(GroupNodeDouble::log,
            (std::vector<std::string>{"Ops: RefreshNodes 2", "Dev: RefreshNodes 2",
                                      "Ops: RemoveFromNavigator", "Dev: RemoveFromNavigator"}));
  // The list's own node is still there after RemoveFromNavigator.
  EXPECT_EQ(navigator->node_count(), 1u);
  // Both are shut down before the fixture's TearDown.
  list_->Shutdown();
  navigator->Shutdown();
}

TEST_F(ListWithDoubles, NodeFacts) {
  Attach();
  list_->RefreshNodes(1);
  Bstr label;
  ASSERT_EQ(list_->GetName(label.Out()), S_OK);
  EXPECT_EQ(label.View(), u"Groups");
  LONG value = 0;
  list_->GetImageIndex(&value);
  EXPECT_EQ(value, 11);  // check-out state 1, offset 1
  list_->HasChildren(&value);
  // Reported as 1, meaning the list has children to show.
  EXPECT_EQ(value, 1);
  ComPtr<IZARACGroupList> dispatch;
  // The dispatch interface is reached from the private one.
  EXPECT_EQ(ComQuery(static_cast<IZARACGroupList_Priv*>(list_.Get()), &dispatch), S_OK);
}

TEST_F(ListWithDoubles, ARenamedGroupIsShownAgainAtTheNextExpansion) {
  ComPtr<Navigator> navigator;
  ASSERT_EQ(Navigator::CreateObject(&navigator), S_OK);
  sink_->navigator = static_cast<IZARNavigator*>(navigator.Get());
  Attach(true);
  ComPtr<IStream> in = StreamOf(Stream().U32(2).Record(kOps, u"Ops").Record(kDev, u"Dev").bytes);
  ASSERT_EQ(list_->LoadGroups(in.Get()), S_OK);
  ASSERT_EQ(list_->AddToNavigator(7, 0, 0), S_OK);
  LONG id = 0;
  list_->GetNodeID(&id);
  GUID other = {0x99, 0, 0, {}};
  GUID renamed = kDev;
  struct Step {
    GUID* object;
    LONG property;
    bool refills;
  } steps[] = {{&other, 3, false}, {&renamed, 4, false}, {&renamed, 3, true}};
  for (const auto& step : steps) {
    EXPECT_EQ(list_->PropChanged(step.object, step.property), S_OK);
    GroupNodeDouble::log.clear();
    list_->OnExpand(id, 1);
    // A refill logs four calls from the two groups; no refill logs none.
    EXPECT_EQ(GroupNodeDouble::log.size(), step.refills ? 4u : 0u);
  }
  GroupNodeDouble::log.clear();
  // After one refill, a further expansion shows nothing again.
  list_->OnExpand(id, 1);  // once only
  EXPECT_TRUE(GroupNodeDouble::log.empty());
  list_->Shutdown();
  navigator->Shutdown();
}

TEST_F(ListWithDoubles, AGroupLeavingDuringForwardingDoesNotCutTheWalkShort) {
  Attach();
  ComPtr<IStream> in = StreamOf(Stream().U32(2).Record(kOps, u"Ops").Record(kDev, u"Dev").bytes);
  ASSERT_EQ(list_->LoadGroups(in.Get()), S_OK);
  // Ops leaves the list while it handles the deletion notice, and is shut down.
  GroupNodeDouble::leave_on_delete = {u"Ops"};
  GroupNodeDouble::log.clear();
  GUID deleted = kOps;
  EXPECT_EQ(list_->ObjectDeleted(&deleted), S_OK);
  // Dev still gets the notice after Ops has left, so the walk is not cut short.
  EXPECT_EQ(GroupNodeDouble::log, (std::vector<std::string>{"Ops: ObjectDeleted", "Ops: Shutdown",
                                                            "Dev: ObjectDeleted"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Dev"}));
}

}  // namespace
}  // namespace group_list_test
