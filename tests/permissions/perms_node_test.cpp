// The permission-set node: the record it writes around its set's stream, and how it shows the
// set in the host's navigator, help and menus.
#include "permissions/perms_node.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/framework.h"
#include "host/framework_classes.h"
#include "host/framework_windows.h"
#include "host/help_service.h"
#include "host/inspector.h"
#include "host/navigator.h"
#include "idl/gatrix_classes.h"
#include "platform/resources/menu.h"
#include "platform/storage/fault_stream.h"
#include "platform/storage/memory_stream.h"
#include "tests/module/extension_language.h"
#include "tests/permissions/perms_nodes_support.h"
#include "tests/permissions/perms_test_support.h"

namespace perms_nodes_test {
namespace {

using perms_test::Bytes;

class PermsNodeTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    ASSERT_EQ(FakeSet::CreateObject(&set_), S_OK);
    set_->name = Bstr(u"Dravon");
    ASSERT_EQ(ZARACPerms::CreateObject(&node_), S_OK);
  }
  void TearDown() override {
    if (node_) node_->Shutdown();
    if (framework_) framework_->Shutdown();
    if (framework_) RevokeHostClasses();
  }

  // The node as the host shows it: in the host's framework, with its navigator, inspector, help
  // and tool manager, and the host's classes (the inspector's container) registered.
  void ShowInNavigator() {
    ASSERT_EQ(RegisterHostClasses(), S_OK);
    ASSERT_EQ(Framework::Create(FrameworkConfig{}, &framework_), S_OK);
    ASSERT_EQ(FakeManager::CreateObject(&manager_), S_OK);
    ASSERT_EQ(FakeExtensions::CreateObject(&extensions_), S_OK);
    extensions_->manager = manager_;
    ASSERT_EQ(node_->Initialize(nullptr, framework_->sink(), extensions_.Get(), nullptr,
                                set_.Get()),
              S_OK);
    ASSERT_EQ(node_->AddToNavigator(1, 0, 100), S_OK);
    ASSERT_NE(node_id(), 0);
  }
  LONG node_id() const { return node_->node_state().node_id; }
  Navigator* navigator() const { return framework_->navigator(); }

  ComPtr<FakeSet> set_;
  ComPtr<ZARACPerms> node_;
  std::unique_ptr<Framework> framework_;
  ComPtr<FakeManager> manager_;
  ComPtr<FakeExtensions> extensions_;
};

TEST_F(PermsNodeTest, RecordIsTheSetsClassIdSizeAndPayload) {
  ASSERT_EQ(node_->Initialize(nullptr, nullptr, nullptr, nullptr, set_.Get()), S_OK);
  for (size_t payload_size : {size_t{0}, size_t{40}}) {
    set_->payload.assign(payload_size, 0xC3);
    std::vector<uint8_t> expected = GuidBytes(DravonRow().clsid);
    Bytes size;
    size.U32(static_cast<uint32_t>(payload_size + 16));
    expected.insert(expected.end(), size.get().begin(), size.get().end());
    expected.insert(expected.end(), payload_size, 0xC3);
    EXPECT_EQ(perms_test::SavedBytes(node_.Get()), expected) << payload_size;
  }
  // The record names the set's class; the node itself answers its own.
  CLSID own{};
  ASSERT_EQ(node_->GetClassID(&own), S_OK);
  EXPECT_EQ(own, CLSID_ZARACPerms);
  EXPECT_EQ(node_->IsDirty(), S_FALSE);
}

TEST_F(PermsNodeTest, LoadReadsThePayloadAndCleansTheNode) {
  ASSERT_EQ(node_->Initialize(nullptr, nullptr, nullptr, nullptr, set_.Get()), S_OK);
  EXPECT_EQ(node_->IsDirty(), S_OK);
  std::vector<uint8_t> payload(40, 0x11);
  payload.push_back(0x99);  // the next record's first byte
  ComPtr<IStream> stream = StreamOf(payload);
  EXPECT_EQ(node_->Load(stream.Get()), S_OK);
  EXPECT_EQ(StreamPosition(stream.Get()), 40u);
  EXPECT_EQ(set_->payload, std::vector<uint8_t>(40, 0x11));
  EXPECT_EQ(node_->IsDirty(), S_FALSE);
}

TEST_F(PermsNodeTest, SaveFailuresArePassedUp) {
  ASSERT_EQ(node_->Initialize(nullptr, nullptr, nullptr, nullptr, set_.Get()), S_OK);
  struct Case {
    const char* what;
    StreamFault fault;
    HRESULT expected;
  };
  const Case cases[] = {
      {"class id write fails", {StreamFault::Trigger::kCalls, 0, StreamFault::Action::kFail,
                                STG_E_MEDIUMFULL},
       E_FAIL},
      {"size written short", {StreamFault::Trigger::kBytes, 18, StreamFault::Action::kShort},
       E_FAIL},
      {"payload write fails", {StreamFault::Trigger::kBytes, 20, StreamFault::Action::kFail,
                               STG_E_MEDIUMFULL},
       STG_E_MEDIUMFULL},
  };
  for (const Case& c : cases) {
    ComPtr<IFaultStream> stream;
    ASSERT_EQ(CreateFaultStream(StreamOf({}).Get(), stream.GetAddressOf()), S_OK);
    ASSERT_EQ(stream->Plan(StreamOp::kWrite, c.fault), S_OK);
    EXPECT_EQ(node_->Save(stream.Get(), TRUE), c.expected) << c.what;
    EXPECT_EQ(node_->IsDirty(), S_OK) << c.what;
  }
}

TEST_F(PermsNodeTest, ShowsTheSetAndLetsItAnswerHelp) {
  ShowInNavigator();
  const auto view = navigator()->Find(node_id());
  ASSERT_TRUE(view);
  EXPECT_EQ(view->label, u"Dravon");
  EXPECT_EQ(view->image, 6);
  EXPECT_FALSE(view->has_children);
  ASSERT_EQ(static_cast<IZARACPerms_Priv*>(node_.Get())->Select(), S_OK);
  EXPECT_EQ(navigator()->selected(), node_id());

  // Selection: the set shows its own companion help, not a topic of the node, and the node
  // hands the set to the inspector, read-only while the data set is not checked out here.
  ASSERT_EQ(navigator()->Click(node_id()), S_OK);
  PropertyInspector* inspector = framework_->inspector();
  EXPECT_EQ(inspector->object_count(), 1u);
  EXPECT_EQ(inspector->notify(), static_cast<IZARDispatchNotify*>(node_.Get()));
  EXPECT_TRUE(inspector->read_only());
  EXPECT_EQ(framework_->tool_manager()->selection_changes(), 1);
  node_->RefreshNodes(1);
  ASSERT_EQ(node_->OnSelect(node_id()), S_OK);
  EXPECT_FALSE(inspector->read_only()) << "checked out here";
  // A property's help goes to the set as well.
  ASSERT_EQ(node_->UpdateContextIdInfo(nullptr, 7), S_OK);
  // The help command answers what the set's help answered.
  set_->help_result = E_ACCESSDENIED;
  EXPECT_EQ(node_->OnCommand(ZARACPerms::kCommandHelp), E_ACCESSDENIED);
  EXPECT_EQ(set_->help_calls,
            (std::vector<std::string>{"companion", "companion", "property 7", "help"}));
  EXPECT_EQ(set_->calls_without_help, 0);
  EXPECT_TRUE(framework_->help()->requests().empty());

  // Properties brings the inspector up.
  const size_t shown = framework_->tool_manager()->shown().size();
  EXPECT_EQ(node_->OnCommand(ZARACPerms::kCommandProperties), S_OK);
  ASSERT_EQ(framework_->tool_manager()->shown().size(), shown + 1);
  EXPECT_EQ(framework_->tool_manager()->shown().back(), kToolPropertyInspector);
  EXPECT_EQ(node_->OnCommand(ZARACPerms::kCommandDelete), S_FALSE);
  Bstr text;
  EXPECT_EQ(node_->OnGetCommandText(ZARACPerms::kCommandHelp, text.Out()),
            S_FALSE);
}

TEST_F(PermsNodeTest, ContextMenuIsThePermissionSetMenuWithTheStateTheNodeHolds) {
  ShowInNavigator();
  const int reads = manager_->check_out_reads;
  std::vector<UINT> items;
  navigator()->SetMenuChooser([&](IUnknown*, HMENU menu, LONG, LONG) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) items.push_back(GetMenuItemID(menu, i));
    return 0;
  });
  ASSERT_EQ(navigator()->RightClick(node_id(), 5, 5), S_OK);
  EXPECT_EQ(items, (std::vector<UINT>{49229, 49245}));
  EXPECT_EQ(manager_->check_out_reads, reads);
}

}  // namespace
}  // namespace perms_nodes_test
