// A project's Groups node in the host's real navigator, inspector, help and tool manager, below
// a project node labelled "Apollo" on tab 2, with the fake manager and login service of
// tests/support/project_groups_doubles.h and an event sink that logs the events and may veto a
// deletion.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/framework.h"
#include "host/framework_classes.h"
#include "host/framework_command_ui.h"
#include "platform/automation/safearray.h"
#include "platform/automation/variant.h"
#include "platform/com/connection_point.h"
#include "tests/module/extension_language.h"
#include "tests/support/dispatch_stubs.h"
#include "tests/support/extension_classes.h"
#include "tests/support/memory_streams.h"
#include "tests/support/project_groups_doubles.h"
#include "users_groups/project_group_node.h"
#include "users_groups/project_groups_node.h"

namespace project_groups_test {

// Records each manager event as one line in the log it points at, so `log` must be set before the
// sink is advised; CanDeleteGroup answers with `delete_answer`, which lets a test veto a deletion,
// while OnGroupAdded's E_FAIL still leaves the add succeeding.
class EventSink : public ComObject<EventSink, IZARACGroupNodeMgrEvents> {
 public:
  // SetUp points this at the fixture's `log_`, the same vector LocalDouble writes audit lines to,
  // so events and audit entries appear in one combined order.
  std::vector<std::string>* log = nullptr;
  // S_OK lets a deletion go ahead; the deletion test sets S_FALSE and the group stays listed.
  HRESULT delete_answer = S_OK;

  // Produces lines such as "added Staff tab 2", with the name read from the group object.
  HRESULT OnGroupAdded(LONG tab, LONG, IZARACGroupObj* group) override {
    Bstr name;
    group->get_Name(name.Out());
    log->push_back("added " + Utf8FromBstr(name.Get()) + " tab " + std::to_string(tab));
    return E_FAIL;  // ignored
  }
  // Logs "can delete <name>" before answering, so a vetoed deletion still leaves one log line.
  HRESULT CanDeleteGroup(LONG, LONG, IZARACGroupObj* group) override {
    Bstr name;
    group->get_Name(name.Out());
    log->push_back("can delete " + Utf8FromBstr(name.Get()));
    return delete_answer;
  }
  // Logs only the tab; the node id is not recorded.
  HRESULT OnGroupSelected(LONG tab, LONG) override {
    log->push_back("selected tab " + std::to_string(tab));
    return S_OK;
  }
};

// The project's node: a label and a place on tab 2.
class ProjectNodeDouble : public ComObject<ProjectNodeDouble, DispatchStubs<IZARNavigatorNode>> {
 public:
  // Zero until the navigator assigns an id through SetNodeID when AddNode runs; Show then passes
  // it as the parent for the Groups node.
  LONG id = 0;
  // Tab 2 matches the fixture's kTab, so Children(kTab, ...) finds what is placed below this node.
  HRESULT GetTabID(LONG* tab) override { return Set(tab, 2); }
  HRESULT GetImageList(LONG* first) override { return Set(first, 0); }
  HRESULT GetImageIndex(LONG* image) override { return Set(image, 0); }
  // "Apollo" is the project name that the audit lines quote.
  HRESULT GetName(BSTR* name) override {
    *name = Bstr(u"Apollo").Detach();
    return S_OK;
  }
  // Parent 0 places the project at the top of the tree.
  HRESULT GetParentNodeID(LONG* parent) override { return Set(parent, 0); }
  HRESULT GetNodeID(LONG* node_id) override { return Set(node_id, id); }
  HRESULT SetNodeID(LONG node_id) override {
    id = node_id;
    return S_OK;
  }
  HRESULT HasChildren(LONG* has) override { return Set(has, 1); }

 private:
  // Shared setter for the LONG getters; it writes through `out` without a null check.
  static HRESULT Set(LONG* out, LONG value) {
    *out = value;
    return S_OK;
  }
};

// Builds a real framework around a fake group manager and login service, adds the project node,
// then initializes and advises a ZARACGroupNodeMgr, so each test starts with an empty group list
// that is not yet shown.
class ProjectGroupsTest : public testing::Test {
 protected:
  static constexpr LONG kTab = 2;
  // Same value as kFirstGroup: the group menu numbers its sorted entries upward from here, so
  // 51301 is always the first name in sort order.
  static constexpr LONG kFirstGroupCommand = 51301;

  // The order matters: host classes are registered before anything is created, the login double
  // gets the manager before the framework receives it, the project node is in the navigator before
  // the manager initializes, and the sink is advised last so only events raised by the tests are
  // logged.
  void SetUp() override {
    ASSERT_TRUE(language_.loaded());
    ASSERT_EQ(RegisterHostClasses(), S_OK);
    classes_ = std::make_unique<ExtensionClasses>();
    ASSERT_EQ(FakeManager::CreateObject(&manager_), S_OK);
    // Add returns raw GroupDouble pointers owned by manager_, with ids 1, 2 and 3; GroupGuid(n) in
    // the tests refers to these ids.
    admins_ = manager_->Add(1, u"Administrators");
    staff_ = manager_->Add(2, u"Staff");
    ops_ = manager_->Add(3, u"Operators");
    ASSERT_EQ(LocalDouble::CreateObject(&local_), S_OK);
    local_->manager = manager_;
    local_->log = &log_;
    FrameworkConfig config;
    config.gdx_local = static_cast<IGdxExtensions*>(local_.Get());
    ASSERT_EQ(Framework::Create(config, &framework_), S_OK);
    ASSERT_EQ(ProjectNodeDouble::CreateObject(&project_), S_OK);
    ASSERT_EQ(static_cast<IZARNavigator*>(navigator())->AddNode(
                  static_cast<IZARNavigatorNode*>(project_.Get())),
              S_OK);
    ASSERT_EQ(ZARACGroupNodeMgr::CreateObject(&mgr_), S_OK);
    // Needs the framework's sink and the navigator's tree interface; the Initialize test shows
    // each missing host service makes this return E_UNEXPECTED.
    ASSERT_EQ(mgr_->Initialize(framework_->sink(), NavigatorUnknown()), S_OK);
    ASSERT_EQ(EventSink::CreateObject(&sink_), S_OK);
    sink_->log = &log_;
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(mgr_->FindConnectionPoint(IidOf<IZARACGroupNodeMgrEvents>(), point.GetAddressOf()),
              S_OK);
    // cookie_ is kept so TearDown can unadvise the same connection.
    ASSERT_EQ(point->Advise(static_cast<IZARACGroupNodeMgrEvents*>(sink_.Get()), &cookie_), S_OK);
  }
  // Releases in reverse order: the sink is unadvised and the manager shut down while the navigator
  // still exists, the framework is shut down before the doubles it refers to are released, and
  // host classes are revoked last.
  void TearDown() override {
    if (mgr_) {
      ComPtr<IConnectionPoint> point;
      mgr_->FindConnectionPoint(IidOf<IZARACGroupNodeMgrEvents>(), point.GetAddressOf());
      // FindConnectionPoint's result is not checked, so the Unadvise runs only when a point was
      // actually returned.
      if (point) point->Unadvise(cookie_);
      mgr_->Shutdown();
    }
    mgr_ = nullptr;
    sink_ = nullptr;
    project_ = nullptr;
    if (framework_) framework_->Shutdown();
    framework_.reset();
    local_ = nullptr;
    manager_ = nullptr;
    classes_.reset();
    RevokeHostClasses();
  }

  Navigator* navigator() { return framework_->navigator(); }
  // The cast selects the tree interface Initialize needs; passing an object that lacks it makes
  // Initialize return E_NOINTERFACE.
  IUnknown* NavigatorUnknown() { return static_cast<IZARNavigatorTree2*>(navigator()); }

  // The project checked out here, the list shown below its own node.
  void Show(LONG status = 1) {
    // Status is set before the node is shown because command enabling reads it: 1 and 6 allow
    // adding and removing, 0, 2 and 4 do not.
    ASSERT_EQ(mgr_->SetCheckoutStatus(status), S_OK);
    ASSERT_EQ(mgr_->AddToNavigator(1, kTab, project_->id), S_OK);
  }
  LONG MgrId() {
    LONG id = 0;
    // The result is ignored, so this returns 0 when the manager has no node id, for example before
    // Show.
    mgr_->GetNodeID(&id);
    return id;
  }
  // Labels are given in the order the navigator keeps the children, which the tests expect to be
  // sorted, such as Administrators before Staff.
  std::vector<std::u16string> Shown(LONG parent) {
    std::vector<std::u16string> labels;
    for (LONG id : navigator()->Children(kTab, parent)) labels.push_back(navigator()->Find(id)->label);
    return labels;
  }
  // The groups of the list, in order, by name.
  std::vector<std::u16string> Listed() {
    // GetGroups answers VT_EMPTY for no groups, VT_UNKNOWN for one, and a one-dimensional
    // VT_ARRAY|VT_UNKNOWN for several; each form is handled below.
    Variant groups;
    EXPECT_EQ(mgr_->GetGroups(groups.Get()), S_OK);
    std::vector<std::u16string> names;
    auto add = [&](IUnknown* unknown) {
      ComPtr<IZARACGroupNode> node;
      ComPtr<IZARACGroupObj> group;
      ComQuery(unknown, &node);
      node->GetGroupObject(group.GetAddressOf());
      Bstr name;
      group->get_Name(name.Out());
      names.emplace_back(name.View());
    };
    if (groups.Get()->vt == VT_UNKNOWN) add(groups.Get()->punkVal);
    if (groups.Get()->vt == (VT_ARRAY | VT_UNKNOWN)) {
      IUnknown** items = nullptr;
      SafeArrayAccessData(groups.Get()->parray, reinterpret_cast<void**>(&items));
      // Only dimension 0 is read; the data stays locked until the loop ends.
      for (ULONG i = 0; i < groups.Get()->parray->rgsabound[0].cElements; ++i) add(items[i]);
      SafeArrayUnaccessData(groups.Get()->parray);
    }
    return names;
  }
  // The enabling that OnUpdateCommandUI2 gives: -1 unanswered, else 0 or 1.
  template <typename Node>
  int Enabling(Node* node, LONG command) {
    ComPtr<IUnknown> made;
    EXPECT_EQ(CreateCommandUI(nullptr, IID_IUnknown, made.ReleaseAndGetVoidAddress()), S_OK);
    ComPtr<IZARCommandUI> ui;
    ComPtr<IHostCommandState> state;
    ComQuery(made.Get(), &ui);
    ComQuery(made.Get(), &state);
    const HRESULT hr = static_cast<IZARCommand2*>(node)->OnUpdateCommandUI2(command, ui.Get());
    if (hr == S_FALSE) return -1;
    EXPECT_EQ(hr, S_OK);
    LONG enabled = 0, checked = 1;
    state->GetState(&enabled, &checked);
    EXPECT_EQ(checked, 0);
    return enabled;
  }
  // Builds the group menu through a right-click and dismisses it.
  void OpenMenu() {
    // The chooser picks nothing, so the call only builds the menu. Group command ids refer to the
    // list this build produced, which is why the tests call it before sending 51302 or 51303.
    navigator()->SetMenuChooser([](IUnknown*, HMENU, LONG, LONG) { return 0; });
    ASSERT_EQ(navigator()->RightClick(MgrId(), 0, 0), S_OK);
  }
  // The group node of the list at `index`.
  ComPtr<ZARACGroupNode> NodeAt(size_t index) {
    Variant groups;
    EXPECT_EQ(mgr_->GetGroups(groups.Get()), S_OK);
    IUnknown* unknown = nullptr;
    if (groups.Get()->vt == VT_UNKNOWN) unknown = groups.Get()->punkVal;
    IUnknown** items = nullptr;
    if (groups.Get()->vt == (VT_ARRAY | VT_UNKNOWN)) {
      SafeArrayAccessData(groups.Get()->parray, reinterpret_cast<void**>(&items));
      unknown = items[index];
      SafeArrayUnaccessData(groups.Get()->parray);
    }
    return ComPtr<ZARACGroupNode>(AsGroupNode(unknown));
  }
  // The static_cast assumes the object behind IZARACGroupNode is a ZARACGroupNode.
  static ZARACGroupNode* AsGroupNode(IUnknown* unknown) {
    ComPtr<IZARACGroupNode> node;
    ComQuery(unknown, &node);
    return static_cast<ZARACGroupNode*>(node.Get());
  }
  // Saves into an empty stream with the dirty flag cleared, checks the HRESULT against `expected`,
  // and returns whatever bytes were written.
  std::vector<uint8_t> Saved(HRESULT expected) {
    ComPtr<IStream> stream = StreamOf({});
    EXPECT_EQ(mgr_->Save(stream.Get(), TRUE), expected);
    return StreamBytes(stream.Get());
  }
  static std::vector<uint8_t> StreamBytes(IStream* stream) {
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::vector<uint8_t> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
    // Rewinds first, because Save leaves the stream position at the end.
    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    if (!bytes.empty()) stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    return bytes;
  }

  // Loaded when the fixture is constructed; SetUp stops the test at once if it did not load.
  ExtensionLanguage language_;
  std::unique_ptr<ExtensionClasses> classes_;
  std::unique_ptr<Framework> framework_;
  ComPtr<FakeManager> manager_;
  // These point to groups owned by manager_ and must not be used after TearDown releases it.
  GroupDouble* admins_ = nullptr;
  GroupDouble* staff_ = nullptr;
  GroupDouble* ops_ = nullptr;
  ComPtr<LocalDouble> local_;
  ComPtr<ProjectNodeDouble> project_;
  ComPtr<ZARACGroupNodeMgr> mgr_;
  ComPtr<EventSink> sink_;
  DWORD cookie_ = 0;
  // The one log shared by EventSink and LocalDouble; tests clear it to check only later events.
  std::vector<std::string> log_;
};

}  // namespace project_groups_test
