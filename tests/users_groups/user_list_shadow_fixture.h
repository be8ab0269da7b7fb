// The Users node tests' host: the extension list, a manager that finds users by GUID, lists
// them, tells the check-out state and the current user's rights, and routes membership notices
// to the group nodes, and an audit log; all noted in one log. The fixture holds real group
// nodes in the host's real navigator.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/framework.h"
#include "host/framework_classes.h"
#include "hostapi/gdx_audit.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "idl/zar_ac_user_list_shadow.h"
#include "idl/zar_list_results.h"
#include "idl/zar_user_lookup.h"
#include "module/create_in_process.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/runtime.h"
#include "tests/module/extension_language.h"
#include "tests/support/extension_classes.h"
#include "tests/support/manager_stubs.h"
#include "tests/users_groups/host_answers.h"
#include "tests/users_groups/node_commands.h"
#include "tests/users_groups/user_node_fixture.h"
#include "users_groups/group_node.h"
#include "users_groups/record_identity.h"

namespace user_list_shadow_test {

using users_groups_test::Enabled;
using users_groups_test::kDelete;

// A user's record with a name and a GUID of its own; null: a record read without a name.
inline ComPtr<IZARACUserObj> MakeUserRecord(const char16_t* name) {
  ComPtr<user_node_test::UserObjDouble> record;
  EXPECT_EQ(user_node_test::UserObjDouble::CreateObject(&record), S_OK);
  if (name != nullptr) record->name = name;
  return ComPtr<IZARACUserObj>(std::move(record));
}

inline std::string NameOf(IUnknown* record) {
  Bstr name;
  ComPtr<IZARACUserObj> user;
  ComPtr<IZARACGroupObj> group;
  if (SUCCEEDED(ComQuery(record, &user))) user->get_Name(name.Out());
  else if (SUCCEEDED(ComQuery(record, &group))) group->get_Name(name.Out());
  return name.IsNull() ? "(null)" : Utf8FromBstr(name.Get());
}

inline GUID GuidOf(IUnknown* record) {
  GUID guid{};
  EXPECT_EQ(RecordGuid(record, &guid), S_OK);
  return guid;
}

inline GUID GuidOf(ZARACGroup* group) {
  ComPtr<IZARACGroupObj> record;
  EXPECT_EQ(group->GetGroupObject(record.GetAddressOf()), S_OK);
  return GuidOf(record.Get());
}

// The host's extension list, the manager it finds (users by GUID and in list order, check-out
// state, the current user's rights, membership routing to the groups) and the audit log, noting
// all in one log.
class TestHost
    : public ComObject<TestHost, IGdxExtensions, IGdxExtPropNotify, IGdxAuditLog,
                       IGdxManagerExtension, IGdxAuditSettings, ZARGatrixStubs,
                       ZARGatrixPrivStubs, IZARUserLookup> {
 public:
  std::vector<std::string> log;
  std::vector<ComPtr<IZARACUserObj>> users;
  std::vector<ComPtr<ZARACGroup>> groups;
  LONG check_out = kCheckOutByCurrentUser;
  bool may_edit = true;

  HRESULT FindGdxExtension(REFCLSID clsid, IUnknown** extension) override {
    return Self(clsid == CLSID_GdxManagerExtension || clsid == CLSID_ZARGatrix, extension);
  }
  HRESULT GetObject(REFCLSID clsid, IUnknown** object) override {
    return Self(clsid == CLSID_GdxAuditSettings, object);
  }
  HRESULT GetAuditEnabled(LONG* enabled) override {
    *enabled = 1;
    return S_OK;
  }
  HRESULT PostRecord(IAuditRecord* record) override {
    log.push_back(AuditLine(record));
    return S_OK;
  }
  HRESULT GetSettingsObject(BSTR, IUnknown** object) override { return Self(false, object); }

  // The extension list passes notices round every group, as the manager does.
  HRESULT PropChanged(const GUID* object, LONG property_id) override {
    for (const auto& group : Groups()) group->PropChanged(object, property_id);
    return S_OK;
  }
  HRESULT ObjectDeleted(const GUID* object) override {
    for (const auto& group : Groups()) group->ObjectDeleted(object);
    return S_OK;
  }

  HRESULT IsCheckedOut(LONG* state) override {
    *state = check_out;
    return S_OK;
  }
  HRESULT InUndo(LONG* undo) override {
    *undo = 0;
    return S_OK;
  }
  HRESULT GetCurrentUser(BSTR* user) override {
    *user = SysAllocString(u"alice");
    return S_OK;
  }
  HRESULT GetPerms(BSTR, GUID* perm_type, IUnknown** perms) override {
    return AdministratorsRights(may_edit, perm_type, perms);
  }

  // Membership changes reach the user's side (here: the log) and then the group of that GUID.
  HRESULT UserAddedToGroup(GUID* group, GUID* user) override {
    return Route("joined", &IZARACGroup_Priv::UserAddedToGroup, group, user);
  }
  HRESULT UserRemovedFromGroup(GUID* group, GUID* user) override {
    return Route("left", &IZARACGroup_Priv::UserRemovedFromGroup, group, user);
  }

  // The whole list or nothing, as the user list answers.
  HRESULT GetUserList(LONG max_size, LONG* size, IZARACUserObj** list) override {
    *size = static_cast<LONG>(users.size());
    if (max_size < *size) return ZAR_E_ARRAY_FULL;
    for (size_t i = 0; i < users.size(); ++i) users[i].CopyTo(&list[i]);
    return S_OK;
  }
  HRESULT FindUserByName(BSTR, IZARACUserObj**) override { return E_NOTIMPL; }
  HRESULT FindUserByGuid(const GUID* guid, IZARACUserObj** user) override {
    *user = nullptr;
    for (const auto& record : users) {
      if (IsRecordOf(record.Get(), guid)) return record.CopyTo(user);
    }
    return S_FALSE;
  }
  HRESULT FindUserByAccount(BSTR, BSTR, IZARACUserObj**) override { return E_NOTIMPL; }
  HRESULT GetUserCount(LONG* count) override {
    *count = static_cast<LONG>(users.size());
    return S_OK;
  }

  IGdxExtensions* extensions() { return this; }

 private:
  std::vector<ComPtr<ZARACGroup>> Groups() const { return groups; }
  HRESULT Route(const char* what, HRESULT (IZARACGroup_Priv::*change)(GUID*, GUID*), GUID* group,
                GUID* user) {
    std::string user_name = "(unknown)";
    for (const auto& record : users) {
      if (IsRecordOf(record.Get(), user)) user_name = NameOf(record.Get());
    }
    for (const auto& node : Groups()) {
      if (GuidOf(node.Get()) != *group) continue;
      Bstr group_name;
      node->GetName(group_name.Out());
      log.push_back("manager: " + user_name + " " + what + " " + Utf8FromBstr(group_name.Get()));
      (static_cast<IZARACGroup_Priv*>(node.Get())->*change)(group, user);
    }
    return S_OK;
  }
  HRESULT Self(bool found, IUnknown** object) {
    *object = nullptr;
    if (!found) return E_FAIL;
    *object = static_cast<IGdxExtensions*>(this);
    (*object)->AddRef();
    return S_OK;
  }
};

class UserListShadowTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    ASSERT_EQ(RegisterHostClasses(), S_OK);
    classes_ = std::make_unique<ExtensionClasses>();
    ASSERT_EQ(Framework::Create(FrameworkConfig{}, &framework_), S_OK);
    ASSERT_EQ(TestHost::CreateObject(&host_), S_OK);
  }
  void TearDown() override {
    for (const auto& group : host_->groups) group->Shutdown();
    host_->groups.clear();
    host_->users.clear();
    host_ = nullptr;
    framework_->Shutdown();
    framework_.reset();
    classes_.reset();
    RevokeHostClasses();
  }

  // A group node as the group list makes it, named or reset to a built-in group.
  ZARACGroup* AddGroup(const char16_t* name, eResetType preset = ertDeleted) {
    ComPtr<ZARACGroup> group;
    EXPECT_EQ(ZARACGroup::CreateObject(&group), S_OK);
    EXPECT_EQ(group->Initialize(kWindow, framework_->sink(), host_->extensions(), nullptr), S_OK);
    if (name != nullptr) group->SetName(Bstr(name).Get());
    else group->Reset(preset);
    host_->groups.push_back(group);
    return group.Get();
  }
  IZARACUserObj* AddUser(const char16_t* name) {
    host_->users.push_back(MakeUserRecord(name));
    return host_->users.back().Get();
  }
  // The notice the group list passes to the group when the user's side reports a membership.
  static void Join(ZARACGroup* group, IZARACUserObj* user) {
    GUID group_guid = GuidOf(group);
    GUID user_guid = GuidOf(user);
    EXPECT_EQ(group->UserAddedToGroup(&group_guid, &user_guid), S_OK);
  }
  static void Leave(ZARACGroup* group, IZARACUserObj* user) {
    GUID group_guid = GuidOf(group);
    GUID user_guid = GuidOf(user);
    EXPECT_EQ(group->UserRemovedFromGroup(&group_guid, &user_guid), S_OK);
  }
  void Show(ZARACGroup* group) { ASSERT_EQ(group->AddToNavigator(1, 0, 100), S_OK); }
  // "Staff" with the users alice and bob (the first two users) as members, shown.
  ZARACGroup* ShownStaffWithAliceAndBob() {
    ZARACGroup* staff = AddGroup(u"Staff");
    Join(staff, AddUser(u"alice"));
    Join(staff, AddUser(u"bob"));
    Show(staff);
    return staff;
  }

  static std::vector<std::string> Members(ZARACGroup* group) {
    LONG size = 0;
    group->GetUsersInGroup(0, &size, nullptr);
    std::vector<IZARACUserObj*> records(static_cast<size_t>(size));
    EXPECT_EQ(group->GetUsersInGroup(size, &size, records.data()), S_OK);
    std::vector<std::string> names;
    for (IZARACUserObj* record : records) {
      names.push_back(NameOf(record));
      record->Release();
    }
    return names;
  }

  Navigator* navigator() { return framework_->navigator(); }
  LONG UsersNodeId(ZARACGroup* group) {
    for (LONG id : navigator()->Children(1, group->node_state().node_id)) {
      if (navigator()->Find(id)->label == u"Users") return id;
    }
    ADD_FAILURE() << "no Users node";
    return 0;
  }
  // The labels below the group's Users node, in the navigator's order.
  std::vector<std::u16string> Shown(ZARACGroup* group) {
    std::vector<std::u16string> labels;
    for (LONG id : navigator()->Children(1, UsersNodeId(group))) {
      labels.push_back(navigator()->Find(id)->label);
    }
    return labels;
  }
  LONG MemberId(ZARACGroup* group, std::u16string_view name) {
    for (LONG id : navigator()->Children(1, UsersNodeId(group))) {
      if (navigator()->Find(id)->label == name) return id;
    }
    ADD_FAILURE() << "no member " << Utf8FromBstr(Bstr(name).Get());
    return 0;
  }
  template <typename Interface>
  ComPtr<Interface> NodeAt(LONG id) {
    ComPtr<IUnknown> node;
    EXPECT_EQ(navigator()->GetNode(1, id, node.GetAddressOf()), S_OK);
    ComPtr<Interface> wanted;
    EXPECT_EQ(ComQuery(node.Get(), &wanted), S_OK);
    return wanted;
  }
  bool RemoveEnabled(LONG member_id) { return Enabled(navigator(), member_id, kDelete); }
  std::vector<std::string> Log() { return std::exchange(host_->log, {}); }

  static inline const HWND kWindow = reinterpret_cast<HWND>(0x5150);

  std::unique_ptr<ExtensionClasses> classes_;
  std::unique_ptr<Framework> framework_;
  ComPtr<TestHost> host_;
};

}  // namespace user_list_shadow_test
