// The manager's queries over a settings double, a user-list double, the extension's own group
// list and a Users-node double: what an inactive manager answers, the settings read for the
// host's components, the plant areas, e-mail addresses and Windows accounts of users, the
// internal adds and deletes with their refusals, announcement and save, and the settings shown
// in the host's inspector when the root node is selected.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/help_service.h"
#include "host/inspector.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group_list.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "idl/zar_ac_user_list.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_guid_identification.h"
#include "manager/gatrix_manager.h"
#include "platform/automation/utf.h"
#include "platform/com/guid.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/manager/manager_fixture.h"
#include "tests/manager/user_doubles.h"
#include "tests/support/settings_double.h"
#include "tests/support/users_node_double.h"

namespace manager_test {
namespace {

// Same value as kNoSuchGroup; the manager answers it for a user or group name that its lists do
// not hold.
constexpr HRESULT kNoSuchName = static_cast<HRESULT>(0x80040227);

// Uses the extension's classes, with doubles in place of the user list, the Users node
// (CLSID_ZARACUserListShadow) and the settings object. Their static answers are reset both before
// and after each test, so no test sees another test's answers.
class ManagerQueriesTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    UserLookupListDouble::Reset();
    UsersNodeDouble::records.clear();
    SettingsDouble::Reset();
    classes_->Replace(CLSID_ZARACUserList, &UserLookupListDouble::CreateInstance);
    classes_->Replace(CLSID_ZARACUserListShadow, &UsersNodeDouble::CreateInstance);
    classes_->Replace(CLSID_ZARGatrixProperties, &SettingsDouble::CreateInstance);
  }
  void TearDown() override {
    // Stop runs before the doubles are reset, so the manager shuts down while its doubles still
    // hold this test's answers.
    Stop();
    UserLookupListDouble::Reset();
    UsersNodeDouble::records.clear();
    SettingsDouble::Reset();
    ManagerTest::TearDown();
  }

  // A framework-mode manager on a new data set (the two default groups), started as the host
  // does; the logs start empty afterwards.
  void Start(LONG login_state = kGdxLoggedInOnline, const std::string& user = "alice") {
    login_ = MakeLogin(login_state, user);
    // Lets the manager reach the login's IGdxExtPropNotify, so that the deletions it announces
    // land in deleted_objects.
    login_->answers_prop_notify = true;
    framework_ = MakeFramework(login_.Get());
    StartInFramework(framework_.get(), &manager_);
    // Both logs are cleared, so calls made during start-up do not show up in the tests'
    // expectations.
    SettingsDouble::calls.clear();
    UserLookupListDouble::calls.clear();
  }
  void Stop() {
    if (manager_) manager_->Shutdown();
    manager_.Reset();
    framework_.reset();
    login_.Reset();
  }

  // Users must be added before Start, because the list double answers from its static `users`. The
  // record is returned so a test can set more fields on it or put it into a group.
  static ComPtr<UserRecordDouble> AddUser(std::u16string name, std::u16string email = u"") {
    ComPtr<UserRecordDouble> record = UserRecordDouble::Make(std::move(name));
    record->email = std::move(email);
    UserLookupListDouble::users.push_back(record);
    return record;
  }

  std::string EMailOf(const char* list) {
    Bstr addresses;
    EXPECT_EQ(manager_->GetEMailAddress(BstrFromUtf8(list).Get(), addresses.Out()), S_OK);
    return Utf8FromBstr(addresses.Get());
  }

  ScriptedPresenter presenter_;
  PresenterScope presenter_scope_{presenter_};
  ComPtr<TestLogin> login_;
  std::unique_ptr<Framework> framework_;
  ComPtr<ZARGatrix> manager_;
};

// Only GetPermsFromProject succeeds on an inactive manager. It hands out a rights object that
// grants every right, while every other call answers an error and writes nothing.
TEST_F(ManagerQueriesTest, AnInactiveManagerAnswersWithoutListsOrSettings) {
  AddUser(u"bob");
  Start(kGdxLoggedOut);
  ZARGatrix* m = manager_.Get();
  const Bstr bob = BstrFromUtf8("bob");
  // Sentinel values: `number` and `flag` are shared by all cases, so finding them still 7 and
  // VARIANT_TRUE after the loop shows that no case wrote them.
  LONG number = 7;
  VARIANT_BOOL flag = VARIANT_TRUE;
  BSTR text = nullptr;
  BSTR text2 = nullptr;
  GUID guid{};
  VARIANT value;
  value.vt = VT_EMPTY;
  IZARACWorkstnGroup* workstation_groups[1] = {};
  ComPtr<IUnknown> created;
  // Passed as the id of the rights interface that GetPermsFromProject is asked for.
  GUID lm_manager = IidOf<IZARACPermsLMManager>();
  const struct {
    const char* name;
    std::function<HRESULT()> call;
    HRESULT expected;
  } cases[] = {
      {"GetWorkstnGroupCount", [&] { return m->GetWorkstnGroupCount(&number); }, E_NOTIMPL},
      {"GetWorkstnGroupList",
       [&] { return m->GetWorkstnGroupList(1, &number, workstation_groups); }, E_NOTIMPL},
      {"get_Property", [&] { return m->get_Property(23, &value); }, E_NOTIMPL},
      {"GetDefaultApprovalGroup",
       [&] { return m->GetDefaultApprovalGroup(1, 1, &text, &guid); }, E_NOTIMPL},
      {"GetAutoLockOutParams", [&] { return m->GetAutoLockOutParams(&number, &number, &text); },
       E_NOTIMPL},
      {"GetCheckinCommentRequired", [&] { return m->GetCheckinCommentRequired(&flag); },
       E_NOTIMPL},
      {"GetCheckoutCommentRequired", [&] { return m->GetCheckoutCommentRequired(&flag); },
       E_NOTIMPL},
      {"GetMinimumPasswordLength", [&] { return m->GetMinimumPasswordLength(&number); },
       E_NOTIMPL},
      {"GetDefaultESigType", [&] { return m->GetDefaultESigType(&number); }, E_NOTIMPL},
      {"GetPlantAreas", [&] { return m->GetPlantAreas(1, &number, &text); }, E_NOTIMPL},
      {"GetEMailAddress", [&] { return m->GetEMailAddress(bob.Get(), &text); }, E_NOTIMPL},
      {"AddUserInternal",
       [&] {
         return m->AddUserInternal(bob.Get(), bob.Get(), nullptr, nullptr,
                                   created.GetAddressOf());
       },
       E_NOTIMPL},
      {"DeleteUserInternal", [&] { return m->DeleteUserInternal(bob.Get()); }, E_NOTIMPL},
      {"DeleteGroupInternal", [&] { return m->DeleteGroupInternal(bob.Get()); }, E_NOTIMPL},
      {"get_UserProperty", [&] { return m->get_UserProperty(bob.Get(), 22, &value); },
       ZAR_E_UNKNOWN_USER},
      {"GetUserSecurityInfo", [&] { return m->GetUserSecurityInfo(bob.Get(), &text, &text2); },
       ZAR_E_UNKNOWN_USER},
      {"GetPermsFromProject (every right)",
       [&] {
         // ReleaseAndGetAddressOf drops whatever `created` held from an earlier case before the
         // rights object is written into it.
         return m->GetPermsFromProject(bob.Get(), bob.Get(), bob.Get(), &lm_manager,
                                       created.ReleaseAndGetAddressOf());
       },
       S_OK},
  };
  // After each case both string outputs are checked, so a string written by any single case is
  // caught right after that case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.expected);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(text2, nullptr);
  }
  // `created` now holds the rights object from the last case of the table.
  ComPtr<IZARACPermsLMManager> rights;
  ASSERT_EQ(ComQuery(created.Get(), &rights), S_OK);
  VARIANT_BOOL edit = VARIANT_FALSE;
  EXPECT_EQ(rights->get_EditGatrix(&edit), S_OK);
  EXPECT_EQ(edit, VARIANT_TRUE);
  EXPECT_EQ(number, 7) << "no output written";
  EXPECT_EQ(flag, VARIANT_TRUE);
  EXPECT_EQ(value.vt, VT_EMPTY);
  // An inactive manager reaches neither the settings nor the user list, not even for the calls
  // that fail.
  EXPECT_TRUE(SettingsDouble::calls.empty());
  EXPECT_TRUE(UserLookupListDouble::calls.empty());

  // The root node shows nothing of settings it does not hold.
  EXPECT_EQ(manager_->OnSelect(0), S_OK);
  EXPECT_EQ(framework_->inspector()->object_count(), 0u);
}

// With the settings failing, these five getters still answer S_OK but write 0 or an empty string;
// get_Property and GetDefaultApprovalGroup pass the settings' result through.
TEST_F(ManagerQueriesTest, SettingsAreReadIntoClearedOutputsWhateverTheSettingsAnswer) {
  Start();
  SettingsDoubleValues& v = SettingsDouble::values;
  v.checkin_comment = VARIANT_TRUE;
  v.checkout_comment = VARIANT_TRUE;
  v.min_password_length = 6;
  v.default_esig_type = 2;
  v.lock_out_timeout = 15;
  v.lock_out_speed = 3;
  v.lock_out_text = u"Locked";
  v.property_value = 42;
  v.approval_group = u"Approvers";
  v.approval_group_guid.Data1 = 0x1234;
  for (HRESULT settings_result : {S_OK, E_FAIL}) {
    SCOPED_TRACE(settings_result);
    v.result = settings_result;
    const bool answered = SUCCEEDED(settings_result);
    // 5 is neither VARIANT_TRUE nor 0, and 99 is none of the expected values, so a value left
    // unwritten shows up.
    VARIANT_BOOL checkin = 5;
    VARIANT_BOOL checkout = 5;
    LONG length = 99;
    LONG type = 99;
    LONG timeout = 99;
    LONG speed = 99;
    Bstr text;
    EXPECT_EQ(manager_->GetCheckinCommentRequired(&checkin), S_OK);
    EXPECT_EQ(manager_->GetCheckoutCommentRequired(&checkout), S_OK);
    EXPECT_EQ(manager_->GetMinimumPasswordLength(&length), S_OK);
    EXPECT_EQ(manager_->GetDefaultESigType(&type), S_OK);
    EXPECT_EQ(manager_->GetAutoLockOutParams(&timeout, &speed, text.Out()), S_OK);
    EXPECT_EQ(checkin, answered ? VARIANT_TRUE : 0);
    EXPECT_EQ(checkout, answered ? VARIANT_TRUE : 0);
    EXPECT_EQ(length, answered ? 6 : 0);
    EXPECT_EQ(type, answered ? 2 : 0);
    EXPECT_EQ(timeout, answered ? 15 : 0);
    EXPECT_EQ(speed, answered ? 3 : 0);
    EXPECT_EQ(Utf8FromBstr(text.Get()), answered ? "Locked" : "");

    // The dispid space and the default approval groups are the settings' answers as they are.
    Variant value;
    EXPECT_EQ(manager_->get_Property(40, value.Get()), settings_result);
    EXPECT_EQ(value->vt, answered ? VT_I4 : VT_EMPTY);
    Bstr group;
    GUID guid{};
    EXPECT_EQ(manager_->GetDefaultApprovalGroup(2, 1, group.Out(), &guid), settings_result);
    EXPECT_EQ(Utf8FromBstr(group.Get()), answered ? "Approvers" : "");
  }
  // The log is not cleared between the two passes, so these indexes come from the first pass: the
  // five getters make calls 0 to 4, which puts get_Property at 5 and GetDefaultApprovalGroup at 6.
  EXPECT_EQ(SettingsDouble::calls[5], "get_Property 40");
  EXPECT_EQ(SettingsDouble::calls[6], "GetDefaultApprovalGroup 2 1");
  // A null output pointer is refused with E_POINTER.
  EXPECT_EQ(manager_->GetMinimumPasswordLength(nullptr), E_POINTER);
}

TEST_F(ManagerQueriesTest, PlantAreasAreTheNonEmptyLinesUpToTheCallersRoom) {
  Start();
  SettingsDouble::values.plant_areas_null = false;
  // The lines are North, an empty line, South, East, West and Centre, which gives five non-empty
  // names; room for 2 returns North and South with size 2, and the result is still S_OK.
  SettingsDouble::values.plant_areas = u"North\r\n\r\nSouth\r\nEast\r\nWest\r\nCentre\r\n";
  BSTR areas[6] = {};
  LONG size = -1;
  EXPECT_EQ(manager_->GetPlantAreas(2, &size, areas), S_OK) << "no \"more items\" result";
  EXPECT_EQ(size, 2);
  EXPECT_EQ(Utf8FromBstr(areas[0]), "North");
  EXPECT_EQ(Utf8FromBstr(areas[1]), "South");
  EXPECT_EQ(areas[2], nullptr);
  // std::exchange nulls each slot after freeing it, so the next call starts from null slots and
  // the unused-slot checks stay meaningful.
  for (BSTR& area : areas) SysFreeString(std::exchange(area, nullptr));

  // With room for 6, all five names fit, so size is 5 and slot 5 stays null.
  EXPECT_EQ(manager_->GetPlantAreas(6, &size, areas), S_OK);
  ASSERT_EQ(size, 5);
  EXPECT_EQ(Utf8FromBstr(areas[4]), "Centre");
  EXPECT_EQ(areas[5], nullptr);
  for (BSTR& area : areas) SysFreeString(std::exchange(area, nullptr));

  // A last line without its line end counts; a lone CR or LF belongs to the name.
  SettingsDouble::values.plant_areas = u"A\rB\r\nC";
  EXPECT_EQ(manager_->GetPlantAreas(6, &size, areas), S_OK);
  ASSERT_EQ(size, 2);
  EXPECT_EQ(Utf8FromBstr(areas[0]), "A\rB");
  EXPECT_EQ(Utf8FromBstr(areas[1]), "C");
  for (BSTR& area : areas) SysFreeString(std::exchange(area, nullptr));

  // A null plant-area string answers S_OK with size 0 and writes no slot.
  SettingsDouble::values.plant_areas_null = true;
  EXPECT_EQ(manager_->GetPlantAreas(6, &size, areas), S_OK);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(areas[0], nullptr);
}

TEST_F(ManagerQueriesTest, EMailAddressesOfGroupsUsersAndPlainAddresses) {
  ComPtr<UserRecordDouble> alice = AddUser(u"alice", u"alice@corp.example");
  ComPtr<UserRecordDouble> bob = AddUser(u"bob", u"bob@corp.example");
  ComPtr<UserRecordDouble> carol = AddUser(u"carol");  // no address
  ComPtr<UserRecordDouble> dave = AddUser(u"dave", u"dave@corp.example");
  UsersNodeDouble::records[u"Administrators"] = Records({bob, carol, dave});
  Start();
  // The names are split at commas. A group expands to the addresses of its members (bob and dave;
  // carol has none), and a name that is neither a user nor a group is kept as a plain address; the
  // results are joined with commas and no spaces.
  EXPECT_EQ(EMailOf("Administrators, someone@elsewhere.example"),
            "bob@corp.example,dave@corp.example,someone@elsewhere.example");
  // " ALICE " is trimmed and found in any letter case, the empty entry is skipped, and Everyone
  // has no members yet, so only alice's address and the plain "nobody" remain.
  EXPECT_EQ(EMailOf(" ALICE ,,carol,\tEveryone , nobody"), "alice@corp.example,nobody")
      << "users in any letter case; a member-less group and a user without an address add "
         "nothing";
  EXPECT_EQ(EMailOf("ADMINISTRATORS"), "bob@corp.example,dave@corp.example")
      << "the list finds a group in any letter case";
  EXPECT_EQ(EMailOf(""), "");

  // The members are all there, past the 1,024 places of an outside caller's array.
  std::vector<ComPtr<UserRecordDouble>> many;
  // 1,025 members give 1,025 addresses and so 1,024 commas; all members share the name "u", and
  // each one is still counted.
  for (int i = 0; i < 1025; ++i) {
    many.push_back(UserRecordDouble::Make(u"u", u"", u""));
    many.back()->email = u"u@x";
  }
  UsersNodeDouble::records[u"Everyone"] = Records(many);
  const std::string everyone = EMailOf("Everyone");
  EXPECT_EQ(std::count(everyone.begin(), everyone.end(), ','), 1024);
}

TEST_F(ManagerQueriesTest, AUsersWindowsAccountAndItsProviderAnswer) {
  ComPtr<UserRecordDouble> bob = AddUser(u"bob");
  bob->login_name = u"bob.w";
  bob->authority = u"CORP";
  AddUser(u"carol");
  Start();
  for (LONG provider : {0L, 1L, 2L}) {
    SCOPED_TRACE(provider);
    SettingsDouble::values.security_provider = provider;
    Bstr name;
    Bstr domain;
    // The user is found in any letter case. Only provider 1 answers S_OK, yet the account and
    // domain are written for every provider.
    EXPECT_EQ(manager_->GetUserSecurityInfo(BstrFromUtf8("BOB").Get(), name.Out(), domain.Out()),
              provider == 1 ? S_OK : S_FALSE);
    EXPECT_EQ(Utf8FromBstr(name.Get()), "bob.w");
    EXPECT_EQ(Utf8FromBstr(domain.Get()), "CORP");
    Bstr none = BstrFromUtf8("x");
    Bstr none2 = BstrFromUtf8("x");
    // carol has no account, so both outputs become null, replacing the "x" they held.
    EXPECT_EQ(manager_->GetUserSecurityInfo(BstrFromUtf8("carol").Get(), none.Out(), none2.Out()),
              provider == 1 ? S_OK : S_FALSE);
    EXPECT_TRUE(none.IsNull()) << "an empty account gives a null output";
    EXPECT_TRUE(none2.IsNull());
  }
  Bstr name;
  Bstr domain;
  EXPECT_EQ(manager_->GetUserSecurityInfo(BstrFromUtf8("zed").Get(), name.Out(), domain.Out()),
            ZAR_E_UNKNOWN_USER);
  Variant value;
  // Property 22 answers a BSTR, property 3 is not a member, and a null user name counts as an
  // unknown user.
  EXPECT_EQ(manager_->get_UserProperty(BstrFromUtf8("bob").Get(), 22, value.Get()), S_OK);
  EXPECT_EQ(value->vt, VT_BSTR);
  EXPECT_EQ(manager_->get_UserProperty(BstrFromUtf8("bob").Get(), 3, value.Get()),
            DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(manager_->get_UserProperty(nullptr, 22, value.Get()), ZAR_E_UNKNOWN_USER);
}

TEST_F(ManagerQueriesTest, AddUserInternalKeepsTheMinimumPasswordLength) {
  Start();
  // The adds below run on a checked-out data set.
  ASSERT_EQ(manager_->CheckOut(), S_OK);
  SettingsDouble::values.min_password_length = 6;
  const struct {
    const char* password;  // null: a null BSTR
    HRESULT listed;
    HRESULT expected;
    std::vector<std::string> calls;
  } cases[] = {
      {"12345", S_OK, ZAR_E_USER_PASSWORD, {}},
      {nullptr, S_OK, ZAR_E_USER_PASSWORD, {}},
      {"123456", S_OK, S_OK, {"AddUserInternal zoe 123456", "SaveUsers"}},
      {"1234567", ZAR_E_USER_EXISTS, ZAR_E_USER_EXISTS, {"AddUserInternal zoe 1234567"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password ? c.password : "null");
    UserLookupListDouble::calls.clear();
    UserLookupListDouble::add_result = c.listed;
    const Bstr password = c.password ? BstrFromUtf8(c.password) : Bstr();
    ComPtr<IUnknown> created;
    EXPECT_EQ(manager_->AddUserInternal(BstrFromUtf8("zoe").Get(), password.Get(), nullptr,
                                        nullptr, created.GetAddressOf()),
              c.expected);
    EXPECT_EQ(UserLookupListDouble::calls, c.calls);
  }
  // Without a minimum any password goes to the list, a null one too.
  SettingsDouble::values.min_password_length = 0;
  UserLookupListDouble::calls.clear();
  UserLookupListDouble::add_result = S_OK;
  ComPtr<IUnknown> created;
  EXPECT_EQ(manager_->AddUserInternal(BstrFromUtf8("zoe").Get(), nullptr, nullptr, nullptr,
                                      created.GetAddressOf()),
            S_OK);
  EXPECT_EQ(UserLookupListDouble::calls,
            (std::vector<std::string>{"AddUserInternal zoe ", "SaveUsers"}));
}

TEST_F(ManagerQueriesTest, InternalDeletesAnnounceSaveAndRefuseWhatNoCommandDeletes) {
  AddUser(u"_Administrator");
  AddUser(u"Administrator");
  AddUser(u"Everyone");
  AddUser(u"System");
  AddUser(u"alice");
  ComPtr<UserRecordDouble> bob = AddUser(u"bob");
  // Started as "ALICE", so the first name below is the logged-in user, given in another letter
  // case.
  Start(kGdxLoggedInOnline, "ALICE");
  ASSERT_EQ(manager_->CheckOut(), S_OK);
  UserLookupListDouble::calls.clear();

  // These names are refused in any letter case before the list is asked, so nothing is deleted,
  // saved or announced.
  for (const char* name : {"alice", "Administrator", "EVERYONE", "system", "_administrator"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(manager_->DeleteUserInternal(BstrFromUtf8(name).Get()), E_ACCESSDENIED);
  }
  for (const char* name : {"Administrators", "Everyone"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(manager_->DeleteGroupInternal(BstrFromUtf8(name).Get()), E_ACCESSDENIED);
  }
  EXPECT_TRUE(UserLookupListDouble::calls.empty()) << "nothing deleted or saved";
  EXPECT_TRUE(login_->deleted_objects.empty());

  // A real delete goes to the list, saves the users and announces bob's GUID to the host, in that
  // order.
  EXPECT_EQ(manager_->DeleteUserInternal(BstrFromUtf8("bob").Get()), S_OK);
  EXPECT_EQ(UserLookupListDouble::calls, (std::vector<std::string>{"Delete bob", "SaveUsers"}));
  ASSERT_EQ(login_->deleted_objects.size(), 1u);
  EXPECT_EQ(FormatGuid(login_->deleted_objects[0]), FormatGuid(bob->guid));

  UserLookupListDouble::calls.clear();
  // The second delete gets the list's not-found answer, which is neither saved nor announced.
  EXPECT_EQ(manager_->DeleteUserInternal(BstrFromUtf8("bob").Get()), kNoSuchName);
  EXPECT_EQ(UserLookupListDouble::calls, (std::vector<std::string>{"Delete bob"}));
  EXPECT_EQ(login_->deleted_objects.size(), 1u);

  // A group of the extension's own list.
  ComPtr<IUnknown> created;
  // The group goes into the extension's own group list, not the user double, which is why deleting
  // it logs only SaveUsers there.
  ASSERT_EQ(manager_->AddGroupInternal(BstrFromUtf8("Ops").Get(), created.GetAddressOf()), S_OK);
  ComPtr<IZARGUIDIdentification> identity;
  ASSERT_EQ(ComQuery(created.Get(), &identity), S_OK);
  GUID group_guid{};
  ASSERT_EQ(identity->GetGUID(&group_guid), S_OK);
  identity.Reset();
  created.Reset();
  UserLookupListDouble::calls.clear();
  // "OPS" differs from "Ops" only in letter case, yet it is not found, and nothing is saved or
  // announced.
  EXPECT_EQ(manager_->DeleteGroupInternal(BstrFromUtf8("OPS").Get()), kNoSuchName)
      << "the list deletes by the exact name";
  EXPECT_TRUE(UserLookupListDouble::calls.empty());
  EXPECT_EQ(login_->deleted_objects.size(), 1u);
  // Deleting the group announces the GUID that the group reported when it was created.
  EXPECT_EQ(manager_->DeleteGroupInternal(BstrFromUtf8("Ops").Get()), S_OK);
  EXPECT_EQ(UserLookupListDouble::calls, (std::vector<std::string>{"SaveUsers"}));
  ASSERT_EQ(login_->deleted_objects.size(), 2u);
  EXPECT_EQ(FormatGuid(login_->deleted_objects[1]), FormatGuid(group_guid));

  UserLookupListDouble::calls.clear();
  // Deleting the same group a second time is not found, and nothing is saved or announced.
  EXPECT_EQ(manager_->DeleteGroupInternal(BstrFromUtf8("Ops").Get()), kNoSuchName);
  EXPECT_TRUE(UserLookupListDouble::calls.empty());
  EXPECT_EQ(login_->deleted_objects.size(), 2u);
}

TEST_F(ManagerQueriesTest, SelectingTheRootNodeShowsTheSettingsEditableOnlyWhenCheckedOutHere) {
  Start();
  PropertyInspector* inspector = framework_->inspector();
  // The settings are asked about AutoExpandESigProps and RefreshGroups first, before the inspector
  // reads the values it lists, and the help shows companion topic 3100.
  ASSERT_EQ(manager_->OnSelect(0), S_OK);
  // Then the inspector reads the values it lists.
  ASSERT_GE(SettingsDouble::calls.size(), 2u);
  EXPECT_EQ(SettingsDouble::calls[0], "AutoExpandESigProps");
  EXPECT_EQ(SettingsDouble::calls[1], "RefreshGroups");
  ASSERT_FALSE(framework_->help()->requests().empty());
  const HelpService::Request& shown = framework_->help()->requests().back();
  EXPECT_EQ(shown.kind, HelpService::Kind::kCompanionTopic);
  EXPECT_EQ(shown.file, "VEDUZar.chm");
  EXPECT_EQ(shown.topic, 3100);
  ASSERT_EQ(inspector->object_count(), 1u);
  EXPECT_TRUE(inspector->read_only());
  ASSERT_NE(inspector->Find(23), nullptr);
  VARIANT seven;
  seven.vt = VT_I4;
  seven.lVal = 7;
  // Property 23 is the minimum password length, as the put after check-out shows; before check-out
  // the inspector is read-only and refuses the change.
  EXPECT_EQ(inspector->SetValue(23, seven), E_ACCESSDENIED);

  // The check-out shows them again, now to be changed, with the settings told of changes.
  ASSERT_EQ(manager_->CheckOut(), S_OK);
  // Checking out makes the inspector editable right away, before the root node is selected again.
  EXPECT_FALSE(inspector->read_only());
  SettingsDouble::calls.clear();
  ASSERT_EQ(manager_->OnSelect(0), S_OK);
  EXPECT_FALSE(inspector->read_only());
  EXPECT_EQ(inspector->SetValue(23, seven), S_OK);
  EXPECT_EQ(SettingsDouble::values.min_password_length, 7);
  const auto& calls = SettingsDouble::calls;
  // PropertyChanged is searched for only from put_MinPasswordLength onward, so it must come after
  // the put.
  const auto put = std::find(calls.begin(), calls.end(), "put_MinPasswordLength");
  EXPECT_NE(std::find(put, calls.end(), "PropertyChanged"), calls.end());
  // Checking in makes the inspector read-only again.
  ASSERT_EQ(manager_->CheckIn(), S_OK);
  EXPECT_TRUE(inspector->read_only());
}

}  // namespace
}  // namespace manager_test
