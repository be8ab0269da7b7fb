// User nodes in the host's real navigator, help and inspector, under a small Users node that
// deletes users as the user list does, with a fake manager that holds the groups and answers
// the check-out state, the undo flag, the current user, her rights and the password calls. The
// user's record is a double that keeps its name and Windows account and writes a short record;
// the membership nodes are the real ones. Audit entries and notifications go to one log.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/framework.h"
#include "host/framework_classes.h"
#include "hostapi/gdx_audit.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_user_list.h"
#include "idl/zar_guid_identification.h"
#include "idl/zar_list_results.h"
#include "permissions/perms_lm_manager.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/task_memory.h"
#include "platform/storage/memory_stream.h"
#include "platform/ui/presenter.h"
#include "platform/ui/scripted_presenter.h"
#include "resources/ids.h"
#include "tests/module/extension_language.h"
#include "tests/support/extension_classes.h"
#include "tests/support/manager_stubs.h"
#include "tests/support/user_record_stub.h"
#include "users_groups/group_obj.h"
#include "users_groups/group_shadow.h"
#include "users_groups/user_node.h"
#include "util/coding.h"

namespace user_node_test {

inline std::vector<std::string>* g_log = nullptr;
inline void Note(std::string line) {
  if (g_log != nullptr) g_log->push_back(std::move(line));
}

inline std::string Text(BSTR text) { return text == nullptr ? "(null)" : Utf8FromBstr(text); }
inline std::u16string_view ViewOf(BSTR text) {
  return {text == nullptr ? u"" : text, text == nullptr ? 0 : SysStringLen(text)};
}

// The user's record: its name, Windows account and password, a GUID of its own, and a stream
// part of its own (name byte count, then the name's UTF-16 units).
class UserObjDouble
    : public UserRecordStub<UserObjDouble, IZARGUIDIdentification, IPersistStream,
                            Also<IPersistStream, IPersist>> {
 public:
  static inline HRESULT load_answer = S_OK;
  static inline HRESULT save_answer = S_OK;
  // What put_Name answers after taking the name; a refusal keeps the old one.
  static inline HRESULT put_name_answer = S_OK;

  UserObjDouble() { CoCreateGuid(&guid_); }

  std::u16string name;
  std::u16string secure_login;
  std::u16string secure_authority;

  HRESULT Initialize(IUnknown*, IUnknown*, IUnknown* parent) override {
    return ComQuery(parent, &parent_) == S_OK ? S_OK : S_OK;
  }
  HRESULT Shutdown() override {
    parent_ = nullptr;
    return S_OK;
  }
  HRESULT get_Name(BSTR* value) override { return Get(name, value); }
  HRESULT put_Name(BSTR value) override {
    Note("record put_Name " + Text(value));
    if (put_name_answer != S_OK) return put_name_answer;
    name = ViewOf(value);
    return S_OK;
  }
  HRESULT put_Password(BSTR value) override {
    Note("record put_Password " + Text(value));
    return S_FALSE;
  }
  HRESULT Reset(eResetType type) override {
    Note("record Reset " + std::to_string(type));
    return type >= ertDeleted && type <= ertEveryone ? S_OK : E_FAIL;
  }
  HRESULT get_SecureLoginName(BSTR* value) override { return Get(secure_login, value); }
  HRESULT put_SecureLoginName(BSTR value) override {
    secure_login = ViewOf(value);
    return S_OK;
  }
  HRESULT get_SecureAuthority(BSTR* value) override { return Get(secure_authority, value); }
  HRESULT put_SecureAuthority(BSTR value) override {
    secure_authority = ViewOf(value);
    return S_OK;
  }

  HRESULT IsEqualGUID(GUID* guid) override { return *guid == guid_ ? S_OK : S_FALSE; }
  HRESULT GetGUID(GUID* guid) override {
    *guid = guid_;
    return S_OK;
  }

  HRESULT GetClassID(CLSID* clsid) override {
    *clsid = CLSID_ZARACUserObj;
    return S_OK;
  }
  HRESULT IsDirty() override { return S_OK; }
  HRESULT Load(IStream* stream) override {
    if (FAILED(load_answer)) return load_answer;
    uint32_t units = 0;
    if (HRESULT hr = ReadU32(stream, &units); FAILED(hr)) return hr;
    std::u16string read(units, u'\0');
    for (char16_t& unit : read) {
      uint16_t value = 0;
      if (HRESULT hr = ReadU16(stream, &value); FAILED(hr)) return hr;
      unit = static_cast<char16_t>(value);
    }
    name = read;
    return S_OK;
  }
  HRESULT Save(IStream* stream, BOOL) override {
    if (FAILED(save_answer)) return save_answer;
    if (HRESULT hr = WriteU32(stream, static_cast<uint32_t>(name.size())); FAILED(hr)) return hr;
    for (char16_t unit : name) {
      if (HRESULT hr = WriteU16(stream, unit); FAILED(hr)) return hr;
    }
    return S_OK;
  }
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override {
    size->QuadPart = 4 + 2 * name.size();
    return S_OK;
  }

 private:
  static HRESULT Get(const std::u16string& value, BSTR* out) {
    *out = value.empty() ? nullptr : Bstr(value).Detach();
    return S_OK;
  }

  GUID guid_{};
  ComPtr<IZARACUserSink> parent_;
};

// The manager: its groups, the check-out state, the current user with her rights, and the
// membership and password calls, which it notes.
class FakeManager : public ComObject<FakeManager, ZARGatrix6Stubs, Also<ZARGatrix6Stubs, IZARGatrix>,
                                     ZARGatrixPrivStubs> {
 public:
  LONG check_out = kCheckOutByCurrentUser;
  HRESULT check_out_answer = S_OK;
  LONG in_undo = 0;
  std::u16string user = u"alice";  // empty: the manager names nobody
  ComPtr<PermsLMManager> rights;   // null: she has no environment-manager set
  int auth_type = 1;
  HRESULT auth_answer = S_OK;
  std::vector<ComPtr<ZARACGroupObj>> groups;

  ZARACGroupObj* AddGroup(const char16_t* name) {
    ComPtr<ZARACGroupObj> group;
    EXPECT_EQ(ZARACGroupObj::CreateObject(&group), S_OK);
    group->put_Name(Bstr(name).Get());
    groups.push_back(group);
    return group.Get();
  }
  std::string GroupName(const GUID* guid) const {
    for (const auto& group : groups) {
      GUID held{};
      group->GetGUID(&held);
      if (held == *guid) {
        Bstr name;
        group->get_Name(name.Out());
        return Text(name.Get());
      }
    }
    return "?";
  }

  HRESULT GetGroupList(LONG max_size, LONG* actual_size, IZARACGroupObj** out) override {
    *actual_size = static_cast<LONG>(groups.size());
    for (LONG i = 0; i < max_size && i < *actual_size; ++i) {
      out[i] = groups[static_cast<size_t>(i)].Get();
      out[i]->AddRef();
    }
    return *actual_size > max_size ? ZAR_E_ARRAY_FULL : S_OK;
  }
  HRESULT IsCheckedOut(LONG* state) override {
    *state = check_out;
    return check_out_answer;
  }
  HRESULT InUndo(LONG* undoing) override {
    *undoing = in_undo;
    return S_OK;
  }
  HRESULT GetCurrentUser(BSTR* name) override {
    *name = user.empty() ? nullptr : Bstr(user).Detach();
    return S_OK;
  }
  HRESULT GetPerms(BSTR, GUID* perm_type, IUnknown** perms) override {
    *perms = nullptr;
    if (!rights) return E_NOINTERFACE;
    return rights->QueryInterface(*perm_type, reinterpret_cast<void**>(perms));
  }
  HRESULT GetSecurityProvider2(int* type) override {
    *type = auth_type;
    return auth_answer;
  }
  HRESULT UserAddedToGroup(GUID* group, GUID*) override {
    Note("manager UserAddedToGroup " + GroupName(group));
    return S_OK;
  }
  HRESULT UserRemovedFromGroup(GUID* group, GUID*) override {
    Note("manager UserRemovedFromGroup " + GroupName(group));
    return S_OK;
  }
  HRESULT ChangePassword2(BSTR user_name, BSTR domain, LONG flags, HWND) override {
    Note("ChangePassword2 " + Text(user_name) + " " + Text(domain) + " " + std::to_string(flags));
    return E_FAIL;
  }
};

// The Users node as far as a user node uses it: it holds the users and deletes them by name as
// the user list does (out of the navigator, shut down, dropped).
class UsersNode : public NavigatorNode<UsersNode, IZARACUserListSink> {
 public:
  std::vector<ComPtr<ZARACUser>> users;

  ZARACUser* Add(const char16_t* name) {
    ComPtr<ZARACUser> user;
    EXPECT_EQ(ZARACUser::CreateObject(&user), S_OK);
    EXPECT_EQ(user->Initialize(node_state().window(), node_state().framework().Get(),
                               node_state().extensions().Get(),
                               static_cast<IZARACUserListSink*>(this)),
              S_OK);
    user->SetName(Bstr(name).Get());
    users.push_back(user);
    if (node_state().node_id != 0) user->AddToNavigator(1, node_state().node_id, 100);
    return user.Get();
  }

  HRESULT Delete(BSTR name) override {
    Note("list Delete " + Text(name));
    for (size_t i = 0; i < users.size(); ++i) {
      Bstr held;
      users[i]->GetName(held.Out());
      if (held.View() != ViewOf(name)) continue;
      ComPtr<ZARACUser> user = users[i];
      users.erase(users.begin() + static_cast<std::ptrdiff_t>(i));
      user->RemoveFromNavigator();
      user->Shutdown();
      return S_OK;
    }
    return E_FAIL;
  }
  HRESULT CanChangeName(GUID*, BSTR name) override {
    Note("list CanChangeName " + Text(name));
    return S_OK;
  }

 protected:
  HRESULT Label(BSTR* name) override {
    *name = Bstr(u"Users").Detach();
    return S_OK;
  }
  int ImageOffset() const override { return 3; }
  bool IsListNode() const override { return true; }
  bool AddsChildrenAtOnce() const override { return true; }
  NodeList ChildNodes() override {
    NodeList nodes;
    for (const auto& user : users) nodes.emplace_back(user.Get());
    return nodes;
  }
  void ShutdownParts() override {
    for (auto& user : ChildNodes()) user->ShutdownNode();
    users.clear();
  }
};

// The host's extension list: finds the manager, writes audit entries and passes deletions to the
// users as the manager does.
class TestExtensions
    : public ComObject<TestExtensions, IGdxExtensions, IGdxExtPropNotify, IGdxAuditLog,
                       IGdxManagerExtension, IGdxAuditSettings> {
 public:
  ComPtr<FakeManager> manager;
  UsersNode* users = nullptr;

  HRESULT FindGdxExtension(REFCLSID clsid, IUnknown** extension) override {
    *extension = nullptr;
    if (clsid == CLSID_GdxManagerExtension) {
      *extension = static_cast<IGdxExtensions*>(this);
    } else if (clsid == CLSID_ZARGatrix && manager) {
      *extension = static_cast<IZARGatrix6*>(manager.Get());
    } else {
      return E_FAIL;
    }
    (*extension)->AddRef();
    return S_OK;
  }
  HRESULT GetObject(REFCLSID clsid, IUnknown** object) override {
    *object = nullptr;
    if (clsid != CLSID_GdxAuditSettings) return E_FAIL;
    *object = static_cast<IGdxAuditSettings*>(this);
    (*object)->AddRef();
    return S_OK;
  }
  HRESULT GetAuditEnabled(LONG* enabled) override {
    *enabled = 1;
    return S_OK;
  }
  HRESULT PostRecord(IAuditRecord* record) override {
    Bstr message;
    record->get_Message(message.Out());
    Note("audit " + Text(message.Get()));
    return S_OK;
  }
  HRESULT GetSettingsObject(BSTR, IUnknown** object) override {
    *object = nullptr;
    return E_FAIL;
  }
  HRESULT PropChanged(const GUID* object, LONG property_id) override {
    if (users == nullptr) return S_OK;
    for (ZARACUser* user : Targets()) user->PropChanged(object, property_id);
    return S_OK;
  }
  HRESULT ObjectDeleted(const GUID* object) override {
    Note("ObjectDeleted");
    if (users == nullptr) return S_OK;
    for (ZARACUser* user : Targets()) user->ObjectDeleted(object);
    return S_OK;
  }

 private:
  // Plain pointers: a user that removes itself is kept alive by nobody but itself.
  std::vector<ZARACUser*> Targets() const {
    std::vector<ZARACUser*> targets;
    for (const auto& user : users->users) targets.push_back(user.Get());
    return targets;
  }
};

class UserNodeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(language_.loaded());
    ASSERT_EQ(RegisterHostClasses(), S_OK);
    classes_ = std::make_unique<ExtensionClasses>();
    classes_->Replace(CLSID_ZARACUserObj, &UserObjDouble::CreateInstance);
    UserObjDouble::load_answer = S_OK;
    UserObjDouble::save_answer = S_OK;
    g_log = &log_;
    ASSERT_EQ(Framework::Create(FrameworkConfig{}, &framework_), S_OK);
    ASSERT_EQ(FakeManager::CreateObject(&manager_), S_OK);
    ASSERT_EQ(PermsLMManager::CreateObject(&manager_->rights), S_OK);
    manager_->rights->put_EditGatrix(VARIANT_TRUE);
    ASSERT_EQ(TestExtensions::CreateObject(&extensions_), S_OK);
    extensions_->manager = manager_;
    ASSERT_EQ(UsersNode::CreateObject(&list_), S_OK);
    extensions_->users = list_.Get();
    list_->InitializeNode(kWindow, framework_->sink(),
                          static_cast<IGdxExtensions*>(extensions_.Get()));
  }
  void TearDown() override {
    if (list_) list_->ShutdownNode();
    list_ = nullptr;
    if (extensions_) {
      extensions_->users = nullptr;
      extensions_->manager = nullptr;
    }
    extensions_ = nullptr;
    if (manager_) {
      manager_->rights = nullptr;
      manager_->groups.clear();
    }
    manager_ = nullptr;
    if (framework_) framework_->Shutdown();
    framework_.reset();
    classes_.reset();
    RevokeHostClasses();
    g_log = nullptr;
  }

  // The Users node and its users in the navigator, on tab 1.
  void Show() { ASSERT_EQ(list_->AddToNavigator(1, 0, 100), S_OK); }
  Navigator* navigator() { return framework_->navigator(); }
  static LONG IdOf(ZARACUser* user) { return user->node_state().node_id; }

  // The group names of the user's membership nodes as the navigator shows them (sorted), the
  // user's node expanded first.
  std::vector<std::string> Groups(ZARACUser* user) {
    navigator()->Expand(IdOf(user));
    std::vector<std::string> names;
    for (LONG id : navigator()->Children(1, IdOf(user))) {
      names.push_back(Utf16ToUtf8(navigator()->Find(id)->label));
    }
    return names;
  }
  // The membership node that the navigator shows for the user's group `name`.
  ComPtr<IZARCommand> Mirror(ZARACUser* user, std::string_view name, LONG* id = nullptr) {
    navigator()->Expand(IdOf(user));
    for (LONG child : navigator()->Children(1, IdOf(user))) {
      if (Utf16ToUtf8(navigator()->Find(child)->label) != name) continue;
      ComPtr<IUnknown> node;
      EXPECT_EQ(navigator()->GetNode(1, child, node.GetAddressOf()), S_OK);
      ComPtr<IZARCommand> command;
      EXPECT_EQ(ComQuery(node.Get(), &command), S_OK);
      if (id != nullptr) *id = child;
      return command;
    }
    return nullptr;
  }
  static GUID GuidOf(IUnknown* record) {
    ComPtr<IZARGUIDIdentification> identity;
    EXPECT_EQ(ComQuery(record, &identity), S_OK);
    GUID guid{};
    if (identity) identity->GetGUID(&guid);
    return guid;
  }
  static GUID UserGuid(ZARACUser* user) {
    ComPtr<IZARACUserObj> record;
    EXPECT_EQ(user->GetUserObject(record.GetAddressOf()), S_OK);
    return GuidOf(record.Get());
  }
  static UserObjDouble* RecordOf(ZARACUser* user) {
    ComPtr<IZARACUserObj> record;
    EXPECT_EQ(user->GetUserObject(record.GetAddressOf()), S_OK);
    return static_cast<UserObjDouble*>(record.Get());
  }
  // The user's membership of `group`, as the manager would report it.
  static void Join(ZARACUser* user, ZARACGroupObj* group) {
    GUID guid{};
    group->GetGUID(&guid);
    GUID user_guid = UserGuid(user);
    EXPECT_EQ(user->UserAddedToGroup(&guid, &user_guid), S_OK);
  }

  // Opens the user's context menu and hands it to `chooser`, which answers the command picked.
  void RightClick(ZARACUser* user, std::function<LONG(HMENU)> chooser) {
    navigator()->SetMenuChooser(
        [&](IUnknown*, HMENU menu, LONG, LONG) { return chooser(menu); });
    EXPECT_EQ(navigator()->RightClick(IdOf(user), 0, 0), S_OK);
    navigator()->SetMenuChooser(nullptr);
  }

  static inline const HWND kWindow = reinterpret_cast<HWND>(0x5151);

  ExtensionLanguage language_;
  std::unique_ptr<ExtensionClasses> classes_;
  std::unique_ptr<Framework> framework_;
  ComPtr<FakeManager> manager_;
  ComPtr<TestExtensions> extensions_;
  ComPtr<UsersNode> list_;
  std::vector<std::string> log_;
};

}  // namespace user_node_test
