// The manager's group queries over the extension's own group list, group nodes and permission
// sets, with members given by a Users-node double: the permission query, the administrators
// test and the internal add and delete as a script caller sees them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "manager/gatrix_manager.h"
#include "platform/automation/utf.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/users_node_double.h"

namespace manager_test {
namespace {

class RealGroupListTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    // Membership lives in a static map shared by every double, so it is emptied here and again in
    // TearDown; without that, one test's groups would leak into the next.
    UsersNodeDouble::members.clear();
    // The shadow user list's factory is swapped for the double before any manager starts, so each
    // group's members come from UsersNodeDouble::members.
    classes_->Replace(CLSID_ZARACUserListShadow, &UsersNodeDouble::CreateInstance);
  }
  void TearDown() override {
    // The manager is shut down and released before the framework and login it was started in are
    // torn down.
    if (manager_) manager_->Shutdown();
    manager_.Reset();
    framework_.reset();
    login_.Reset();
    UsersNodeDouble::members.clear();
    ManagerTest::TearDown();
  }

  // A new data set (the two default groups), checked out by alice.
  void Start() {
    login_ = MakeLogin(kGdxLoggedInOnline);
    framework_ = MakeFramework(login_.Get());
    StartInFramework(framework_.get(), &manager_);
    // Both tests need the data set held by the current user, so a failed check-out stops the test
    // here.
    ASSERT_EQ(manager_->CheckOut(), S_OK);
  }

  std::vector<std::string> GroupNames() { return GroupNamesOf(manager_.Get()); }

  ScriptedPresenter presenter_;
  PresenterScope presenter_scope_{presenter_};
  ComPtr<TestLogin> login_;
  std::unique_ptr<Framework> framework_;
  ComPtr<ZARGatrix> manager_;
};

TEST_F(RealGroupListTest, MembersOfTheAdministratorsGroupHoldItsRights) {
  // alice is in both groups, bob only in Everyone, and carol in none, which gives one row of the
  // table below for each kind of member.
  UsersNodeDouble::members[u"Administrators"] = {u"alice"};
  UsersNodeDouble::members[u"Everyone"] = {u"alice", u"bob"};
  Start();
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Administrators", "Everyone"}));

  GUID iid = IidOf<IZARACPermsLMManager>();
  // perms is what GetPerms returns, edit is the EditGatrix right read from the returned object,
  // and administrator is what IsUserAdministrator returns.
  struct Case {
    const char* user;
    HRESULT perms;
    VARIANT_BOOL edit;
    HRESULT administrator;
  } cases[] = {
      {"alice", S_OK, VARIANT_TRUE, S_OK},
      {"ALICE", S_OK, VARIANT_TRUE, S_OK},
      {"bob", S_OK, VARIANT_FALSE, S_FALSE},
      {"carol", E_NOINTERFACE, VARIANT_FALSE, S_FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    Bstr user = BstrFromUtf8(c.user);
    ComPtr<IUnknown> perms;
    EXPECT_EQ(manager_->GetPerms(user.Get(), &iid, perms.GetAddressOf()), c.perms);
    // A user in no group gets E_NOINTERFACE and no object, so rights are read only when an object
    // came back.
    if (perms) {
      ComPtr<IZARACPermsLMManager> rights;
      ASSERT_EQ(ComQuery(perms.Get(), &rights), S_OK);
      VARIANT_BOOL edit = VARIANT_FALSE;
      EXPECT_EQ(rights->get_EditGatrix(&edit), S_OK);
      EXPECT_EQ(edit, c.edit);
    }
    // A user who is not an administrator gets S_FALSE, not a failure code; "ALICE" matching alice
    // shows that user names are compared without regard to case.
    EXPECT_EQ(manager_->IsUserAdministrator(user.Get()), c.administrator);
  }
  GUID admins{};
  // Only success is checked here, not which GUID comes back.
  EXPECT_EQ(manager_->GetAdminGroupGuid(&admins), S_OK);
}

TEST_F(RealGroupListTest, InternalAddAndDeleteSaveAndNameAMissingGroup) {
  Start();
  // What the store holds, read by a second manager as another process would.
  auto stored_names = [this] {
    // The reader is initialized over the same login but with no framework, so what it lists comes
    // from the store and not from the first manager's memory.
    ComPtr<ZARGatrix> reader;
    EXPECT_EQ(ZARGatrix::CreateObject(&reader), S_OK);
    EXPECT_TRUE(SUCCEEDED(reader->Initialize(static_cast<IGdxConnect*>(login_.Get()))));
    // GroupNames always reads manager_, so the reader is swapped in for the read and swapped back
    // before the reader is shut down; the first manager is never shut down here.
    std::swap(reader, manager_);
    std::vector<std::string> names = GroupNames();
    std::swap(reader, manager_);
    reader->Shutdown();
    return names;
  };
  ComPtr<IUnknown> created;
  EXPECT_EQ(manager_->AddGroupInternal(BstrFromUtf8("Ops").Get(), created.GetAddressOf()), S_OK);
  EXPECT_TRUE(created);
  // Emptied so the next call's out-parameter starts null.
  created.Reset();
  EXPECT_EQ(stored_names(), (std::vector<std::string>{"Administrators", "Everyone", "Ops"}));
  // Adding a name that differs from an existing group only in case is refused with this HRESULT,
  // so group names are unique without regard to case.
  EXPECT_EQ(manager_->AddGroupInternal(BstrFromUtf8("OPS").Get(), created.GetAddressOf()),
            static_cast<HRESULT>(0x80040226));

  // Delete compares names exactly.
  EXPECT_EQ(manager_->DeleteGroupInternal(BstrFromUtf8("ops").Get()), kNoSuchGroup);
  EXPECT_EQ(manager_->DeleteGroupInternal(BstrFromUtf8("Ops").Get()), S_OK);
  EXPECT_EQ(stored_names(), (std::vector<std::string>{"Administrators", "Everyone"}));
}

}  // namespace
}  // namespace manager_test
