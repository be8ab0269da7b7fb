// The manager's group queries over a group list whose answers the test sets: what an inactive
// manager answers (every product area fully allowed, the list queries refused), the script forms,
// the administrators test, and the internal add and delete with their save.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "hostapi/gdx_projects.h"
#include "idl/zar_guid_identification.h"
#include "idl/zar_list_results.h"
#include "manager/gatrix_manager.h"
#include "module/object_map.h"
#include "permissions/perm_type_table.h"
#include "platform/automation/safearray.h"
#include "platform/automation/utf.h"
#include "platform/com/guid.h"
#include "platform/storage/memory_stream.h"
#include "tests/manager/list_doubles.h"
#include "users_groups/group_obj.h"
#include "util/whole_list.h"

namespace manager_test {
namespace {

// Builds a group record carrying the given name and returns it through its group interface; a
// failed create or rename is only recorded as a test failure, so the pointer still comes back.
// Other tests also use it as an arbitrary object that stands in for a permission set.
ComPtr<IZARACGroupObj> GroupRecord(const char* name) {
  ComPtr<ZARACGroupObj> record;
  EXPECT_EQ(ZARACGroupObj::CreateObject(&record), S_OK);
  EXPECT_EQ(record->put_Name(BstrFromUtf8(name).Get()), S_OK);
  return ComPtr<IZARACGroupObj>(static_cast<IZARACGroupObj*>(record.Get()));
}

// Gives a set's persisted form by saving it through IPersistStream into a fresh memory stream, so
// two sets can be compared byte for byte instead of field by field.
std::vector<uint8_t> SavedBytes(IUnknown* set) {
  ComPtr<IPersistStream> persist;
  EXPECT_EQ(ComQuery(set, &persist), S_OK);
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateMemoryStream(nullptr, 0, stream.GetAddressOf()), S_OK);
  EXPECT_EQ(persist->Save(stream.Get(), TRUE), S_OK);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(GetMemoryStreamBytes(stream.Get(), &bytes), S_OK);
  return bytes;
}

using GroupQueriesTest = ListDoublesTest;

TEST_F(GroupQueriesTest, AnInactiveManagerAllowsEveryProductAreaFully) {
  // Started logged out, the manager is inactive and answers from each table row's class on its
  // own, without a group list.
  Start(kGdxLoggedOut);
  Bstr user = BstrFromUtf8("alice");
  // Each row of the permission type table is checked in turn, and the trace names the row in any
  // failure.
  for (int row = 0; row < GetPermTypeCount(); ++row) {
    const PermTypeEntry& entry = GetPermTypeEntry(row);
    SCOPED_TRACE(entry.display_name);
    GUID iid = entry.iid;
    ComPtr<IUnknown> perms;
    const HRESULT hr = manager_->GetPerms(user.Get(), &iid, perms.GetAddressOf());
    if (FindObjectMapCreator(entry.clsid) == nullptr) {
      // An outside class that nobody registered: no set answers its interface.
      EXPECT_EQ(hr, E_NOINTERFACE);
      EXPECT_FALSE(perms);
      continue;
    }
    ASSERT_EQ(hr, S_OK);
    ComPtr<IUnknown> answered;
    // The returned object must answer the requested interface itself, not only IUnknown.
    EXPECT_EQ(perms->QueryInterface(iid, answered.ReleaseAndGetVoidAddress()), S_OK);
    ComPtr<IPersist> persist;
    ASSERT_EQ(ComQuery(perms.Get(), &persist), S_OK);
    CLSID clsid{};
    EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
    // GUIDs are compared as formatted text so a mismatch prints readable values.
    EXPECT_EQ(FormatGuid(clsid), FormatGuid(entry.clsid));

    // The administrators' preset of that class, and never an empty set.
    ComPtr<IZARACPermsObj> admin;
    ASSERT_EQ(CoCreateInstance(entry.clsid, nullptr, CLSCTX_INPROC_SERVER, IidOf<IZARACPermsObj>(),
                               admin.ReleaseAndGetVoidAddress()),
              S_OK);
    // Resetting to the deleted preset first shows that two presets save to different bytes, so the
    // equality with the administrators' preset that follows cannot be accidental.
    ASSERT_EQ(admin->Reset(ertDeleted), S_OK);
    EXPECT_NE(SavedBytes(perms.Get()), SavedBytes(admin.Get()));
    ASSERT_EQ(admin->Reset(ertAdmin), S_OK);
    EXPECT_EQ(SavedBytes(perms.Get()), SavedBytes(admin.Get()));
  }

  GUID lm_manager = IidOf<IZARACPermsLMManager>();
  ComPtr<IZARACPermsLMManager> rights;
  // The rights interface is asked with a null user name, and both rights come back true.
  ASSERT_EQ(manager_->GetPerms(nullptr, &lm_manager, reinterpret_cast<IUnknown**>(
                                                         rights.ReleaseAndGetVoidAddress())),
            S_OK);
  VARIANT_BOOL edit = VARIANT_FALSE;
  VARIANT_BOOL override_check_out = VARIANT_FALSE;
  EXPECT_EQ(rights->get_EditGatrix(&edit), S_OK);
  EXPECT_EQ(rights->get_OverrideCheckout(&override_check_out), S_OK);
  EXPECT_EQ(edit, VARIANT_TRUE);
  EXPECT_EQ(override_check_out, VARIANT_TRUE);

  // An interface that no table row names gets E_NOINTERFACE and a cleared pointer.
  GUID unknown = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
  ComPtr<IUnknown> none;
  EXPECT_EQ(manager_->GetPerms(user.Get(), &unknown, none.GetAddressOf()), E_NOINTERFACE);
  EXPECT_FALSE(none);
  // list_calls logs every call that reaches the list doubles, so an empty log means nothing was
  // forwarded.
  EXPECT_TRUE(list_calls.empty()) << "an inactive manager holds no group list";
}

TEST_F(GroupQueriesTest, AnInactiveManagerRefusesTheListQueries) {
  Start(kGdxLoggedOut);
  GUID iid = IidOf<IZARACPermsLMManager>();
  Bstr name = BstrFromUtf8("Operators");
  LONG size = -1;
  IZARACGroupObj* groups[2] = {};
  IUnknown* perms[2] = {};
  ComPtr<IUnknown> one;
  // Both array forms, the union, the per-group query and the internal add and delete all report
  // E_NOTIMPL while the manager is inactive.
  EXPECT_EQ(manager_->GetGroupList(2, &size, groups), E_NOTIMPL);
  EXPECT_EQ(manager_->GetPermsList(name.Get(), &iid, 2, &size, perms), E_NOTIMPL);
  EXPECT_EQ(manager_->GetPermsFromGroups(name.Get(), 0, groups, &iid, one.GetAddressOf()),
            E_NOTIMPL);
  EXPECT_EQ(manager_->GetPermsForGroup(name.Get(), &iid, one.GetAddressOf()), E_NOTIMPL);
  EXPECT_EQ(manager_->AddGroupInternal(name.Get(), one.GetAddressOf()), E_NOTIMPL);
  EXPECT_EQ(manager_->DeleteGroupInternal(name.Get()), E_NOTIMPL);
  VARIANT list;
  // A type other than VT_EMPTY is written first, so the next check shows the failed call still
  // clears the variant.
  list.vt = VT_I4;
  EXPECT_EQ(manager_->GetGroupList(&list), E_NOTIMPL);
  EXPECT_EQ(list.vt, VT_EMPTY);
  GUID guid{};
  // The administrators' GUID fails outright, while the administrator test answers S_FALSE rather
  // than an error.
  EXPECT_EQ(manager_->GetAdminGroupGuid(&guid), E_FAIL);
  EXPECT_EQ(manager_->IsUserAdministrator(name.Get()), S_FALSE);
}

TEST_F(GroupQueriesTest, QueriesGoToTheGroupListWithItsAnswers) {
  Start();
  // Any object serves as the set the list hands out.
  ComPtr<IUnknown> set = GroupRecord("a set");
  // The list double hands out whatever perms holds, with perms_result as the HRESULT.
  GroupListDouble::answers.perms = set;
  GroupListDouble::answers.perms_result = S_OK;
  GUID iid = IidOf<IZARACPermsLMManager>();
  Bstr alice = BstrFromUtf8("alice");

  ComPtr<IUnknown> perms;
  EXPECT_EQ(manager_->GetPerms(alice.Get(), &iid, perms.GetAddressOf()), S_OK);
  // The very object the list handed out reaches the caller, with no wrapper around it.
  EXPECT_EQ(perms.Get(), set.Get());
  perms.Reset();
  EXPECT_EQ(manager_->GetPermsForGroup(BstrFromUtf8("Ops").Get(), &iid, perms.GetAddressOf()),
            S_OK);
  perms.Reset();
  // A failure from the list reaches the caller unchanged, here as kNoSuchGroup.
  GroupListDouble::answers.perms_result = kNoSuchGroup;
  GroupListDouble::answers.perms = nullptr;
  EXPECT_EQ(manager_->GetPermsForGroup(BstrFromUtf8("Gone").Get(), &iid, perms.GetAddressOf()),
            kNoSuchGroup);
  // Each forwarded call is logged with its method and name argument, in call order.
  EXPECT_EQ(list_calls, (std::vector<std::string>{"groups GetPerms alice",
                                                   "groups GetPermsForGroup Ops",
                                                   "groups GetPermsForGroup Gone"}));

  // A manager that let go of its lists has nobody to ask.
  manager_->Shutdown();
  // After Shutdown the query gets E_NOINTERFACE and leaves the pointer null.
  EXPECT_EQ(manager_->GetPerms(alice.Get(), &iid, perms.GetAddressOf()), E_NOINTERFACE);
  EXPECT_FALSE(perms);
}

TEST_F(GroupQueriesTest, TheGroupListAsAVariantHoldsEveryGroupInOrder) {
  Start();
  GroupListDouble::answers.groups = {GroupRecord("Administrators"), GroupRecord("Everyone"),
                                     GroupRecord("Ops")};
  VARIANT list;
  ASSERT_EQ(manager_->GetGroupList(&list), S_OK);
  // The variant form is a one-dimensional SAFEARRAY of IUnknown. With three groups its bounds are
  // 0 and 2, that is the count minus one.
  ASSERT_EQ(list.vt, VT_ARRAY | VT_UNKNOWN);
  LONG lower = -1;
  LONG upper = -1;
  EXPECT_EQ(SafeArrayGetLBound(list.parray, 1, &lower), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(list.parray, 1, &upper), S_OK);
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 2);
  for (LONG i = 0; i <= upper; ++i) {
    IUnknown* element = nullptr;
    // SafeArrayGetElement hands out its own reference, which Attach takes over so it is released
    // at the end of each pass.
    ASSERT_EQ(SafeArrayGetElement(list.parray, &i, &element), S_OK);
    ComPtr<IUnknown> held;
    held.Attach(element);
    ComPtr<IUnknown> expected;
    // Identities are compared through IUnknown, since two interface pointers to one object may
    // differ.
    ComQuery(GroupListDouble::answers.groups[static_cast<size_t>(i)].Get(), &expected);
    ComPtr<IUnknown> identity;
    ComQuery(element, &identity);
    EXPECT_EQ(identity.Get(), expected.Get()) << i;
  }
  EXPECT_EQ(VariantClear(&list), S_OK);

  GroupListDouble::answers.groups.clear();
  // An empty list still yields an array, not VT_EMPTY. Its upper bound of -1 means no elements.
  ASSERT_EQ(manager_->GetGroupList(&list), S_OK);
  ASSERT_EQ(list.vt, VT_ARRAY | VT_UNKNOWN);
  EXPECT_EQ(SafeArrayGetUBound(list.parray, 1, &upper), S_OK);
  EXPECT_EQ(upper, -1);
  EXPECT_EQ(VariantClear(&list), S_OK);
}

TEST_F(GroupQueriesTest, TheAdministratorsGroupGuidIsItsRecordsOnlyForTheExactName) {
  Start();
  ComPtr<IZARACGroupObj> admins = GroupRecord("Administrators");
  // The lowercase record comes first but is passed over, so the match is by exact case, and the
  // third record's GUID is the one expected.
  GroupListDouble::answers.groups = {GroupRecord("administrators"), GroupRecord("Ops"), admins};
  GUID expected{};
  ComPtr<IZARGUIDIdentification> identity;
  ASSERT_EQ(ComQuery(admins.Get(), &identity), S_OK);
  ASSERT_EQ(identity->GetGUID(&expected), S_OK);
  GUID found{};
  EXPECT_EQ(manager_->GetAdminGroupGuid(&found), S_OK);
  EXPECT_EQ(FormatGuid(found), FormatGuid(expected));

  GroupListDouble::answers.groups = {GroupRecord("ADMINISTRATORS")};
  // A list whose only record differs in case has no administrators group, and the call fails.
  EXPECT_EQ(manager_->GetAdminGroupGuid(&found), E_FAIL);
}

TEST_F(GroupQueriesTest, IsUserAdministratorAsksTheUnionOverTheAdministratorsGroupAlone) {
  Start();
  ComPtr<IUnknown> set = GroupRecord("a set");
  // union_result and hands_set set the list's answer to the union query, and union_asked tells
  // whether that query must be made. In "member", bob and only the Administrators group are sent,
  // and S_OK with a set gives S_OK. E_NOINTERFACE, or S_OK without a set, gives S_FALSE. E_FAIL
  // passes through unchanged. Without an exact-case Administrators record, no union is asked and
  // the answer is S_FALSE.
  struct Case {
    const char* name;
    std::vector<const char*> groups;
    HRESULT union_result;
    bool hands_set;
    HRESULT expected;
    bool union_asked;
  } cases[] = {
      {"member", {"Ops", "Administrators"}, S_OK, true, S_OK, true},
      {"no member", {"Administrators"}, E_NOINTERFACE, false, S_FALSE, true},
      {"no set handed out", {"Administrators"}, S_OK, false, S_FALSE, true},
      {"union fails", {"Administrators"}, E_FAIL, false, E_FAIL, true},
      {"name in other case only", {"ADMINISTRATORS", "administrators"}, S_OK, true, S_FALSE,
       false},
      {"no groups", {}, S_OK, true, S_FALSE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The double's answers are shared between cases, so each case starts with an empty log and a
    // fresh group list.
    list_calls.clear();
    GroupListDouble::answers.groups.clear();
    for (const char* name : c.groups) GroupListDouble::answers.groups.push_back(GroupRecord(name));
    GroupListDouble::answers.perms_result = c.union_result;
    GroupListDouble::answers.perms = c.hands_set ? set : nullptr;
    EXPECT_EQ(manager_->IsUserAdministrator(BstrFromUtf8("bob").Get()), c.expected);
    const std::vector<std::string> asked = {"groups GetPermsFromGroups bob Administrators"};
    EXPECT_EQ(list_calls, c.union_asked ? asked : std::vector<std::string>{});
  }
}

TEST_F(GroupQueriesTest, AddGroupInternalSavesAfterASuccessOnly) {
  Start();
  // Checking out first makes the manager hold the data set, which is what allows the save after a
  // successful add.
  ASSERT_EQ(manager_->CheckOut(), S_OK);
  Bstr name = BstrFromUtf8("Ops");
  ComPtr<IUnknown> created;
  EXPECT_EQ(manager_->AddGroupInternal(name.Get(), created.GetAddressOf()), S_OK);
  EXPECT_EQ(list_calls,
            (std::vector<std::string>{"groups AddGroupInternal Ops", "groups SaveGroups"}));

  list_calls.clear();
  GroupListDouble::answers.add_result = static_cast<HRESULT>(0x80040226);
  // The add's failure code is returned unchanged, and no save follows.
  EXPECT_EQ(manager_->AddGroupInternal(name.Get(), created.GetAddressOf()),
            static_cast<HRESULT>(0x80040226));
  EXPECT_EQ(list_calls, (std::vector<std::string>{"groups AddGroupInternal Ops"}));

  // A save skipped because the data set is not held here is not reported.
  list_calls.clear();
  GroupListDouble::answers.add_result = S_OK;
  ASSERT_EQ(manager_->CheckIn(), S_OK);
  EXPECT_EQ(manager_->AddGroupInternal(name.Get(), created.GetAddressOf()), S_OK);
  EXPECT_EQ(list_calls, (std::vector<std::string>{"groups AddGroupInternal Ops"}));
}

TEST_F(GroupQueriesTest, DeleteGroupInternalNamesAMissingGroupAndSavesOtherwise) {
  Start();
  ASSERT_EQ(manager_->CheckOut(), S_OK);
  // deleted is what the list answers to the delete. Its E_FAIL is reported as kNoSuchGroup, with
  // no save. E_OUTOFMEMORY is returned as it stands, yet the save still follows, as after a
  // success.
  struct Case {
    HRESULT deleted;
    HRESULT expected;
    bool saved;
  } cases[] = {
      {S_OK, S_OK, true},
      {E_FAIL, kNoSuchGroup, false},
      {E_OUTOFMEMORY, E_OUTOFMEMORY, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleted);
    list_calls.clear();
    GroupListDouble::answers.delete_result = c.deleted;
    EXPECT_EQ(manager_->DeleteGroupInternal(BstrFromUtf8("Ops").Get()), c.expected);
    std::vector<std::string> expected_calls = {"groups Delete Ops"};
    if (c.saved) expected_calls.push_back("groups SaveGroups");
    EXPECT_EQ(list_calls, expected_calls);
  }

  // The built-in groups are refused by their exact names, before the list is asked.
  for (const char* name : {"Administrators", "Everyone"}) {
    SCOPED_TRACE(name);
    list_calls.clear();
    GroupListDouble::answers.delete_result = S_OK;
    EXPECT_EQ(manager_->DeleteGroupInternal(BstrFromUtf8(name).Get()), E_ACCESSDENIED);
    EXPECT_TRUE(list_calls.empty());
  }
  list_calls.clear();
  // The built-in names are matched by exact case, so "EVERYONE" reaches the list and is saved like
  // any other group.
  EXPECT_EQ(manager_->DeleteGroupInternal(BstrFromUtf8("EVERYONE").Get()), S_OK);
  EXPECT_EQ(list_calls, (std::vector<std::string>{"groups Delete EVERYONE", "groups SaveGroups"}));

  // With the double's answers_sink cleared, the delete fails with E_FAIL before any list method is
  // logged.
  GroupListDouble::answers.answers_sink = false;
  list_calls.clear();
  EXPECT_EQ(manager_->DeleteGroupInternal(BstrFromUtf8("Ops").Get()), E_FAIL);
  EXPECT_TRUE(list_calls.empty());
}

TEST_F(GroupQueriesTest, ArraysTooSmallGetNothing) {
  Start();
  // 1025 groups are more than either array form in this test can take.
  for (int i = 0; i < 1025; ++i) {
    GroupListDouble::answers.groups.push_back(GroupRecord(("g" + std::to_string(i)).c_str()));
  }
  VARIANT list;
  list.vt = VT_I4;
  // A failed variant form leaves VT_EMPTY in place of the VT_I4 written before the call.
  EXPECT_EQ(manager_->GetGroupList(&list), ZAR_E_ARRAY_FULL);
  EXPECT_EQ(list.vt, VT_EMPTY);

  IZARACGroupObj* groups[2] = {};
  LONG size = -1;
  EXPECT_EQ(manager_->GetGroupList(2, &size, groups), ZAR_E_ARRAY_FULL);
  // The fixed array of two reports the count it would need, 1025, and gets no entries written.
  EXPECT_EQ(size, 1025);
  EXPECT_EQ(groups[0], nullptr);
  GUID guid{};
  EXPECT_EQ(manager_->GetAdminGroupGuid(&guid), E_FAIL) << "a list that cannot be read";
  for (const ComPtr<IZARACGroupObj>& group : GroupListDouble::answers.groups) {
    // A count of one means only the test's vector still holds each record, so no failed call kept
    // a reference.
    EXPECT_EQ(RefCount(group.Get()), 1u);
  }
}

TEST_F(GroupQueriesTest, WithoutAnEveryoneGroupThereIsNoListOfAllUsers) {
  Start();
  VARIANT list;
  list.vt = VT_I4;
  // With no Everyone group in the list, the all-users list fails. The Everyone members query
  // answers S_FALSE, and both leave VT_EMPTY.
  EXPECT_EQ(manager_->GetListAllUsers(&list), E_FAIL);
  EXPECT_EQ(list.vt, VT_EMPTY);
  list.vt = VT_I4;
  EXPECT_EQ(manager_->GetUsersInGroup(BstrFromUtf8("Everyone").Get(), &list), S_FALSE);
  EXPECT_EQ(list.vt, VT_EMPTY);
  // Neither a group nor a user: the name is taken as an address.
  Bstr addresses;
  EXPECT_EQ(manager_->GetEMailAddress(BstrFromUtf8("Everyone").Get(), addresses.Out()), S_OK);
  EXPECT_EQ(Utf8FromBstr(addresses.Get()), "Everyone");
}

// The host's projects extension with the groups a test gives every project, in the array
// contract of the lists: the count, and nothing written when they do not fit.
class ProjectGroupsDouble : public ComObject<ProjectGroupsDouble, IGdxProjects> {
 public:
  // groups are handed out for any project, and a failing result makes every call fail.
  std::vector<ComPtr<IUnknown>> groups;
  HRESULT result = S_OK;
  HRESULT GetProjectGroups(BSTR, BSTR, LONG max_count, LONG* count, IUnknown** out) override {
    // The room the caller offers is logged, so tests can see how large each request was.
    list_calls.push_back("projects GetProjectGroups " + std::to_string(max_count));
    *count = 0;
    // count is zeroed first, so a failed call reports no groups.
    if (FAILED(result)) return result;
    *count = static_cast<LONG>(groups.size());
    // The full count is still reported when the groups do not fit, which lets the caller ask again
    // with enough room.
    if (max_count < *count) return ZAR_E_ARRAY_FULL;
    // Each entry is a new reference made by copying and detaching, and the caller owns it.
    for (size_t i = 0; i < groups.size(); ++i) out[i] = ComPtr<IUnknown>(groups[i]).Detach();
    return S_OK;
  }
  // Projects cannot be fetched one at a time. The call always fails and returns null.
  HRESULT GetProject(BSTR, BSTR, IUnknown** project) override {
    *project = nullptr;
    return E_FAIL;
  }
};

TEST_F(GroupQueriesTest, AProjectsPermissionsAreTheUnionOverItsGroups) {
  ComPtr<ProjectGroupsDouble> projects;
  ASSERT_EQ(ProjectGroupsDouble::CreateObject(&projects), S_OK);
  // The projects double is installed before Start so the manager takes it up when it starts.
  projects_ = static_cast<IGdxProjects*>(projects.Get());
  Start();
  ComPtr<IUnknown> set = GroupRecord("a set");
  GroupListDouble::answers.perms = set;
  GroupListDouble::answers.perms_result = S_OK;
  GUID iid = IidOf<IZARACPermsLMManager>();
  const Bstr alice = BstrFromUtf8("alice");
  const Bstr key = BstrFromUtf8("P1");
  const auto ask = [&](IUnknown** perms) {
    return manager_->GetPermsFromProject(alice.Get(), key.Get(), key.Get(), &iid, perms);
  };

  ComPtr<IUnknown> perms;
  // A project with no groups gets E_NOINTERFACE, and the union is never asked.
  EXPECT_EQ(ask(perms.GetAddressOf()), E_NOINTERFACE) << "a project without groups";
  projects->groups = {GroupRecord("Ops"), GroupRecord("Admins")};
  EXPECT_EQ(ask(perms.GetAddressOf()), S_OK);
  EXPECT_EQ(perms.Get(), set.Get());
  perms.Reset();
  projects->result = E_FAIL;
  // A failed group query also gives E_NOINTERFACE and a null set, with no union.
  EXPECT_EQ(ask(perms.GetAddressOf()), E_NOINTERFACE);
  EXPECT_FALSE(perms);
  const std::string first_ask = "projects GetProjectGroups " + std::to_string(kWholeListFirstRoom);
  // Each of the three asks offers kWholeListFirstRoom first. Only the ask with two groups goes on
  // to the union, over both names in the project's order.
  EXPECT_EQ(list_calls, (std::vector<std::string>{first_ask, first_ask,
                                                   "groups GetPermsFromGroups alice Ops Admins",
                                                   first_ask}));
  // Each reference the double handed out was released again, leaving only the double's own.
  for (const ComPtr<IUnknown>& group : projects->groups) EXPECT_EQ(RefCount(group.Get()), 1u);

  // More groups than an outside caller's array holds: the project is asked again with room
  // for all of them, and every one counts.
  projects->result = S_OK;
  projects->groups.clear();
  // 1100 groups are more than the first room holds, so the first answer is ZAR_E_ARRAY_FULL with
  // the full count.
  for (int i = 0; i < 1100; ++i) {
    projects->groups.push_back(GroupRecord(("G" + std::to_string(i)).c_str()));
  }
  list_calls.clear();
  EXPECT_EQ(ask(perms.GetAddressOf()), S_OK);
  perms.Reset();
  ASSERT_EQ(list_calls.size(), 3u);
  EXPECT_EQ(list_calls[0], first_ask);
  EXPECT_EQ(list_calls[1], "projects GetProjectGroups 1100");
  EXPECT_TRUE(list_calls[2].ends_with(" G1098 G1099")) << list_calls[2].substr(0, 80);
  // The union entry is "groups", the method, "alice" and 1100 names, so it holds 1103 words and
  // 1102 spaces.
  EXPECT_EQ(std::count(list_calls[2].begin(), list_calls[2].end(), ' '), 2 + 1100);
  for (const ComPtr<IUnknown>& group : projects->groups) EXPECT_EQ(RefCount(group.Get()), 1u);
  projects->groups.clear();

  // Restarted without the projects double, the host's own projects extension gives no groups.
  StopManager();
  projects_.Reset();
  Start();
  EXPECT_EQ(ask(perms.GetAddressOf()), E_NOINTERFACE) << "the host's projects have no groups";
}

TEST_F(GroupQueriesTest, SupportedPermTypesAreTheRegisteredRowsInTableOrder) {
  // Removing one class from the registered classes before Start shows that the list follows
  // registration, not the table alone.
  classes_->Remove(CLSID_ZARACPermsKelvane);
  for (LONG login_state : {kGdxLoggedOut, kGdxLoggedInOnline}) {
    SCOPED_TRACE(login_state);
    // Both login states must give the same list, built from the table in row order.
    Start(login_state);
    std::vector<std::string> expected;
    for (int row = 0; row < GetPermTypeCount(); ++row) {
      const PermTypeEntry& entry = GetPermTypeEntry(row);
      if (FindObjectMapCreator(entry.clsid) == nullptr || entry.clsid == CLSID_ZARACPermsKelvane) {
        continue;
      }
      expected.push_back(FormatGuid(entry.iid));
    }
    VARIANT perms;
    ASSERT_EQ(manager_->GetAllSupportedPerms(&perms), S_OK);
    ASSERT_EQ(perms.vt, VT_ARRAY | VT_BSTR);
    LONG upper = -1;
    EXPECT_EQ(SafeArrayGetUBound(perms.parray, 1, &upper), S_OK);
    std::vector<std::string> listed;
    for (LONG i = 0; i <= upper; ++i) {
      BSTR text = nullptr;
      // Each element comes out as a copied BSTR, which the test frees itself.
      ASSERT_EQ(SafeArrayGetElement(perms.parray, &i, &text), S_OK);
      listed.push_back(Utf8FromBstr(text));
      SysFreeString(text);
    }
    EXPECT_EQ(listed, expected);
    // The table builds nine sets, and one is removed, so eight interfaces are listed.
    EXPECT_EQ(expected.size(), 8u) << "nine built sets but one taken away";
    EXPECT_EQ(VariantClear(&perms), S_OK);
    StopManager();
  }
}

}  // namespace
}  // namespace manager_test
