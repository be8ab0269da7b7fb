/*
 * Tests the navigator node bases through a renamable Leaf and a List of leaves, both reading a
 * check-out state from one shared CheckOutSource that counts each read. MakeList builds a list
 * whose leaves get records kFirst, kFirst+1 and so on, and all nodes reach the navigator through
 * the framework sink double. LateIdNavigator sits in that place when a test needs nodes that get
 * their ids only after AddNode returns, and CountingInspector counts inspector refreshes. The
 * tests show when children are added and rebuilt, how images follow the check-out state, what
 * PropChanged answers, and when a label edit is allowed.
 */
#include "users_groups/navigator_node.h"

#include <gtest/gtest.h>

#include "host/navigator.h"
#include "tests/support/framework_sink_double.h"

namespace {

// MakeList bumps Data1 for each leaf, so kFirst is the first leaf's record; kOther's Data1 of 9
// matches none of these short lists.
constexpr GUID kFirst = {0x1, 0x2, 0x3, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kOther = {0x9, 0x2, 0x3, {1, 2, 3, 4, 5, 6, 7, 8}};

// Where the test nodes read the data set's check-out state, and how often they did.
struct CheckOutSource {
  int state = 0;
  // Counts calls so tests can check that nodes use a cached state and read again only when
  // expected.
  int reads = 0;

  int Read() {
    ++reads;
    return state;
  }
};

HRESULT CopyLabel(const std::u16string& label, BSTR* name) {
  *name = SysAllocStringLen(label.data(), static_cast<UINT>(label.size()));
  // A null result from SysAllocStringLen is taken as out of memory.
  return *name ? S_OK : E_OUTOFMEMORY;
}

class Leaf : public RenamableNavigatorNode<Leaf> {
 public:
  std::u16string label;
  GUID record{};
  CheckOutSource* source = nullptr;

 protected:
  HRESULT Label(BSTR* name) override { return CopyLabel(label, name); }
  int ImageOffset() const override { return 6; }
  bool AddsSorted() const override { return true; }
  int ReadCheckOutState() override { return source->Read(); }
  LONG OwnPropChanged(const GUID* object, LONG property_id) override {
    // The bool says whether the change concerns this leaf's record; the tests expect 0 for another
    // record, 1 for property 1 and 17 for property 3.
    return AnswerOwnChange(object != nullptr && *object == record, property_id);
  }
  // Only the exact label "Everyone" counts as built in.
  bool HasBuiltInName() const override { return label == u"Everyone"; }
  HRESULT InspectedRecord(ComPtr<IDispatch>*) override { return E_NOTIMPL; }
  HRESULT PutName(BSTR name) override {
    // SysStringLen gives 0 for a null BSTR as well, so both null and empty names are refused and
    // the label is kept.
    if (SysStringLen(name) == 0) return E_INVALIDARG;
    label.assign(name, SysStringLen(name));
    return S_OK;
  }
};

class List : public NavigatorNode<List> {
 public:
  std::vector<ComPtr<Leaf>> children;
  CheckOutSource* source = nullptr;

 protected:
  HRESULT Label(BSTR* name) override { return CopyLabel(u"Groups", name); }
  int ImageOffset() const override { return 1; }
  bool IsListNode() const override { return true; }
  int ReadCheckOutState() override { return source->Read(); }
  // Hands out raw pointers; the children vector keeps each leaf alive.
  NodeList ChildNodes() override {
    NodeList nodes;
    for (const auto& child : children) nodes.emplace_back(child.Get());
    return nodes;
  }
  void ShutdownParts() override {
    // Each child is shut down before the vector drops its references.
    for (auto& child : children) child->ShutdownNode();
    children.clear();
  }
};

// The inspector as far as nodes call it.
class CountingInspector : public ComObject<CountingInspector, IZARPropertyDispatch> {
 public:
  int refreshes = 0;
  HRESULT ReleaseObject() override { return S_OK; }
  HRESULT RefreshObject() override {
    ++refreshes;
    return S_OK;
  }
};

// A navigator that hands out node ids only when the test says so, as a host may.
class LateIdNavigator : public ComObject<LateIdNavigator, IZARNavigator, IZARNavigatorTree> {
 public:
  ComPtr<Navigator> real;
  // Node and id pairs held back from nodes until GiveIds.
  std::vector<std::pair<ComPtr<IZARNavigatorNode>, LONG>> withheld;

  void GiveIds() {
    // Restores each held id on its node, then forgets it, so a second call does nothing.
    for (auto& [node, id] : withheld) node->SetNodeID(id);
    withheld.clear();
  }

  HRESULT AddImages(HBITMAP, IUnknown*, LONG*) override { return E_NOTIMPL; }
  HRESULT RemoveImages(LONG, IUnknown*) override { return E_NOTIMPL; }
  HRESULT AddNode(IUnknown* node) override { return Withhold(node, real->AddNode(node)); }
  HRESULT AddNode(IUnknown* node, LONG after) override {
    return Withhold(node, real->AddNode(node, after));
  }
  HRESULT RemoveNode(LONG tab, LONG id) override { return real->RemoveNode(tab, id); }
  HRESULT RefreshNode(LONG tab, LONG id, LONG mode) override {
    return real->RefreshNode(tab, id, mode);
  }
  HRESULT SelectNode(LONG tab, LONG id) override { return real->SelectNode(tab, id); }
  HRESULT EditLabel(LONG tab, LONG id) override { return real->EditLabel(tab, id); }
  HRESULT GetNode(LONG tab, LONG id, IUnknown** node) override {
    return real->GetNode(tab, id, node);
  }

 private:
  // After a successful add, reads the id the real navigator gave the node, sets it back to 0 and
  // keeps the pair, so the node acts as if it had no id yet.
  HRESULT Withhold(IUnknown* node, HRESULT hr) {
    ComPtr<IZARNavigatorNode> object;
    LONG id = 0;
    if (SUCCEEDED(hr) && SUCCEEDED(ComQuery(node, &object)) && SUCCEEDED(object->GetNodeID(&id))) {
      object->SetNodeID(0);
      withheld.emplace_back(object, id);
    }
    return hr;
  }
};

class NavigatorNodeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Navigator::CreateObject(&navigator_), S_OK);
    ASSERT_EQ(TestFrameworkSink::CreateObject(&sink_), S_OK);
    // Nodes get the real navigator unless UseLateIds swaps in the withholding one.
    sink_->navigator = static_cast<IZARNavigator*>(navigator_.Get());
  }
  void TearDown() override {
    // The list goes first, then the withheld node references, and the navigator is shut down last.
    if (list_) list_->ShutdownNode();
    list_ = nullptr;
    if (late_) late_->withheld.clear();
    late_ = nullptr;
    sink_ = nullptr;
    navigator_->Shutdown();
    navigator_ = nullptr;
  }

  // Nodes go through a navigator that withholds ids when `late_ids` is set.
  void UseLateIds() {
    ASSERT_EQ(LateIdNavigator::CreateObject(&late_), S_OK);
    late_->real = navigator_;
    // Only nodes see the late navigator; the fixture's helpers still query navigator_ directly.
    sink_->navigator = static_cast<IZARNavigator*>(late_.Get());
  }

  void MakeList(std::initializer_list<const char16_t*> labels) {
    ASSERT_EQ(List::CreateObject(&list_), S_OK);
    list_->source = &source_;
    // The list and every leaf share source_ and sink_.
    list_->InitializeNode(nullptr, sink_.Get(), nullptr);
    GUID record = kFirst;
    for (const char16_t* label : labels) {
      ComPtr<Leaf> leaf;
      ASSERT_EQ(Leaf::CreateObject(&leaf), S_OK);
      leaf->label = label;
      leaf->record = record;
      ++record.Data1;
      leaf->source = &source_;
      leaf->InitializeNode(nullptr, sink_.Get(), nullptr);
      list_->children.push_back(leaf);
    }
  }

  std::vector<std::u16string> Labels(LONG parent) {
    std::vector<std::u16string> labels;
    // Tab 1 is the tab every test adds to.
    for (LONG id : navigator_->Children(1, parent)) labels.push_back(navigator_->Find(id)->label);
    return labels;
  }
  // The id the list holds, 0 while withheld.
  LONG ListId() const { return list_->node_state().node_id; }
  LONG Image(LONG id) const { return navigator_->Find(id)->image; }

  ComPtr<Navigator> navigator_;
  ComPtr<TestFrameworkSink> sink_;
  ComPtr<LateIdNavigator> late_;
  ComPtr<List> list_;
  CheckOutSource source_;
};

TEST_F(NavigatorNodeTest, ListGivenItsIdDuringAddNodeAddsItsChildrenSorted) {
  // Sorting ignores case: "administrators" comes before "Everyone", though 'a' has a higher code
  // than 'E'.
  MakeList({u"Operators", u"administrators", u"Everyone"});
  ASSERT_EQ(list_->AddToNavigator(1, 0, 100), S_OK);
  ASSERT_NE(ListId(), 0);
  EXPECT_EQ(Labels(ListId()),
            (std::vector<std::u16string>{u"administrators", u"Everyone", u"Operators"}));
  // Each child gets the image list id passed to the list, 100.
  for (LONG id : navigator_->Children(1, ListId())) EXPECT_EQ(navigator_->Find(id)->image_list, 100);
  ASSERT_EQ(navigator_->Expand(ListId()), S_OK);
  EXPECT_EQ(Labels(ListId()).size(), 3u);  // added once
}

TEST_F(NavigatorNodeTest, ListWithoutIdAddsChildrenAtTheFirstOpeningExpansion) {
  UseLateIds();
  MakeList({u"B", u"A"});
  ASSERT_EQ(list_->AddToNavigator(1, 0, 100), S_OK);
  // The late navigator took the id back, so the list added no children during AddNode.
  EXPECT_EQ(ListId(), 0);
  late_->GiveIds();
  // Receiving its id later does not by itself add the children.
  EXPECT_TRUE(Labels(ListId()).empty());
  // Collapsing sends only high bits.
  ASSERT_EQ(navigator_->Collapse(ListId()), S_OK);
  EXPECT_TRUE(Labels(ListId()).empty());
  ASSERT_EQ(navigator_->Expand(ListId()), S_OK);
  // The children were added during the expansion and their ids were withheld too.
  late_->GiveIds();
  EXPECT_EQ(Labels(ListId()), (std::vector<std::u16string>{u"A", u"B"}));
}

TEST_F(NavigatorNodeTest, ImageStateIsReadOnceThenOnlyByRefreshNodesAndTheContextMenu) {
  MakeList({u"A"});
  source_.state = 0;
  ASSERT_EQ(list_->AddToNavigator(1, 0, 100), S_OK);
  const LONG child = navigator_->Children(1, ListId())[0];
  // At state 0 each node shows its bare offset, 1 for the list and 6 for the leaf.
  EXPECT_EQ(Image(ListId()), 1);
  EXPECT_EQ(Image(child), 6);
  EXPECT_EQ(source_.reads, 2);  // once per node

  source_.state = 1;
  navigator_->RefreshAll();
  EXPECT_EQ(Image(ListId()), 1);
  // RefreshAll redraws with the cached state, so setting state 1 changes nothing and causes no
  // read.
  EXPECT_EQ(source_.reads, 2);

  list_->RefreshNodes(2);
  // RefreshNodes(2) applies the given state without reading it: 1 + 10*2 = 21 and 6 + 10*2 = 26.
  EXPECT_EQ(Image(ListId()), 21);
  EXPECT_EQ(Image(child), 26);
  EXPECT_EQ(source_.reads, 2);
  EXPECT_NE(std::find(navigator_->refreshes().begin(), navigator_->refreshes().end(),
                      std::make_pair(child, kNavigatorRefreshCheckOut)),
            navigator_->refreshes().end());

  ASSERT_EQ(navigator_->RightClick(child, 3, 4), S_OK);
  // The context menu reads the state again, here 1.
  EXPECT_EQ(source_.reads, 3);
  navigator_->RefreshAll();
  // The leaf now shows 6 + 10*1 = 16, while the list keeps its cached state 2.
  EXPECT_EQ(Image(child), 16);
  EXPECT_EQ(Image(ListId()), 21);
}

TEST_F(NavigatorNodeTest, PropChangedAnswersAndRebuildsOnlyAfterALabelChange) {
  MakeList({u"B", u"C"});
  ASSERT_EQ(list_->AddToNavigator(1, 0, 100), S_OK);
  const std::vector<LONG> before = navigator_->Children(1, ListId());
  Leaf* first = list_->children[0].Get();  // "B", record kFirst

  ComPtr<CountingInspector> inspector;
  ASSERT_EQ(CountingInspector::CreateObject(&inspector), S_OK);
  sink_->inspector = static_cast<IZARPropertyDispatch*>(inspector.Get());
  // Initialized again so the first leaf takes the sink that now has an inspector.
  first->InitializeNode(nullptr, sink_.Get(), nullptr);

  struct Case {
    const GUID* object;
    LONG property;
    HRESULT leaf_answer;
    bool label_redrawn;
  };
  // Another record gives 0 and touches nothing; property 1 on its record gives 1 and refreshes the
  // inspector; property 3 gives 17, refreshes the inspector and redraws the label once.
  for (const Case& c : {Case{&kOther, 3, 0, false}, Case{&kFirst, 1, 1, false},
                        Case{&kFirst, 3, 17, true}}) {
    const size_t refreshes = navigator_->refreshes().size();
    const int inspector_refreshes = inspector->refreshes;
    EXPECT_EQ(first->PropChanged(c.object, c.property), c.leaf_answer);
    EXPECT_EQ(navigator_->refreshes().size() - refreshes, c.label_redrawn ? 1u : 0u);
    EXPECT_EQ(inspector->refreshes - inspector_refreshes, c.leaf_answer != 0 ? 1 : 0);
  }

  // The list answers S_OK; for another object and a non-name property it rebuilds nothing.
  EXPECT_EQ(list_->PropChanged(&kOther, 3), S_OK);
  EXPECT_EQ(list_->PropChanged(&kFirst, 1), S_OK);
  ASSERT_EQ(navigator_->Expand(ListId()), S_OK);
  EXPECT_EQ(navigator_->Children(1, ListId()), before);

  first->label = u"D";
  EXPECT_EQ(list_->PropChanged(&kFirst, 3), S_OK);
  // A name change only marks the list; the children are rebuilt at the next expansion.
  EXPECT_EQ(navigator_->Children(1, ListId()), before);  // not before the next expansion
  ASSERT_EQ(navigator_->Expand(ListId()), S_OK);
  EXPECT_NE(navigator_->Children(1, ListId()), before);
  EXPECT_EQ(Labels(ListId()), (std::vector<std::u16string>{u"C", u"D"}));
  // Rebuilt once only.
  const std::vector<LONG> rebuilt = navigator_->Children(1, ListId());
  ASSERT_EQ(navigator_->Expand(ListId()), S_OK);
  EXPECT_EQ(navigator_->Children(1, ListId()), rebuilt);
}

TEST_F(NavigatorNodeTest, LabelEditFollowsTheCachedStateAndTheRecordsAnswer) {
  MakeList({u"Everyone", u"Staff"});
  ASSERT_EQ(list_->AddToNavigator(1, 0, 100), S_OK);
  const std::vector<LONG> ids = navigator_->Children(1, ListId());  // Everyone, Staff
  std::optional<std::u16string> typed = u"Crew";
  navigator_->SetLabelEditor([&](LONG) { return typed; });

  // The cached state is still 0 from the first read, so the edit is refused.
  EXPECT_EQ(navigator_->EditLabel(1, ids[1]), S_FALSE);  // state 0: not checked out
  // Caches state 1 for every node, which lifts that check.
  list_->RefreshNodes(1);
  EXPECT_EQ(navigator_->EditLabel(1, ids[0]), S_FALSE);  // built-in name
  LONG allow = -1;
  // The built-in leaf also refuses when asked directly, setting allow to 0.
  EXPECT_EQ(list_->children[0]->CanEditLabel(ids[0], &allow), S_OK);
  EXPECT_EQ(allow, 0);

  typed = u"";
  // Leaf::PutName refuses the empty text, so the edit fails and the old label stays.
  EXPECT_EQ(navigator_->EditLabel(1, ids[1]), S_FALSE);  // refused by the record
  EXPECT_EQ(list_->children[1]->label, u"Staff");
  typed = u"Crew";
  EXPECT_EQ(navigator_->EditLabel(1, ids[1]), S_OK);
  EXPECT_EQ(navigator_->Find(ids[1])->label, u"Crew");
}

TEST_F(NavigatorNodeTest, RemovingAListTakesItsChildrenOut) {
  MakeList({u"A", u"B"});
  ASSERT_EQ(list_->AddToNavigator(1, 0, 100), S_OK);
  // The list plus its two leaves.
  EXPECT_EQ(navigator_->node_count(), 3u);
  EXPECT_EQ(list_->RemoveFromNavigator(), S_OK);
  EXPECT_EQ(navigator_->node_count(), 0u);
  // Shown again, it adds its children again.
  ASSERT_EQ(list_->AddToNavigator(1, 0, 100), S_OK);
  EXPECT_EQ(navigator_->node_count(), 3u);
}

TEST_F(NavigatorNodeTest, WithoutANavigatorANodeRefusesToBeAddedAndKeepsNoServices) {
  sink_->navigator = nullptr;  // the host has no such tool
  MakeList({u"A"});
  // With no navigator from the sink, the add fails with E_FAIL and adds nothing.
  EXPECT_EQ(list_->AddToNavigator(1, 0, 100), E_FAIL);
  EXPECT_EQ(navigator_->node_count(), 0u);
  list_->RefreshNodes(1);  // nothing to redraw, no crash
  EXPECT_EQ(list_->PropChanged(&kFirst, 3), S_OK);
  const NodeState& state = list_->node_state();
  // No service is taken from a sink that offers no navigator, and editing stays disallowed.
  EXPECT_FALSE(state.help() || state.inspector() || state.tool_manager() || state.manager());
  EXPECT_FALSE(state.EditAllowed());
}

}  // namespace
