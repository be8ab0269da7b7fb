// A library part's group list: loading its block, publishing it, refreshing it against the
// manager's groups, and the rights it reports.
#include "hostapi/library_part_item.h"
#include "resources/ids.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "tests/permissions/part_helper_fixture.h"

namespace part_helper_test {
namespace {

// Each case starts from an empty part and an empty container, so Shown() reflects that one block.
// The expected lists always begin with Administrators, which is added before the block is read. A
// count larger than the data keeps the groups read so far and returns E_FAIL: count 3 with one
// GUID gives Administrators, Engineers. Even 0xFFFFFFFF stops after the one GUID present. A
// deleted group is skipped without failing. A block shorter than its 8-byte header fails before
// even the administrators are added.
TEST_F(PartHelperTest, LoadAddsTheAdministratorsThenWhatTheBlockHolds) {
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
    HRESULT expected;
    std::vector<std::u16string> shown;
  } cases[] = {
      {"count 0", Block(0, {}), S_OK, {u"Administrators"}},
      {"two groups, version not examined", Block(2, {kEngineers, kDesigners}, 9), S_OK,
       {u"Administrators", u"Engineers", u"Designers"}},
      {"a deleted group adds nothing", Block(2, {kUnknownGroup, kDesigners}), S_OK,
       {u"Administrators", u"Designers"}},
      {"count past the data keeps what came", Block(3, {kEngineers}), E_FAIL,
       {u"Administrators", u"Engineers"}},
      {"the largest count neither wraps nor runs on", Block(0xFFFFFFFF, {kDesigners}), E_FAIL,
       {u"Administrators", u"Designers"}},
      {"a torn GUID", [] { auto b = Block(1, {kEngineers}); b.pop_back(); return b; }(), E_FAIL,
       {u"Administrators"}},
      {"shorter than the header", {1, 0, 0, 0, 0, 0, 0}, E_FAIL, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both the part's items and the site's record must be cleared, or the previous case's items
    // would still appear in Shown().
    part_->ReleaseItems();
    site()->Clear();
    EXPECT_EQ(Load(c.block), c.expected);
    EXPECT_EQ(Shown(), c.shown);
  }
}

// With one loaded group, the part reports image 104 and children, while each group node reports
// 105 and none. Node ids 1 and 2 follow the order of adding, so the administrators item comes
// first.
TEST_F(PartHelperTest, APartAndItsGroupItemsDescribeThemselves) {
  ASSERT_EQ(Load(Block(1, {kEngineers})), S_OK);
  LONG image = 0;
  VARIANT_BOOL children = VARIANT_FALSE;
  EXPECT_EQ(part_->GetImageIndex(&image), S_OK);
  EXPECT_EQ(image, 104);
  part_->HasChildren(&children);
  EXPECT_EQ(children, VARIANT_TRUE);

  ASSERT_EQ(site()->items.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    IZARPartNode* node = site()->items[i].Get();
    node->GetImageIndex(&image);
    node->HasChildren(&children);
    EXPECT_EQ(image, 105);
    EXPECT_EQ(children, VARIANT_FALSE);
    LONG id = 0;
    node->GetNodeId(&id);
    EXPECT_EQ(id, static_cast<LONG>(i) + 1);  // the container's ids
    ComPtr<IZARPartItem> item;
    ASSERT_EQ(ComQuery(node, &item), S_OK);
    // Only the administrators item at index 0 answers IsFixed with S_OK; the group read from the
    // block answers S_FALSE.
    EXPECT_EQ(item->IsFixed(), i == 0 ? S_OK : S_FALSE);
    GUID group = GUID_NULL;
    item->GetGUID(&group);
    EXPECT_EQ(group, i == 0 ? kAdmins : kEngineers);
    EXPECT_EQ(item->IsEqualGUID(&group), S_OK);
    // A null GUID pointer is treated differently by the two calls: IsEqualGUID answers S_FALSE,
    // while GetGUID returns E_FAIL.
    EXPECT_EQ(item->IsEqualGUID(nullptr), S_FALSE);
    EXPECT_EQ(item->GetGUID(nullptr), E_FAIL);
  }
}

// Initialize rejects a rights object and a null site with E_INVALIDARG. It fails with E_FAIL when
// the part has no host framework or the login has no manager. None of these attempts adds an item.
TEST_F(PartHelperTest, InitializeNeedsASiteAndTheServices) {
  ComPtr<KelvaneRights> not_a_site = host_.manager->rights;
  const std::vector<uint8_t> block = Block(0, {});
  HGLOBAL data = GlobalAlloc(GHND, block.size());
  EXPECT_EQ(part_->Initialize(1, kLibrary, GUID_NULL, kPartGuid, 0, not_a_site.Get(), 0, data),
            E_INVALIDARG);
  EXPECT_EQ(part_->Initialize(1, kLibrary, GUID_NULL, kPartGuid, 0, nullptr, 0, data),
            E_INVALIDARG);
  ComPtr<ZKACPartHelper> orphan = NewPart();
  orphan->SetHostFramework(nullptr);
  EXPECT_EQ(orphan->Initialize(1, kLibrary, GUID_NULL, kPartGuid, 0, host_.site(), 0, data),
            E_FAIL);
  // The manager is reset only after the orphan case, so this last call is the only one that fails
  // for lack of a manager.
  host_.login->manager.Reset();
  EXPECT_EQ(part_->Initialize(1, kLibrary, GUID_NULL, kPartGuid, 0, host_.site(), 0, data),
            E_FAIL);
  GlobalFree(data);
  EXPECT_TRUE(site()->items.empty());
}

// RemoveGroup(nullptr) still publishes the current list. With only the administrators item, the
// bytes are just the 8-byte header, so the administrators group is never written into the block.
TEST_F(PartHelperTest, PublishingWritesTheGroupsAfterTheAdministrators) {
  ASSERT_EQ(Load(Block(0, {})), S_OK);
  ComPtr<IZARPartItem> as_item;
  ASSERT_EQ(ComQuery(static_cast<IZARPart*>(part_.Get()), &as_item), S_OK);

  // The only item is the administrators group: an 8-byte block.
  EXPECT_EQ(as_item->RemoveGroup(nullptr), S_OK);
  ASSERT_EQ(site()->published.size(), 1u);
  const PartSite::Published& first = site()->published[0];
  EXPECT_EQ(first.bytes, (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(first.part, kPartGuid);
  EXPECT_EQ(first.format, PartDataFormat);
  EXPECT_EQ(first.kind, 258u);
  EXPECT_EQ(first.description, Utf8ToUtf16(LoadResourceString(IDS_PART_GROUP_DATA_DESCRIPTION)));
  EXPECT_FALSE(first.description.empty());

  // A site that refuses the data is not given it, and the part still succeeds.
  site()->check_answer = S_FALSE;
  EXPECT_EQ(as_item->RemoveGroup(nullptr), S_OK);
  EXPECT_EQ(site()->published.size(), 1u);
}

// With no groups in the manager, nothing can be added, yet Load returns S_OK. RemoveGroup then has
// no items to write, returns E_FAIL and publishes nothing.
TEST_F(PartHelperTest, APartWithoutItemsPublishesNothing) {
  host_.manager->groups.clear();  // not even the administrators group can be added
  ASSERT_EQ(Load(Block(1, {kEngineers})), S_OK);
  EXPECT_TRUE(Shown().empty());
  ComPtr<IZARPartItem> as_item;
  ASSERT_EQ(ComQuery(static_cast<IZARPart*>(part_.Get()), &as_item), S_OK);
  EXPECT_EQ(as_item->RemoveGroup(nullptr), E_FAIL);
  EXPECT_TRUE(site()->published.empty());
}

// A refused add keeps the node out of the container, and the part then reports image 105 rather
// than the 104 it shows when it has children.
TEST_F(PartHelperTest, AContainerThatRefusesAnItemKeepsItOut) {
  site()->add_answer = E_FAIL;
  EXPECT_EQ(Load(Block(1, {kEngineers})), S_OK);  // each add's failure is not the load's
  EXPECT_TRUE(Shown().empty());
  LONG image = 0;
  part_->GetImageIndex(&image);
  EXPECT_EQ(image, 105);
}

// Refresh checks each item against the manager's groups. Engineers is gone, so its node id 2 is
// removed. Designers is renamed to Drafting. A name differing only in case leaves Administrators
// as shown. The new list is published once, without the administrators, as Block(1, {kDesigners}).
TEST_F(PartHelperTest, RefreshDropsDeletedGroupsAndRenamesTheRest) {
  ASSERT_EQ(Load(Block(2, {kEngineers, kDesigners})), S_OK);
  std::erase_if(host_.manager->groups, [](const auto& g) { return g->guid == kEngineers; });
  host_.manager->groups.back()->name = u"Drafting";
  host_.manager->groups.front()->name = u"ADMINISTRATORS";  // case alone is no rename
  const int refreshes = site()->refreshes;

  EXPECT_EQ(part_->Refresh(), S_OK);
  EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"Administrators", u"Drafting"}));
  EXPECT_EQ(site()->removed, (std::vector<LONG>{2}));
  ASSERT_EQ(site()->published.size(), 1u);
  EXPECT_EQ(site()->published[0].bytes, Block(1, {kDesigners}));
  EXPECT_EQ(site()->refreshes, refreshes + 2);  // one for the removal, one for the rename

  // Nothing differs on the second pass, so neither publishing nor a site refresh happens.
  EXPECT_EQ(part_->Refresh(), S_OK);  // nothing left to change
  EXPECT_EQ(site()->published.size(), 1u);
  EXPECT_EQ(site()->refreshes, refreshes + 2);
}

// Each case uses a fresh part whose evaluation adds nothing to the container. Rights combine the
// manager's three flags as bits, and override_checkout contributes 2, as 7 against 5 shows. The
// unknown group supplies no name, so the manager is asked about Administrators and Designers only.
// An empty user name gives 0 without asking at all.
TEST_F(PartHelperTest, EvaluatePartReportsTheUsersRightsFromThePartsGroups) {
  struct Case {
    const char* what;
    std::u16string user;
    bool check_in_out, override_checkout, delete_drawer;
    LONG rights;
  } cases[] = {
      {"all three", u"alice", true, true, true, 7},
      {"none", u"alice", false, false, false, 0},
      {"check-in and delete", u"alice", true, false, true, 5},
      {"nobody logged in by name", u"", true, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_.manager->user = c.user;
    host_.manager->rights->check_in_out = c.check_in_out;
    host_.manager->rights->override_checkout = c.override_checkout;
    host_.manager->rights->delete_drawer = c.delete_drawer;
    host_.manager->group_perms_asked.clear();
    const std::vector<uint8_t> bytes = Block(2, {kDesigners, kUnknownGroup});
    HGLOBAL data = GlobalAlloc(GHND, bytes.size());
    std::memcpy(GlobalLock(data), bytes.data(), bytes.size());
    GlobalUnlock(data);

    ComPtr<ZKACPartHelper> evaluator = NewPart();
    LONG rights = -1;
    EXPECT_EQ(evaluator->EvaluatePart(kPartGuid, host_.site(), data, &rights), S_OK);
    EXPECT_EQ(rights, c.rights);
    if (c.user.empty()) {
      EXPECT_TRUE(host_.manager->group_perms_asked.empty());
    } else {
      EXPECT_EQ(host_.manager->group_perms_asked,
                (std::vector<std::vector<std::u16string>>{{u"Administrators", u"Designers"}}));
    }
    EXPECT_TRUE(site()->items.empty());  // an evaluation shows nothing
    GlobalFree(data);
  }
}

TEST_F(PartHelperTest, EvaluatingADamagedBlockLeavesNoItemsAlive) {
  const std::vector<uint8_t> bytes = Block(2, {kEngineers});
  HGLOBAL data = GlobalAlloc(GHND, bytes.size());
  std::memcpy(GlobalLock(data), bytes.data(), bytes.size());
  GlobalUnlock(data);
  ComPtr<ZKACPartHelper> evaluator = NewPart();
  LONG rights = -1;
  // The block claims two groups but holds one. Evaluation fails and writes 0 over the -1 sentinel.
  EXPECT_EQ(evaluator->EvaluatePart(kPartGuid, host_.site(), data, &rights), E_FAIL);
  EXPECT_EQ(rights, 0);
  GlobalFree(data);
  // The leak check after the test fails if the items added before the damage kept the
  // evaluator alive.
}

// The name is the GUID's 32 hex digits without braces and hyphens, cut to 30, plus ".stg";
// GUID_NULL therefore gives thirty zeros.
TEST(LibraryPartItem, NameDropsTheBracesHyphensAndLastTwoDigits) {
  EXPECT_EQ(LibraryPartItemName(kLibrary), u"123456789ABCDEF0123456789ABCDE.stg");
  EXPECT_EQ(LibraryPartItemName(GUID_NULL), std::u16string(30, u'0') + u".stg");
}

}  // namespace
}  // namespace part_helper_test
