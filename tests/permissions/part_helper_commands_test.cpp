// A library part's context menus and the commands behind them: which are enabled for each
// check-out state of the part's item, and that a command never does what its state forbids.
#include "module/resource_strings.h"
#include "platform/resources/menu.h"
#include "resources/ids.h"
#include "tests/permissions/part_helper_fixture.h"

namespace part_helper_test {
namespace {

// Add commands are 40002 plus the group's index in the manager's order, and remove commands are
// 41027 plus that index. Designers, at index 2, gives 40004 and 41029.
constexpr LONG kAddAdmins = 40002, kAddDesigners = 40004;
constexpr LONG kRemoveAdmins = 41027, kRemoveEngineers = 41028, kRemoveDesigners = 41029;
// 32800 is the single entry of a group item's menu. 49223 is the host's delete command, which the
// table below treats apart from the others.
constexpr LONG kRemoveItem = 32800, kDelete = 49223;

// The buffer is zeroed, so a position with no string yields an empty result.
std::string MenuText(HMENU menu, int position) {
  char text[256] = {};
  GetMenuString(menu, static_cast<UINT>(position), text, sizeof(text), MF_BYPOSITION);
  return text;
}

class PartCommandsTest : public PartHelperTest {
 protected:
  // A part holding the administrators and Engineers, whose menu has been built once.
  void Reload() {
    // Items and published records from the previous row are dropped first. Without this, each row
    // would not start from the same two items and an empty publish list.
    part_->ReleaseItems();
    site()->Clear();
    site()->published.clear();
    // One Engineers GUID is loaded. Shown still lists Administrators before it, and that pair is
    // the `loaded` list the rows compare against.
    ASSERT_EQ(Load(Block(1, {kEngineers})), S_OK);
    HMENU menu = nullptr;
    ASSERT_EQ(part_->GetContextMenu(0, &menu), S_OK);
    DestroyMenu(menu);
  }
  // 0 is the part itself. Any other value indexes the site's items at which - 1, so kAdminItem is
  // items[0] and kEngineersItem is items[1].
  IUnknown* Target(int which) {
    return which == 0 ? static_cast<IZARPart*>(part_.Get())
                      : static_cast<IUnknown*>(site()->items[static_cast<size_t>(which - 1)].Get());
  }
};

TEST_F(PartCommandsTest, EachCommandIsEnabledOnlyWhereItAppliesAndOnlyThenRuns) {
  enum { kPart, kAdminItem, kEngineersItem };
  struct Row {
    const char* what;
    int target;
    LONG command;
    bool enabled_when_held;  // state 1; no state else enables an edit
    bool runs_when_held;
    std::vector<std::u16string> shown_after;
  } rows[] = {
      {"add an unassigned group", kPart, kAddDesigners, true, true,
       {u"Administrators", u"Engineers", u"Designers"}},
      {"add an assigned group", kPart, kAddAdmins, false, false, {}},
      {"remove an assigned group", kPart, kRemoveEngineers, true, true, {u"Administrators"}},
      {"remove the fixed group", kPart, kRemoveAdmins, false, false, {}},
      {"remove an unassigned group", kPart, kRemoveDesigners, false, false, {}},
      {"remove an item", kEngineersItem, kRemoveItem, true, true, {u"Administrators"}},
      {"remove the fixed item", kAdminItem, kRemoveItem, false, false, {}},
      {"delete an item", kEngineersItem, kDelete, true, true, {u"Administrators"}},
      {"delete the fixed item", kAdminItem, kDelete, true, false, {}},
  };
  const std::vector<std::u16string> loaded = {u"Administrators", u"Engineers"};
  // Check-out states 0, 2 and 4 are each checked as not held; only state 1 is.
  for (LONG state : {0, 1, 2, 4}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << row.what << ", state " << state);
      host_.login->check_out_state = state;
      Reload();
      const bool held = state == 1;
      // The host's own delete command is never disabled here; only running it checks.
      const bool enabled = row.command == kDelete || (held && row.enabled_when_held);
      EXPECT_EQ(Enabled(Target(row.target), row.command), enabled ? 1 : 0);

      ComPtr<IZARCommand> command;
      ASSERT_EQ(ComQuery(Target(row.target), &command), S_OK);
      const bool runs = held && row.runs_when_held;
      // A command that does not run returns S_FALSE. It then leaves the shown items at `loaded`
      // and publishes nothing. A command that runs publishes exactly once.
      EXPECT_EQ(command->OnCommand(row.command), runs ? S_OK : S_FALSE);
      EXPECT_EQ(Shown(), runs ? row.shown_after : loaded);
      EXPECT_EQ(site()->published.size(), runs ? 1u : 0u);
    }
  }
  EXPECT_EQ(host_.login->items_asked.back(), u"Kelvane/123456789ABCDEF0123456789ABCDE.stg");
}

// With the user's name cleared, the rights query is still made, and the manager double records
// "(null)" as the name asked for.
TEST_F(PartCommandsTest, EditingAsksTheUsersRightEvenWithoutAName) {
  host_.login->check_out_state = 1;
  Reload();
  host_.manager->user.clear();
  EXPECT_EQ(Enabled(Target(0), kAddDesigners), 1);
  EXPECT_EQ(host_.manager->perms_asked.back(), u"(null)");

  // Once the user's right to edit group lists is withdrawn, the add command is disabled and
  // refused, and nothing is published.
  host_.manager->rights->edit_group_list = false;
  EXPECT_EQ(Enabled(Target(0), kAddDesigners), 0);
  EXPECT_EQ(part_->OnCommand(kAddDesigners), S_FALSE);
  EXPECT_TRUE(site()->published.empty());
}

TEST_F(PartCommandsTest, OtherCommandsAreLeftAlone) {
  host_.login->check_out_state = 1;
  Reload();
  // 49229 is not one of the part's commands: the part reports it enabled and returns S_OK from
  // OnCommand.
  EXPECT_EQ(Enabled(Target(0), 49229), 1);
  EXPECT_EQ(part_->OnCommand(49229), S_OK);
  BSTR text = nullptr;
  // No command text is supplied, even for a command the part handles itself.
  EXPECT_EQ(part_->OnGetCommandText(kAddDesigners, &text), E_NOTIMPL);
  // A group item has no group menus, so their commands do nothing there.
  ComPtr<IZARCommand> item;
  ASSERT_EQ(ComQuery(Target(2), &item), S_OK);
  EXPECT_EQ(item->OnCommand(kAddDesigners), S_FALSE);
  EXPECT_EQ(Shown(), (std::vector<std::u16string>{u"Administrators", u"Engineers"}));
}

// Both popups list all three of the manager's groups, although the part was loaded with only
// Engineers assigned.
TEST_F(PartCommandsTest, MenusListEveryGroupOfTheManagerInItsOrder) {
  ASSERT_EQ(Load(Block(1, {kEngineers})), S_OK);
  HMENU menu = nullptr;
  ASSERT_EQ(part_->GetContextMenu(0, &menu), S_OK);
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(MenuText(menu, 0), LoadResourceString(IDS_PART_ADD_GROUP_MENU));
  EXPECT_EQ(MenuText(menu, 1), LoadResourceString(IDS_PART_REMOVE_GROUP_MENU));
  const char* names[] = {"Administrators", "Engineers", "Designers"};
  for (int sub = 0; sub < 2; ++sub) {
    HMENU popup = GetSubMenu(menu, sub);
    ASSERT_EQ(GetMenuItemCount(popup), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(GetMenuItemID(popup, i), static_cast<UINT>((sub == 0 ? 40002 : 41027) + i));
      EXPECT_EQ(MenuText(popup, i), names[i]);
    }
  }
  DestroyMenu(menu);

  HMENU item_menu = nullptr;
  // items[1] is the Engineers item. A group item's menu has only the remove entry.
  ComPtr<IZARPartNode> item = site()->items[1];
  ASSERT_EQ(item->GetContextMenu(0, &item_menu), S_OK);
  ASSERT_EQ(GetMenuItemCount(item_menu), 1);
  EXPECT_EQ(GetMenuItemID(item_menu, 0), 32800u);
  EXPECT_EQ(MenuText(item_menu, 0), LoadResourceString(IDS_PART_REMOVE_GROUP));
  DestroyMenu(item_menu);
}

TEST_F(PartCommandsTest, WithoutGroupsEachMenuSaysSo) {
  // With an empty block and no groups in the manager, each popup keeps one entry. That entry
  // carries the base id, 40002 or 41027, and the no-groups text.
  ASSERT_EQ(Load(Block(0, {})), S_OK);
  host_.manager->groups.clear();
  HMENU menu = nullptr;
  ASSERT_EQ(part_->GetContextMenu(0, &menu), S_OK);
  for (int sub = 0; sub < 2; ++sub) {
    HMENU popup = GetSubMenu(menu, sub);
    ASSERT_EQ(GetMenuItemCount(popup), 1);
    EXPECT_EQ(GetMenuItemID(popup, 0), sub == 0 ? 40002u : 41027u);
    EXPECT_EQ(MenuText(popup, 0), LoadResourceString(IDS_PART_NO_GROUPS));
  }
  DestroyMenu(menu);
}

}  // namespace
}  // namespace part_helper_test
