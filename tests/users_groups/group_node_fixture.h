// Group nodes in the host's real navigator, inspector, help and tool manager, under a small
// Groups node that removes groups as the group list does, with a fake manager that answers the
// check-out state, the undo flag, the current user and her EditGatrix right. The Permissions
// node is a double that reads and writes an empty permissions list and logs what reaches it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/framework.h"
#include "host/framework_classes.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group_list.h"
#include "idl/zar_ac_group_removal.h"
#include "idl/zar_ac_perms_list.h"
#include "idl/zar_guid_identification.h"
#include "idl/zar_load_outcome.h"
#include "permissions/perms_lm_manager.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/storage/memory_stream.h"
#include "platform/ui/presenter.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/module/extension_language.h"
#include "tests/support/extension_classes.h"
#include "tests/support/manager_stubs.h"
#include "users_groups/group_node.h"
#include "util/coding.h"

namespace group_node_test {

// Everything the doubles are told, in order.
inline std::vector<std::string>* g_log = nullptr;
inline void Note(std::string line) {
  if (g_log != nullptr) g_log->push_back(std::move(line));
}

class FakeManager : public ComObject<FakeManager, ZARGatrixStubs, ZARGatrixPrivStubs> {
 public:
  LONG check_out = kCheckOutByCurrentUser;
  LONG in_undo = 0;
  std::u16string user = u"alice";  // empty: the manager names nobody
  // The current user's environment-manager set; null: she has none.
  ComPtr<PermsLMManager> rights;

  HRESULT IsCheckedOut(LONG* state) override {
    *state = check_out;
    return S_OK;
  }
  HRESULT InUndo(LONG* undoing) override {
    *undoing = in_undo;
    return S_OK;
  }
  HRESULT GetCurrentUser(BSTR* name) override {
    *name = user.empty() ? nullptr : Bstr(user).Detach();
    return S_OK;
  }
  HRESULT SetBadFile() override {
    Note("SetBadFile");
    return S_OK;
  }
  HRESULT GetPerms(BSTR, GUID* perm_type, IUnknown** perms) override {
    *perms = nullptr;
    if (!rights) return E_NOINTERFACE;
    return rights->QueryInterface(*perm_type, reinterpret_cast<void**>(perms));
  }
};

// The Permissions node: an empty permissions list in the stream (version, count 0), or what the
// test makes it answer.
class PermsListDouble
    : public ComObject<PermsListDouble, IZARACPermsList_Priv, IGdxExtPropNotify, IPersistStream,
                       Also<IPersistStream, IPersist>, IZARLoadOutcome> {
 public:
  static inline PermsListDouble* last = nullptr;  // the one made most recently, if alive
  static inline HRESULT load_answer = S_OK;
  static inline HRESULT save_answer = S_OK;
  static inline LONG outcome_after_load = kLoadOutcomeRead;

  PermsListDouble() { last = this; }
  ~PermsListDouble() override {
    if (last == this) last = nullptr;
  }
  static void ResetAnswers() {
    load_answer = S_OK;
    save_answer = S_OK;
    outcome_after_load = kLoadOutcomeRead;
  }

  HRESULT Initialize(HWND, IZARFrameWorkSink*, IGdxExtensions*, IUnknown* parent) override {
    parent_ = parent;
    return S_OK;
  }
  HRESULT Shutdown() override {
    Note("perms Shutdown");
    parent_ = nullptr;
    return S_OK;
  }
  HRESULT AddToNavigator(LONG, LONG parent_node, LONG) override {
    Note("perms AddToNavigator under " + std::to_string(parent_node));
    return S_OK;
  }
  HRESULT RemoveFromNavigator() override {
    Note("perms RemoveFromNavigator");
    return S_OK;
  }
  HRESULT GetPermsList(GUID*, LONG, LONG* actual_size, IUnknown**) override {
    *actual_size = 0;
    return S_OK;
  }
  HRESULT Reset(eResetType type) override {
    Note("perms Reset " + std::to_string(type));
    return S_OK;
  }
  HRESULT GetGroupName(BSTR* name) override {
    ComPtr<IZARACGroup_Priv> group;
    if (FAILED(ComQuery(parent_.Get(), &group))) return E_FAIL;
    return group->GetName(name);
  }
  HRESULT RefreshNodes(LONG state) override {
    Note("perms RefreshNodes " + std::to_string(state));
    return S_OK;
  }
  HRESULT PropChanged(const GUID*, LONG property_id) override {
    Note("perms PropChanged " + std::to_string(property_id));
    return S_OK;
  }
  HRESULT ObjectDeleted(const GUID*) override {
    Note("perms ObjectDeleted");
    return S_OK;
  }
  HRESULT GetClassID(CLSID* clsid) override {
    *clsid = CLSID_ZARACPermsList;
    return S_OK;
  }
  HRESULT IsDirty() override { return S_OK; }
  HRESULT Load(IStream* stream) override {
    if (FAILED(load_answer)) return load_answer;
    uint32_t version = 0;
    uint32_t count = 0;
    if (HRESULT hr = ReadU32(stream, &version); FAILED(hr)) return hr;
    if (HRESULT hr = ReadU32(stream, &count); FAILED(hr)) return hr;
    outcome_ = outcome_after_load;
    return S_OK;
  }
  HRESULT Save(IStream* stream, BOOL) override {
    if (FAILED(save_answer)) return save_answer;
    if (HRESULT hr = WriteU32(stream, 1); FAILED(hr)) return hr;
    return WriteU32(stream, 0);
  }
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override {
    size->QuadPart = 100;
    return S_OK;
  }
  HRESULT GetLoadOutcome(LONG* outcome) override {
    *outcome = outcome_;
    return S_OK;
  }

 private:
  ComPtr<IUnknown> parent_;
  LONG outcome_ = kLoadOutcomeRead;
};

// The Groups node as far as a group node uses it: it holds the groups, shows them and removes
// them by name or by identity, each time as the group list does (out of the navigator, shut
// down, dropped).
class GroupsNode : public NavigatorNode<GroupsNode, IZARACGroupListSink, IZARACGroupListRemoval> {
 public:
  std::vector<ComPtr<ZARACGroup>> groups;
  HRESULT name_answer = S_OK;

  // A group initialised under this node, named `name` unless it is null.
  ZARACGroup* Add(const char16_t* name) {
    ComPtr<ZARACGroup> group;
    EXPECT_EQ(ZARACGroup::CreateObject(&group), S_OK);
    EXPECT_EQ(group->Initialize(node_state().window(), node_state().framework().Get(),
                                node_state().extensions().Get(),
                                static_cast<IZARACGroupListSink*>(this)),
              S_OK);
    if (name != nullptr) group->SetName(Bstr(name).Get());
    groups.push_back(group);
    return group.Get();
  }

  HRESULT Delete(BSTR name) override {
    Note("Delete " + Utf8FromBstr(name));
    for (size_t i = 0; i < groups.size(); ++i) {
      Bstr held;
      groups[i]->GetName(held.Out());
      if (held.View() == std::u16string_view(name, SysStringLen(name))) return Take(i);
    }
    return E_FAIL;
  }
  HRESULT CanChangeName(GUID*, BSTR name) override {
    Note("CanChangeName " + Utf8FromBstr(name));
    return name_answer;
  }
  HRESULT RemoveGroupNode(IUnknown* node) override {
    Note("RemoveGroupNode");
    for (size_t i = 0; i < groups.size(); ++i) {
      if (groups[i]->NodeUnknown() == node) return Take(i);
    }
    return E_FAIL;
  }

 protected:
  HRESULT Label(BSTR* name) override {
    *name = Bstr(u"Groups").Detach();
    return S_OK;
  }
  int ImageOffset() const override { return 1; }
  bool IsListNode() const override { return true; }
  NodeList ChildNodes() override {
    NodeList nodes;
    for (const auto& group : groups) nodes.emplace_back(group.Get());
    return nodes;
  }
  void ShutdownParts() override {
    for (auto& group : ChildNodes()) group->ShutdownNode();
    groups.clear();
  }

 private:
  HRESULT Take(size_t index) {
    ComPtr<ZARACGroup> group = groups[index];
    groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(index));
    if (node_state().tab != 0) group->RemoveFromNavigator();
    group->Shutdown();
    return S_OK;
  }
};

// The host's extension list: finds the manager, and passes the extensions' notifications to
// the groups as the manager does. ObjectDeleted reaches each group through a plain pointer, so
// a group that removes itself is kept alive by nobody but itself.
class TestExtensions : public ComObject<TestExtensions, IGdxExtensions, IGdxExtPropNotify> {
 public:
  ComPtr<FakeManager> manager;
  GroupsNode* groups = nullptr;

  HRESULT FindGdxExtension(REFCLSID clsid, IUnknown** extension) override {
    *extension = nullptr;
    if (clsid != CLSID_ZARGatrix || !manager) return E_FAIL;
    *extension = static_cast<IZARGatrix*>(manager.Get());
    (*extension)->AddRef();
    return S_OK;
  }
  HRESULT PropChanged(const GUID* object, LONG property_id) override {
    Note("PropChanged " + std::to_string(property_id));
    if (groups != nullptr) groups->PropChanged(object, property_id);
    return S_OK;
  }
  HRESULT ObjectDeleted(const GUID* object) override {
    Note("ObjectDeleted " + Utf8FromGuid(*object));
    if (groups == nullptr) return S_OK;
    std::vector<ZARACGroup*> targets;
    for (const auto& group : groups->groups) targets.push_back(group.Get());
    for (ZARACGroup* group : targets) group->ObjectDeleted(object);
    return S_OK;
  }

  static std::string Utf8FromGuid(const GUID& guid) { return std::to_string(guid.Data1); }
};

class GroupNodeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(language_.loaded());
    ASSERT_EQ(RegisterHostClasses(), S_OK);
    classes_ = std::make_unique<ExtensionClasses>();
    classes_->Replace(CLSID_ZARACPermsList, &PermsListDouble::CreateInstance);
    PermsListDouble::ResetAnswers();
    g_log = &log_;
    ASSERT_EQ(Framework::Create(FrameworkConfig{}, &framework_), S_OK);
    ASSERT_EQ(FakeManager::CreateObject(&manager_), S_OK);
    ASSERT_EQ(PermsLMManager::CreateObject(&manager_->rights), S_OK);
    ASSERT_EQ(manager_->rights->put_EditGatrix(VARIANT_TRUE), S_OK);
    ASSERT_EQ(TestExtensions::CreateObject(&extensions_), S_OK);
    extensions_->manager = manager_;
    ASSERT_EQ(GroupsNode::CreateObject(&list_), S_OK);
    extensions_->groups = list_.Get();
    list_->InitializeNode(kWindow, framework_->sink(),
                          static_cast<IGdxExtensions*>(extensions_.Get()));
  }
  void TearDown() override {
    if (list_) list_->ShutdownNode();
    list_ = nullptr;
    if (extensions_) {
      extensions_->groups = nullptr;
      extensions_->manager = nullptr;
    }
    extensions_ = nullptr;
    if (manager_) manager_->rights = nullptr;
    manager_ = nullptr;
    if (framework_) framework_->Shutdown();
    framework_.reset();
    classes_.reset();
    RevokeHostClasses();
    g_log = nullptr;
  }

  // The two built-in groups and "Staff", shown.
  struct BuiltInsAndStaff {
    ZARACGroup* admins;
    ZARACGroup* everyone;
    ZARACGroup* staff;
  };
  BuiltInsAndStaff AddBuiltInsAndStaff() {
    BuiltInsAndStaff groups{list_->Add(nullptr), list_->Add(nullptr), list_->Add(u"Staff")};
    groups.admins->Reset(ertAdmin);
    groups.everyone->Reset(ertEveryone);
    Show();
    return groups;
  }

  // The Groups node taken out, shut down with its groups and set up again, empty.
  void Restart(bool with_sink = true) {
    if (list_->node_state().node_id != 0) list_->RemoveFromNavigator();
    list_->ShutdownNode();
    list_->InitializeNode(kWindow, with_sink ? framework_->sink() : nullptr,
                          static_cast<IGdxExtensions*>(extensions_.Get()));
  }

  // The Groups node and its groups in the navigator, on tab 1.
  void Show() { ASSERT_EQ(list_->AddToNavigator(1, 0, 100), S_OK); }
  Navigator* navigator() { return framework_->navigator(); }
  LONG IdOf(ZARACGroup* group) { return group->node_state().node_id; }
  std::vector<std::u16string> ShownGroups() {
    std::vector<std::u16string> labels;
    for (LONG id : navigator()->Children(1, list_->node_state().node_id)) {
      labels.push_back(navigator()->Find(id)->label);
    }
    return labels;
  }
  static std::string NameOf(ZARACGroup* group) {
    Bstr name;
    EXPECT_EQ(group->GetName(name.Out()), S_OK);
    return name.IsNull() ? "(null)" : Utf8FromBstr(name.Get());
  }
  static GUID GuidOf(ZARACGroup* group) {
    ComPtr<IZARACGroupObj> record;
    EXPECT_EQ(group->GetGroupObject(record.GetAddressOf()), S_OK);
    ComPtr<IZARGUIDIdentification> identity;
    EXPECT_EQ(ComQuery(record.Get(), &identity), S_OK);
    GUID guid{};
    identity->GetGUID(&guid);
    return guid;
  }

  static inline const HWND kWindow = reinterpret_cast<HWND>(0x5150);

  ExtensionLanguage language_;
  std::unique_ptr<ExtensionClasses> classes_;
  std::unique_ptr<Framework> framework_;
  ComPtr<FakeManager> manager_;
  ComPtr<TestExtensions> extensions_;
  ComPtr<GroupsNode> list_;
  std::vector<std::string> log_;
};

}  // namespace group_node_test
