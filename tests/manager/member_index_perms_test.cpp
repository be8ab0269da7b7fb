// The permission query over the extension's own group list, group nodes, Users nodes and user
// records, which the group list answers from its index of members: the answers follow every
// change of a membership and of a user's name, as asking each group's Users node would.
#include <gtest/gtest.h>

#include <string>

#include "idl/zar_ac_perms_lm_manager.h"
#include "idl/zar_ac_perms_obj.h"
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_gatrix_sane.h"
#include "idl/zar_guid_identification.h"
#include "manager/gatrix_manager.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/manager/manager_fixture.h"

namespace manager_test {
namespace {

class MemberIndexPermsTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    login_ = MakeLogin(kGdxLoggedInOnline);
    // As the host does: notices of changes reach the extensions, the manager among them.
    login_->answers_prop_notify = true;
    framework_ = MakeFramework(login_.Get());
    ASSERT_EQ(ZARGatrix::CreateObject(&manager_), S_OK);
    // The user nodes find the manager, and its groups, among the extensions.
    login_->local->AddExtension(CLSID_ZARGatrix, static_cast<IZARGatrix*>(manager_.Get()));
    HWND window = nullptr;
    framework_->main_window()->GetHwnd(&window);
    ASSERT_EQ(manager_->Initialize(framework_->sink(), nullptr, 1, window), S_OK);
    ASSERT_EQ(manager_->Initialize2(), S_OK);
    ASSERT_EQ(manager_->CheckOut(), S_OK);
  }
  void TearDown() override {
    if (manager_) manager_->Shutdown();
    manager_.Reset();
    framework_.reset();
    login_.Reset();
    ManagerTest::TearDown();
  }

  static GUID GuidOf(IUnknown* record) {
    ComPtr<IZARGUIDIdentification> identity;
    GUID guid{};
    EXPECT_EQ(ComQuery(record, &identity), S_OK);
    if (identity) identity->GetGUID(&guid);
    return guid;
  }

  // A user without a password (who joins everyone's group) and a group with the administrators'
  // environment-manager rights; their GUIDs.
  GUID AddUser(std::u16string_view name) {
    ComPtr<IUnknown> record;
    const HRESULT hr = manager_->AddUserInternal(Bstr(name).Get(), nullptr, nullptr, nullptr,
                                                 record.GetAddressOf());
    if (hr != S_OK) {
      ADD_FAILURE() << "the user could not be added: " << std::hex << hr;
      return GUID{};
    }
    return GuidOf(record.Get());
  }
  GUID AddAdminGroup(std::u16string_view name) {
    ComPtr<IUnknown> record;
    if (manager_->AddGroupInternal(Bstr(name).Get(), record.GetAddressOf()) != S_OK) {
      ADD_FAILURE() << "the group could not be added";
      return GUID{};
    }
    GUID iid = IidOf<IZARACPermsLMManager>();
    ComPtr<IUnknown> found;
    ComPtr<IZARACPermsObj> set;
    EXPECT_EQ(manager_->GetPermsForGroup(Bstr(name).Get(), &iid, found.GetAddressOf()), S_OK);
    EXPECT_EQ(ComQuery(found.Get(), &set), S_OK);
    if (set) set->Reset(ertAdmin);
    return GuidOf(record.Get());
  }

  // "none" without a set, else whether the merged set grants EditGatrix.
  std::string EditGatrixOf(std::u16string_view user) {
    GUID iid = IidOf<IZARACPermsLMManager>();
    ComPtr<IUnknown> perms;
    const HRESULT hr = manager_->GetPerms(Bstr(user).Get(), &iid, perms.GetAddressOf());
    if (hr == E_NOINTERFACE && !perms) return "none";
    ComPtr<IZARACPermsLMManager> rights;
    EXPECT_EQ(ComQuery(perms.Get(), &rights), S_OK);
    VARIANT_BOOL edit = VARIANT_FALSE;
    if (rights) rights->get_EditGatrix(&edit);
    return edit != VARIANT_FALSE ? "edit" : "view";
  }

  ScriptedPresenter presenter_;
  PresenterScope presenter_scope_{presenter_};
  ComPtr<TestLogin> login_;
  std::unique_ptr<Framework> framework_;
  ComPtr<ZARGatrix> manager_;
};

TEST_F(MemberIndexPermsTest, AnswersFollowMembershipsRenamesAndDeletes) {
  GUID bob = AddUser(u"bob");
  GUID ops = AddAdminGroup(u"Ops");
  EXPECT_EQ(EditGatrixOf(u"bob"), "view");  // everyone's group only
  manager_->UserAddedToGroup(&ops, &bob);
  EXPECT_EQ(EditGatrixOf(u"BOB"), "edit");

  ComPtr<IZARACUserObj> record;
  ASSERT_EQ(manager_->GetZARUserObj(Bstr(u"bob").Get(), record.GetAddressOf()), S_OK);
  ASSERT_EQ(record->put_Name(Bstr(u"Robert").Get()), S_OK);
  EXPECT_EQ(EditGatrixOf(u"bob"), "none");
  EXPECT_EQ(EditGatrixOf(u"robert"), "edit");

  manager_->UserRemovedFromGroup(&ops, &bob);
  EXPECT_EQ(EditGatrixOf(u"robert"), "view");
  manager_->UserAddedToGroup(&ops, &bob);
  EXPECT_EQ(EditGatrixOf(u"robert"), "edit");

  ASSERT_EQ(manager_->DeleteGroupInternal(Bstr(u"Ops").Get()), S_OK);
  EXPECT_EQ(EditGatrixOf(u"robert"), "view");
  ASSERT_EQ(manager_->DeleteUserInternal(Bstr(u"Robert").Get()), S_OK);
  EXPECT_EQ(EditGatrixOf(u"robert"), "none");
  EXPECT_EQ(EditGatrixOf(u""), "none");
}

// A user renamed to the name another user had answers as that name's member now; the other
// user, renamed away first, keeps its own groups.
TEST_F(MemberIndexPermsTest, ANameTakenOverCarriesNoGroupsAlong) {
  GUID bob = AddUser(u"bob");
  AddUser(u"carl");
  GUID ops = AddAdminGroup(u"Ops");
  manager_->UserAddedToGroup(&ops, &bob);
  ComPtr<IZARACUserObj> first;
  ComPtr<IZARACUserObj> second;
  ASSERT_EQ(manager_->GetZARUserObj(Bstr(u"bob").Get(), first.GetAddressOf()), S_OK);
  ASSERT_EQ(manager_->GetZARUserObj(Bstr(u"carl").Get(), second.GetAddressOf()), S_OK);
  ASSERT_EQ(first->put_Name(Bstr(u"dave").Get()), S_OK);
  ASSERT_EQ(second->put_Name(Bstr(u"Bob").Get()), S_OK);
  EXPECT_EQ(EditGatrixOf(u"bob"), "view");
  EXPECT_EQ(EditGatrixOf(u"dave"), "edit");
}

}  // namespace
}  // namespace manager_test
