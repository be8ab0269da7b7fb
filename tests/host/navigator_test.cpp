#include "host/navigator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/framework_classes.h"
#include "tests/host/framework_test_node.h"

namespace {

class NavigatorTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Navigator::CreateObject(&navigator_), S_OK);
    ASSERT_EQ(RegisterHostClasses(), S_OK);
  }
  void TearDown() override {
    for (auto& node : nodes_) node->Shutdown();
    nodes_.clear();
    navigator_->Shutdown();
    navigator_ = nullptr;
    RevokeHostClasses();
  }

  // A node that knows the navigator, as a node with a framework sink does.
  ComPtr<TestNode> Node(std::u16string label) {
    ComPtr<TestNode> node = MakeNode(std::move(label));
    node->navigator = static_cast<IZARNavigatorTree*>(navigator_.Get());
    nodes_.push_back(node);
    return node;
  }
  std::vector<std::u16string> Labels(LONG parent) {
    std::vector<std::u16string> labels;
    for (LONG id : navigator_->Children(1, parent)) labels.push_back(navigator_->Find(id)->label);
    return labels;
  }

  ComPtr<Navigator> navigator_;
  std::vector<ComPtr<TestNode>> nodes_;
};

TEST_F(NavigatorTest, AddNodeGivesIdsFromOneDuringTheCall) {
  ComPtr<TestNode> root = Node(u"Root");
  ComPtr<TestNode> second = Node(u"Second");
  ASSERT_EQ(navigator_->AddNode(Unk(root)), S_OK);
  ASSERT_EQ(navigator_->AddNode(Unk(second)), S_OK);
  EXPECT_EQ(root->id, 1);
  EXPECT_EQ(second->id, 2);
  // The label was read after the id was given: the node already knew it.
  EXPECT_EQ(root->id_seen_when_named, 1);
  auto view = navigator_->Find(1);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->label, u"Root");
  EXPECT_EQ(view->image, 5);
  EXPECT_EQ(Labels(0), (std::vector<std::u16string>{u"Root", u"Second"}));

  ComPtr<IUnknown> got;
  ASSERT_EQ(navigator_->GetNode(1, 1, got.GetAddressOf()), S_OK);
  ComPtr<IUnknown> identity;
  ComQuery(Unk(root), &identity);
  EXPECT_EQ(got.Get(), identity.Get());
}

TEST_F(NavigatorTest, AddNodeRefusals) {
  ComPtr<TestNode> orphan = Node(u"Orphan");
  orphan->parent = 42;  // no such node
  EXPECT_EQ(navigator_->AddNode(Unk(orphan)), E_INVALIDARG);
  EXPECT_EQ(orphan->id, 0);
  EXPECT_EQ(navigator_->AddNode(nullptr), E_POINTER);
  ComPtr<Navigator> not_a_node;
  Navigator::CreateObject(&not_a_node);
  EXPECT_EQ(navigator_->AddNode(static_cast<IZARNavigator*>(not_a_node.Get())), E_NOINTERFACE);
  EXPECT_EQ(navigator_->node_count(), 0u);
}

TEST_F(NavigatorTest, ExpansionAddsChildrenSortedOnlyWhenOpening) {
  ComPtr<TestNode> list = Node(u"Groups");
  for (auto label : {u"Operators", u"administrators", u"Everyone"}) {
    list->children.push_back(Node(label));
  }
  ASSERT_EQ(navigator_->AddNode(Unk(list)), S_OK);
  EXPECT_TRUE(navigator_->Find(list->id)->has_children);

  // Collapsing sends only high bits: the node adds nothing.
  ASSERT_EQ(navigator_->Collapse(list->id), S_OK);
  EXPECT_TRUE(navigator_->Children(1, list->id).empty());

  ASSERT_EQ(navigator_->Expand(list->id), S_OK);
  EXPECT_EQ(list->expansions, (std::vector<LONG>{0x10000, 2}));
  EXPECT_EQ(Labels(list->id),
            (std::vector<std::u16string>{u"administrators", u"Everyone", u"Operators"}));
  EXPECT_TRUE(navigator_->Find(list->id)->expanded);

  // A rename re-sorts the children when the extension asks for it.
  list->children[0]->label = u"Backup operators";
  ASSERT_EQ(navigator_->RefreshChildren(1, list->id), S_OK);
  EXPECT_EQ(Labels(list->id), (std::vector<std::u16string>{u"administrators", u"Backup operators",
                                                           u"Everyone"}));

  // Removing the list removes its children with it.
  ASSERT_EQ(navigator_->RemoveNode(1, list->id), S_OK);
  EXPECT_EQ(navigator_->node_count(), 0u);
  EXPECT_EQ(navigator_->RemoveNode(1, list->id), E_INVALIDARG);
}

TEST_F(NavigatorTest, SelectionReachesTheNodeOnce) {
  ComPtr<TestNode> a = Node(u"A");
  ComPtr<TestNode> b = Node(u"B");
  navigator_->AddNode(Unk(a));
  navigator_->AddNode(Unk(b));
  ASSERT_EQ(navigator_->Click(a->id), S_OK);
  ASSERT_EQ(navigator_->Click(a->id), S_OK);            // already selected: no new event
  ASSERT_EQ(navigator_->SelectNode(1, b->id), S_OK);    // the extension selects
  EXPECT_EQ(a->selections, (std::vector<LONG>{a->id}));
  EXPECT_EQ(b->selections, (std::vector<LONG>{b->id}));
  EXPECT_EQ(navigator_->selected(), b->id);
  EXPECT_EQ(navigator_->SelectNode(2, b->id), E_INVALIDARG);  // another tab
}

TEST_F(NavigatorTest, ContextMenuChoiceComesBackAsCommand) {
  ComPtr<TestNode> node = Node(u"Group");
  navigator_->AddNode(Unk(node));
  struct Case {
    LONG choice;
    std::vector<LONG> commands;
  } cases[] = {{49229, {49229}}, {0, {}}};
  for (const Case& c : cases) {
    node->commands.clear();
    IUnknown* offered = nullptr;
    navigator_->SetMenuChooser([&](IUnknown* target, HMENU menu, LONG x, LONG y) {
      offered = target;
      EXPECT_NE(menu, nullptr);
      EXPECT_EQ(x, 10);
      EXPECT_EQ(y, 20);
      return c.choice;
    });
    ASSERT_EQ(navigator_->RightClick(node->id, 10, 20), S_OK);
    EXPECT_EQ(offered, Unk(node));
    EXPECT_EQ(node->commands, c.commands) << "choice " << c.choice;
  }
  EXPECT_EQ(navigator_->TrackPopupMenu(Unk(node), nullptr, 0, 0), E_INVALIDARG);
}

TEST_F(NavigatorTest, CommandStateThroughCommandUI) {
  ComPtr<TestNode> node = Node(u"Group");
  navigator_->AddNode(Unk(node));
  for (bool enabled : {true, false}) {
    node->command_enabled = enabled;
    bool is_enabled = !enabled;
    bool is_checked = true;
    ASSERT_EQ(navigator_->QueryCommand(node->id, 49223, &is_enabled, &is_checked), S_OK);
    EXPECT_EQ(is_enabled, enabled);
    EXPECT_FALSE(is_checked);
  }
  // A node that gives no answer, or fails to, leaves the host's default: enabled.
  node->command_enabled = false;
  for (HRESULT answer : {S_FALSE, E_FAIL}) {
    node->command_answer = answer;
    bool is_enabled = false;
    bool is_checked = true;
    EXPECT_EQ(navigator_->QueryCommand(node->id, 49223, &is_enabled, &is_checked), S_FALSE);
    EXPECT_TRUE(is_enabled);
    EXPECT_FALSE(is_checked);
  }
  // Without the class registered the node hands back nothing and the host decides.
  node->command_answer = S_OK;
  RevokeHostClasses();
  bool is_enabled = false;
  bool is_checked = true;
  EXPECT_EQ(navigator_->QueryCommand(node->id, 49223, &is_enabled, &is_checked), S_FALSE);
  EXPECT_TRUE(is_enabled);
  EXPECT_FALSE(is_checked);
}

TEST_F(NavigatorTest, CommandStateThroughTheHostsCommandUI) {
  ComPtr<TestNode> node = Node(u"Group");
  navigator_->AddNode(Unk(node));
  // The node's own state object would say enabled; only E_NOTIMPL lets it be asked.
  node->command_enabled = false;
  struct Case {
    HRESULT answer;
    HRESULT expected;
    bool enabled;
    bool checked;
    int own_requests;
  } cases[] = {
      {S_OK, S_OK, false, true, 0},
      {S_FALSE, S_FALSE, true, false, 0},
      {E_FAIL, S_FALSE, true, false, 0},
      {E_NOTIMPL, S_OK, false, false, 1},
  };
  for (const Case& c : cases) {
    node->command2_answer = c.answer;
    node->own_state_requests = 0;
    bool is_enabled = !c.enabled;
    bool is_checked = !c.checked;
    EXPECT_EQ(navigator_->QueryCommand(node->id, 49223, &is_enabled, &is_checked), c.expected)
        << std::hex << c.answer;
    EXPECT_EQ(is_enabled, c.enabled) << std::hex << c.answer;
    EXPECT_EQ(is_checked, c.checked) << std::hex << c.answer;
    EXPECT_EQ(node->own_state_requests, c.own_requests) << std::hex << c.answer;
  }
}

TEST_F(NavigatorTest, EditLabelAsksTheNodeFirst) {
  ComPtr<TestNode> node = Node(u"Old");
  navigator_->AddNode(Unk(node));
  int asked = 0;
  navigator_->SetLabelEditor([&](LONG) -> std::optional<std::u16string> {
    ++asked;
    return u"New";
  });
  node->allow_rename = false;
  EXPECT_EQ(navigator_->EditLabel(1, node->id), S_FALSE);
  EXPECT_EQ(asked, 0);
  node->allow_rename = true;
  EXPECT_EQ(navigator_->EditLabel(1, node->id), S_OK);
  EXPECT_EQ(navigator_->Find(node->id)->label, u"New");

  // Refreshes re-read the node and are recorded with their mode.
  node->image = 15;
  ASSERT_EQ(navigator_->RefreshNode(1, node->id, kNavigatorRefreshCheckOut), S_OK);
  EXPECT_EQ(navigator_->Find(node->id)->image, 15);
  EXPECT_EQ(navigator_->refreshes().back(), std::make_pair(node->id, LONG{3}));
}

// A refresh reads each node again when it is next looked at, and a sorted insertion compares
// the siblings' labels as they are now, not as they were last read.
TEST_F(NavigatorTest, ARefreshIsReadWhenTheNodesAreLookedAt) {
  ComPtr<TestNode> list = Node(u"Groups");
  for (auto label : {u"b", u"d", u"f"}) list->children.push_back(Node(label));
  ASSERT_EQ(navigator_->AddNode(Unk(list)), S_OK);
  ASSERT_EQ(navigator_->Expand(list->id), S_OK);
  list->children[1]->label = u"c";
  list->children[2]->image = 9;
  EXPECT_EQ(Labels(list->id), (std::vector<std::u16string>{u"b", u"d", u"f"})) << "no refresh yet";
  navigator_->RefreshAll();
  EXPECT_EQ(navigator_->Find(list->children[2]->id)->image, 9);

  ComPtr<TestNode> added = Node(u"cc");
  added->parent = list->id;
  ASSERT_EQ(navigator_->AddNode(Unk(added), kNavigatorInsertSorted), S_OK);
  EXPECT_EQ(Labels(list->id), (std::vector<std::u16string>{u"b", u"c", u"cc", u"f"}));
}

// Children removed one at a time in any order, between insertions of every kind, leave the
// rest in their order, and the navigator lets go of each removed node.
TEST_F(NavigatorTest, RemovingChildrenOneByOneKeepsTheOrderOfTheRest) {
  ComPtr<TestNode> list = Node(u"Users");
  ASSERT_EQ(navigator_->AddNode(Unk(list)), S_OK);
  std::vector<ComPtr<TestNode>> shown;  // what the tree should list, in order
  const auto add = [&](std::u16string label, LONG insert_after, size_t model_at) {
    ComPtr<TestNode> child = Node(std::move(label));
    child->parent = list->id;
    ASSERT_EQ(navigator_->AddNode(Unk(child), insert_after), S_OK);
    shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(model_at), child);
  };
  const auto remove = [&](size_t at) {
    ComPtr<TestNode> child = shown[at];
    shown.erase(shown.begin() + static_cast<std::ptrdiff_t>(at));
    child->AddRef();
    const ULONG held = child->Release();
    ASSERT_EQ(navigator_->RemoveNode(1, child->id), S_OK);
    child->AddRef();
    EXPECT_EQ(child->Release(), held - 1) << "the navigator's reference is given back";
  };
  const auto expect_shown = [&](const char* step) {
    std::vector<std::u16string> labels;
    for (const auto& child : shown) labels.push_back(child->label);
    ASSERT_EQ(Labels(list->id), labels) << step;
  };
  const auto label = [](int n) {
    std::u16string text = u"u00000";
    for (size_t i = text.size(); n > 0; n /= 10) text[--i] = static_cast<char16_t>(u'0' + n % 10);
    return text;
  };

  for (int n = 0; n < 200; n += 2) add(label(n), kNavigatorInsertLast, shown.size());
  // From the front, as an extension takes its nodes down: past the half that compacts the list.
  for (int i = 0; i < 60; ++i) remove(0);
  expect_shown("the first 60 removed");
  // Sorted insertions among the gaps the removals left, then removals from the back and middle.
  for (int n = 121; n < 200; n += 10) {
    const auto at = std::find_if(shown.begin(), shown.end(),
                                 [&](const auto& child) { return label(n) < child->label; });
    add(label(n), kNavigatorInsertSorted, static_cast<size_t>(at - shown.begin()));
  }
  expect_shown("sorted insertions");
  remove(shown.size() - 1);
  remove(shown.size() / 2);
  remove(1);
  expect_shown("removals from the back and the middle");
  add(u"first", kNavigatorInsertFirst, 0);
  add(u"after", shown[3]->id, 4);
  remove(2);
  remove(0);
  expect_shown("insertions first and after another, then removals");
  while (!shown.empty()) remove(shown.size() % 3 == 0 ? 0 : shown.size() - 1);
  expect_shown("all removed");
  EXPECT_EQ(navigator_->node_count(), 1u);
}

TEST_F(NavigatorTest, ImageBlocksStartAtOneAndBelongToTheirOwner) {
  navigator_->SetImageCounter([](HBITMAP) { return LONG{30}; });
  int owner_a = 0;
  int owner_b = 0;
  auto* a = reinterpret_cast<IUnknown*>(&owner_a);  // identities only, never called
  auto* b = reinterpret_cast<IUnknown*>(&owner_b);
  auto* bitmap = reinterpret_cast<HBITMAP>(&owner_a);
  LONG first = 0;
  LONG second = 0;
  ASSERT_EQ(navigator_->AddImages(bitmap, a, &first), S_OK);
  ASSERT_EQ(navigator_->AddImages(bitmap, b, &second), S_OK);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 31);
  EXPECT_EQ(navigator_->AddImages(nullptr, a, &first), E_INVALIDARG);
  EXPECT_EQ(navigator_->RemoveImages(second, a), E_INVALIDARG);
  EXPECT_EQ(navigator_->RemoveImages(second, b), S_OK);
}

}  // namespace
