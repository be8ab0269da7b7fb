// The manager's user queries over a user-list double, the extension's own group list and a
// Users-node double: what an inactive manager answers, the array contract for outside callers
// against the uncapped look-ups the extension uses, Windows accounts mapped to users, the
// security provider, the save on request and the connection date of the user logged in.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "idl/gatrix_classes.h"
#include "manager/gatrix_manager.h"
#include "platform/automation/safearray.h"
#include "platform/automation/utf.h"
#include "platform/com/guid.h"
#include "platform/system/clock.h"
#include "platform/ui/scripted_presenter.h"
#include "settings/gatrix_properties.h"
#include "tests/manager/manager_fixture.h"
#include "tests/manager/user_doubles.h"
#include "tests/support/users_node_double.h"

namespace manager_test {
namespace {

// The one time the test clock reports for every test; the connection-date test expects exactly
// this value to be recorded.
constexpr DATE kClockNow = 46000.5;

// The settings with the security provider a test chooses.
class ProviderSettings : public ZARGatrixProperties {
 public:
  // Static, so every settings object the manager creates reads the same value at the moment of
  // each call; SetUp puts it back to 0 before each test.
  static inline LONG provider = 0;
  // Answers with whatever the test stored last, so changing `provider` between two queries changes
  // the next answer without restarting the manager.
  HRESULT get_SecurityProvider(LONG* value) override {
    *value = provider;
    return S_OK;
  }
};

// Two interface pointers of one COM object query to the same IUnknown, so tests compare these
// results rather than the raw pointers, which may point at different bases.
IUnknown* Identity(IUnknown* object) {
  ComPtr<IUnknown> identity;
  ComQuery(object, &identity);
  return identity.Get();  // the records outlive the test's use of it
}

// The names of the records in a VT_ARRAY | VT_UNKNOWN, in order; each element taken over.
std::vector<std::u16string> NamesIn(VARIANT* list) {
  std::vector<std::u16string> names;
  // On a wrong type the function returns no names, so the test fails on the expectation instead of
  // reading a missing array.
  EXPECT_EQ(list->vt, VT_ARRAY | VT_UNKNOWN);
  if (list->vt != (VT_ARRAY | VT_UNKNOWN)) return names;
  // Both bounds start at -1, so a failed bound query leaves a value the checks below reject.
  LONG lower = -1;
  LONG upper = -1;
  EXPECT_EQ(SafeArrayGetLBound(list->parray, 1, &lower), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(list->parray, 1, &upper), S_OK);
  EXPECT_EQ(lower, 0);
  // The upper bound is inclusive; an empty array with lower bound 0 has upper bound -1, so the
  // loop does not run.
  for (LONG i = 0; i <= upper; ++i) {
    IUnknown* element = nullptr;
    // For a VT_UNKNOWN array SafeArrayGetElement hands back an AddRef'd pointer; `held` takes over
    // that reference and releases it at the end of the iteration.
    EXPECT_EQ(SafeArrayGetElement(list->parray, &i, &element), S_OK);
    ComPtr<IUnknown> held;
    held.Attach(element);
    ComPtr<IZARACUserObj> user;
    EXPECT_EQ(ComQuery(element, &user), S_OK);
    Bstr name;
    // An element without IZARACUserObj leaves `name` empty, so an empty entry keeps the later
    // names at their positions.
    if (user) user->get_Name(name.Out());
    names.emplace_back(name.View());
  }
  return names;
}

// IsRemoteUserOnLocal with `account` (null: a null BSTR) as the in/out name: its result and
// the name afterwards.
std::pair<HRESULT, std::u16string> MapAccount(ZARGatrix* manager, const char16_t* domain,
                                              const char16_t* account) {
  // A null `domain` becomes a default Bstr, which passes a null BSTR to the manager.
  const Bstr domain_text = domain != nullptr ? Bstr(domain) : Bstr();
  // The name is allocated because the call treats it as in/out and may leave a different string in
  // `name`.
  BSTR name = account != nullptr ? SysAllocString(account) : nullptr;
  const HRESULT hr = manager->IsRemoteUserOnLocal(domain_text.Get(), &name);
  // Takes over whatever BSTR `name` holds after the call and frees it when `after` goes out of
  // scope.
  const Bstr after = Bstr::Attach(name);
  return {hr, std::u16string(after.View())};
}

// Each test starts a manager whose user list and Users node are the shared doubles, so the tests
// steer every query through the doubles' static state.
class UserQueriesTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    // The statics are cleared before the factories are swapped, so no user or record from an
    // earlier test reaches the new manager.
    UserLookupListDouble::Reset();
    UsersNodeDouble::records.clear();
    ProviderSettings::provider = 0;
    classes_->Replace(CLSID_ZARACUserList, &UserLookupListDouble::CreateInstance);
    classes_->Replace(CLSID_ZARACUserListShadow, &UsersNodeDouble::CreateInstance);
    // A fixed clock makes the connection date a known value: kClockNow.
    SetClockForTesting([] { return kClockNow; });
  }
  void TearDown() override {
    // Stop comes first, so the manager shuts down while the doubles and the test clock are still
    // in place.
    Stop();
    ResetClockForTesting();
    UserLookupListDouble::Reset();
    UsersNodeDouble::records.clear();
    ManagerTest::TearDown();
  }

  // Starts a framework-mode manager as the host does, on a new data set (the two default
  // groups) unless one is stored.
  void Start(LONG login_state = kGdxLoggedInOnline, const std::string& user = "alice") {
    // The login is made first because the framework is built on it, and the manager is started
    // inside that framework.
    login_ = MakeLogin(login_state, user);
    framework_ = MakeFramework(login_.Get());
    StartInFramework(framework_.get(), &manager_);
  }
  void Stop() {
    // Shutdown is called only on a started manager; the members are then dropped in reverse order
    // of creation.
    if (manager_) manager_->Shutdown();
    manager_.Reset();
    framework_.reset();
    login_.Reset();
  }

  // Appends to the shared list, so the order of AddUser calls is the list order that the queries
  // return and that the first-match tests rely on.
  static ComPtr<UserRecordDouble> AddUser(std::u16string name, std::u16string login = u"",
                                          std::u16string authority = u"") {
    ComPtr<UserRecordDouble> record =
        UserRecordDouble::Make(std::move(name), std::move(login), std::move(authority));
    UserLookupListDouble::users.push_back(record);
    return record;
  }

  ComPtr<IZARUserLookup> Lookup() {
    ComPtr<IZARUserLookup> lookup;
    EXPECT_EQ(ComQuery(static_cast<IZARGatrix*>(manager_.Get()), &lookup), S_OK);
    return lookup;
  }

  ScriptedPresenter presenter_;
  // Declared after `presenter_`, so it is constructed after the presenter and destroyed before it.
  PresenterScope presenter_scope_{presenter_};
  ComPtr<TestLogin> login_;
  std::unique_ptr<Framework> framework_;
  ComPtr<ZARGatrix> manager_;
};

TEST_F(UserQueriesTest, AnInactiveManagerFindsNobodyAndRefusesTheListQueries) {
  ComPtr<UserRecordDouble> admin = AddUser(u"Administrator", u"alice", u"CORP");
  // Logged out, the manager stays inactive although the list double holds a user.
  Start(kGdxLoggedOut);
  EXPECT_EQ(StandInsCreated(), 0);

  LONG size = -1;
  IZARACUserObj* users[2] = {};
  EXPECT_EQ(manager_->GetUserList(2, &size, users), E_NOTIMPL);
  VARIANT list;
  // VT_I4 is set beforehand, so the check below proves the call reset the VARIANT to VT_EMPTY.
  list.vt = VT_I4;
  EXPECT_EQ(manager_->GetUserList(&list), E_NOTIMPL);
  EXPECT_EQ(list.vt, VT_EMPTY);
  list.vt = VT_I4;
  EXPECT_EQ(manager_->GetUsersInGroup(BstrFromUtf8("Everyone").Get(), &list), E_NOTIMPL);
  EXPECT_EQ(list.vt, VT_EMPTY);
  EXPECT_EQ(manager_->GetListAllUsers(&list), E_NOTIMPL);

  ComPtr<IZARUserLookup> lookup = Lookup();
  ASSERT_TRUE(lookup);
  const Bstr name = BstrFromUtf8("Administrator");
  // A non-null sentinel, the address of `size`, never dereferenced; the check below proves the
  // look-up cleared it.
  IZARACUserObj* found = reinterpret_cast<IZARACUserObj*>(&size);
  EXPECT_EQ(lookup->FindUserByName(name.Get(), &found), S_FALSE);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(lookup->FindUserByGuid(&admin->guid, &found), S_FALSE);
  EXPECT_EQ(lookup->FindUserByAccount(BstrFromUtf8("corp").Get(), BstrFromUtf8("alice").Get(),
                                      &found),
            S_FALSE);
  EXPECT_EQ(found, nullptr);
  LONG count = -1;
  // S_OK with a count of 0: an inactive manager counts nobody even though the list double holds
  // one user.
  EXPECT_EQ(lookup->GetUserCount(&count), S_OK);
  EXPECT_EQ(count, 0);

  // The output is the caller's until a user matches.
  IZARACUserObj* const untouched = reinterpret_cast<IZARACUserObj*>(&size);
  found = untouched;
  EXPECT_EQ(manager_->GetZARUserObj(name.Get(), &found), S_OK);
  EXPECT_EQ(found, untouched);
  GUID guid{};
  EXPECT_EQ(manager_->GetAdminGuid(&guid), E_FAIL);
  // No match: S_FALSE, and the in/out name comes back as it was given.
  EXPECT_EQ(MapAccount(manager_.Get(), u"CORP", u"alice"),
            std::make_pair(S_FALSE, std::u16string(u"alice")));

  // No settings object: the provider queries fail and leave their outputs alone.
  int auth_type = -7;
  EXPECT_EQ(manager_->GetSecurityProvider2(&auth_type), E_FAIL);
  EXPECT_EQ(auth_type, -7);
  BSTR display = nullptr;
  EXPECT_EQ(manager_->GetSecurityProvider(&display), E_FAIL);
  EXPECT_EQ(display, nullptr);
  // Nothing was recorded as the connection date, because nobody logged in.
  EXPECT_TRUE(admin->connections.empty());
}

TEST_F(UserQueriesTest, TheUserListIsHandedOutWholeOrNotAtAll) {
  AddUser(u"Administrator");
  AddUser(u"alice");
  AddUser(u"bob");
  Start();

  IZARACUserObj* users[3] = {};
  LONG size = -1;
  // Two places for three users: ZAR_E_ARRAY_FULL, `size` reports the 3 needed, and the array is
  // left empty.
  EXPECT_EQ(manager_->GetUserList(2, &size, users), ZAR_E_ARRAY_FULL);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(users[0], nullptr) << "a short array gets nothing";

  ASSERT_EQ(manager_->GetUserList(3, &size, users), S_OK);
  ASSERT_EQ(size, 3);
  // The array holds one reference per user, in list order; the test releases each one.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Identity(users[i]), Identity(static_cast<IZARACUserObj*>(
                                      UserLookupListDouble::users[i].Get())));
    users[i]->Release();
  }

  VARIANT list;
  ASSERT_EQ(manager_->GetUserList(&list), S_OK);
  EXPECT_EQ(NamesIn(&list), (std::vector<std::u16string>{u"Administrator", u"alice", u"bob"}));
  EXPECT_EQ(VariantClear(&list), S_OK);
  // After VariantClear only the shared vector's reference remains, so neither the array form nor
  // NamesIn kept one.
  for (const ComPtr<UserRecordDouble>& record : UserLookupListDouble::users) {
    EXPECT_EQ(RefCount(static_cast<IZARACUserObj*>(record.Get())), 1u) << "every entry released";
  }
}

TEST_F(UserQueriesTest, AboveTheArraysRoomTheLookUpsStillFindEveryUser) {
  for (int i = 0; i < 1024; ++i) {
    const std::string number = std::to_string(i);
    // 1,024 numbered users, then the Administrator below as the 1,025th.
    AddUser(u"user" + std::u16string(number.begin(), number.end()));
  }
  ComPtr<UserRecordDouble> last = AddUser(u"Administrator", u"LastOne", u"Corp");
  // The Everyone node holds every record, so GetListAllUsers has all 1,025 to walk.
  UsersNodeDouble::records[u"Everyone"] = Records(UserLookupListDouble::users);
  Start(kGdxLoggedInOnline, "ADMINISTRATOR");

  // Outside callers keep the array contract: 1,025 users do not fit 1,024 places.
  LONG size = -1;
  std::vector<IZARACUserObj*> users(1024, nullptr);
  EXPECT_EQ(manager_->GetUserList(1024, &size, users.data()), ZAR_E_ARRAY_FULL);
  EXPECT_EQ(size, 1025);
  VARIANT list;
  list.vt = VT_I4;
  EXPECT_EQ(manager_->GetUserList(&list), ZAR_E_ARRAY_FULL);
  EXPECT_EQ(list.vt, VT_EMPTY);
  // A group's members are the extension's own walk: every one of them, past the array's room.
  ASSERT_EQ(manager_->GetListAllUsers(&list), S_OK);
  const std::vector<std::u16string> everyone = NamesIn(&list);
  ASSERT_EQ(everyone.size(), 1025u);
  EXPECT_EQ(everyone.back(), u"Administrator");
  EXPECT_EQ(VariantClear(&list), S_OK);
  // Taken after the array queries, so the check at the end proves the later look-ups did not use
  // the array path.
  const int array_queries = UserLookupListDouble::array_queries;

  // The extension's own look-ups are not capped.
  ComPtr<IZARACUserObj> found;
  EXPECT_EQ(manager_->GetZARUserObj(BstrFromUtf8("administrator").Get(), found.GetAddressOf()),
            S_OK);
  EXPECT_EQ(Identity(found.Get()), Identity(static_cast<IZARACUserObj*>(last.Get())));
  GUID guid{};
  EXPECT_EQ(manager_->GetAdminGuid(&guid), S_OK);
  EXPECT_EQ(FormatGuid(guid), FormatGuid(last->guid));
  // Both domain and account differ in letter case from the stored "Corp" and "LastOne", yet the
  // account maps to Administrator.
  EXPECT_EQ(MapAccount(manager_.Get(), u"CORP", u"lastone"),
            std::make_pair(S_OK, std::u16string(u"Administrator")));
  found.Reset();
  EXPECT_EQ(Lookup()->FindUserByGuid(&last->guid, found.GetAddressOf()), S_OK);
  EXPECT_EQ(Identity(found.Get()), Identity(static_cast<IZARACUserObj*>(last.Get())));
  LONG count = 0;
  EXPECT_EQ(Lookup()->GetUserCount(&count), S_OK);
  EXPECT_EQ(count, 1025);
  ASSERT_EQ(last->connections.size(), 1u) << "the start-up found the login user";
  EXPECT_EQ(UserLookupListDouble::array_queries, array_queries) << "no look-up asked for the array";
}

TEST_F(UserQueriesTest, AWindowsAccountMapsToTheFirstUserWithItInAnyLetterCase) {
  AddUser(u"dave");  // no account: both empty
  AddUser(u"alice", u"Alice.W", u"CORP");
  AddUser(u"bob", u"bob", u"corp");
  AddUser(u"bob2", u"BOB", u"Corp");
  AddUser(u"carol", u"bob", u"OTHER");
  Start();
  const struct {
    const char16_t* domain;  // null: a null BSTR
    const char16_t* account;
    HRESULT result;
    const char16_t* name_after;
  } cases[] = {
      {u"", u"", S_FALSE, u""},
      {nullptr, nullptr, S_FALSE, u""},
      {u"corp", u"ALICE.w", S_OK, u"alice"},
      {u"CORP", u"Bob", S_OK, u"bob"},
      {u"other", u"bob", S_OK, u"carol"},
      {u"CORP", u"nobody", S_FALSE, u"nobody"},
      {u"", u"bob", S_FALSE, u"bob"},
      {u"corp", u"", S_FALSE, u""},
  };
  for (const auto& c : cases) {
    // The trace reads "domain\account", with a null shown as empty.
    SCOPED_TRACE(Utf8FromBstr(Bstr(c.domain ? c.domain : u"").Get()) + "\\" +
                 Utf8FromBstr(Bstr(c.account ? c.account : u"").Get()));
    EXPECT_EQ(MapAccount(manager_.Get(), c.domain, c.account),
              std::make_pair(c.result, std::u16string(c.name_after)));
  }
  // No name pointer at all is refused with E_POINTER.
  EXPECT_EQ(manager_->IsRemoteUserOnLocal(nullptr, nullptr), E_POINTER);
}

TEST_F(UserQueriesTest, GetZARUserObjFillsTheOutputOnlyForAUserOfThatName) {
  ComPtr<UserRecordDouble> alice = AddUser(u"Alice");
  AddUser(u"alice");  // the first in list order wins
  Start();
  IZARACUserObj* found = nullptr;
  // "ALICE" matches "Alice" before "alice" because "Alice" comes first in the list.
  EXPECT_EQ(manager_->GetZARUserObj(BstrFromUtf8("ALICE").Get(), &found), S_OK);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(Identity(found), Identity(static_cast<IZARACUserObj*>(alice.Get())));
  found->Release();
  // "alic" is a prefix of both names and matches neither: the whole name must be equal.
  for (const char* name : {"nobody", "", "alic"}) {
    SCOPED_TRACE(name);
    IZARACUserObj* const untouched = reinterpret_cast<IZARACUserObj*>(&found);
    found = untouched;
    EXPECT_EQ(manager_->GetZARUserObj(BstrFromUtf8(name).Get(), &found), S_OK);
    EXPECT_EQ(found, untouched);
  }
  found = reinterpret_cast<IZARACUserObj*>(&found);
  // A null name counts as no match: S_OK, and the output is left as it was.
  EXPECT_EQ(manager_->GetZARUserObj(nullptr, &found), S_OK);
  EXPECT_EQ(found, reinterpret_cast<IZARACUserObj*>(&found));
}

TEST_F(UserQueriesTest, TheAdministratorsGuidIsTheBuiltInUsersInAnyLetterCase) {
  AddUser(u"_Administrator");
  AddUser(u"alice");
  Start();
  GUID guid{};
  EXPECT_EQ(manager_->GetAdminGuid(&guid), E_FAIL) << "\"_Administrator\" is not the user";
  // Added after Start and still found, so the administrator is looked up in the list as it stands
  // at each call.
  ComPtr<UserRecordDouble> admin = AddUser(u"ADMINISTRATOR");
  EXPECT_EQ(manager_->GetAdminGuid(&guid), S_OK);
  EXPECT_EQ(FormatGuid(guid), FormatGuid(admin->guid));
  EXPECT_EQ(manager_->GetAdminGuid(nullptr), E_POINTER);
}

TEST_F(UserQueriesTest, TheSecurityProviderFollowsTheSettings) {
  // The manager's settings object becomes a ProviderSettings, so `provider` decides the answers.
  ReplaceClass(CLSID_ZARGatrixProperties, &CreateDerived<ProviderSettings>);
  Start();
  const struct {
    LONG provider;
    int auth_type;
    const char* display_name;
  } cases[] = {
      {0, 1, "Access Control Users"},
      {1, 2, "Windows Authentication"},
      {7, 1, "Access Control Users"},
      {-1, 1, "Access Control Users"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.provider);
    ProviderSettings::provider = c.provider;
    int auth_type = 0;
    EXPECT_EQ(manager_->GetSecurityProvider2(&auth_type), S_OK);
    EXPECT_EQ(auth_type, c.auth_type);
    Bstr display;
    EXPECT_EQ(manager_->GetSecurityProvider(display.Out()), S_OK);
    EXPECT_EQ(Utf8FromBstr(display.Get()), c.display_name);
  }
}

TEST_F(UserQueriesTest, SaveGatrixAnswersWhetherTheDataSetWasSaved) {
  Start();  // a new data set, checked in
  EXPECT_EQ(manager_->SaveGatrix(), S_OK) << "a save skipped while not checked out";
  ASSERT_EQ(manager_->CheckOut(), S_OK);
  EXPECT_EQ(manager_->SaveGatrix(), S_OK);
  // The list double's save now fails, and SaveGatrix reports that with S_FALSE rather than with
  // the write error itself.
  UserLookupListDouble::save_result = STG_E_WRITEFAULT;
  EXPECT_EQ(manager_->SaveGatrix(), S_FALSE);
}

TEST_F(UserQueriesTest, TheConnectionDateIsRecordedForTheLoginUserOnly) {
  const struct {
    const char* name;
    const char* login_user;
    LONG login_state;
    int recorded;  // the index of the user given the date; -1: nobody
  } cases[] = {
      {"the login user, in another letter case", "ALICE", kGdxLoggedInOnline, 1},
      {"without the server", "alice", kGdxLoggedInOffline, -1},
      {"the built-in administrator", "_Administrator", kGdxLoggedInOnline, -1},
      {"a user the list does not hold", "zed", kGdxLoggedInOnline, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The users are shared statics, so each case rebuilds the same three users, and Stop at the
    // end shuts that case's manager down before the next starts.
    UserLookupListDouble::Reset();
    AddUser(u"_Administrator");
    AddUser(u"Alice");
    AddUser(u"alice");
    Start(c.login_state, c.login_user);
    for (size_t i = 0; i < UserLookupListDouble::users.size(); ++i) {
      const auto& connections = UserLookupListDouble::users[i]->connections;
      if (static_cast<int>(i) != c.recorded) {
        EXPECT_TRUE(connections.empty()) << i;
        continue;
      }
      ASSERT_EQ(connections.size(), 1u);
      // The single entry pairs "SRV" with the fixed clock time.
      EXPECT_EQ(connections[0].first, u"SRV");
      EXPECT_EQ(connections[0].second, kClockNow);
    }
    Stop();
  }
}

TEST_F(UserQueriesTest, AGroupsMembersComeFromItsUsersNode) {
  AddUser(u"alice");
  AddUser(u"bob");
  UsersNodeDouble::records[u"Everyone"] = Records(UserLookupListDouble::users);
  // Administrators holds only "bob", so the group query must read that group's node, not the whole
  // list.
  UsersNodeDouble::records[u"Administrators"] = Records({UserLookupListDouble::users[1]});
  Start();
  VARIANT list;
  ASSERT_EQ(manager_->GetListAllUsers(&list), S_OK);
  EXPECT_EQ(NamesIn(&list), (std::vector<std::u16string>{u"alice", u"bob"}));
  EXPECT_EQ(VariantClear(&list), S_OK);
  ASSERT_EQ(manager_->GetUsersInGroup(BstrFromUtf8("Administrators").Get(), &list), S_OK);
  EXPECT_EQ(NamesIn(&list), (std::vector<std::u16string>{u"bob"}));
  EXPECT_EQ(VariantClear(&list), S_OK);
  list.vt = VT_I4;
  // An unknown group gives S_FALSE and leaves the VARIANT VT_EMPTY.
  EXPECT_EQ(manager_->GetUsersInGroup(BstrFromUtf8("Nobody").Get(), &list), S_FALSE);
  EXPECT_EQ(list.vt, VT_EMPTY);
}

}  // namespace
}  // namespace manager_test
