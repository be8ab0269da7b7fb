// Menus: the node menu of the language library as a handle tree, menus built in code, item
// queries and changes, and the lifetime of handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/resources/menu.h"
#include "tests/platform/language_modules_fixture.h"

namespace {

// Reads an item's label into a 64-byte buffer, so longer labels come back cut; the flags decide
// whether item is a position or a command id.
std::string ItemText(HMENU menu, UINT item, UINT flags) {
  char buffer[64];
  GetMenuString(menu, item, buffer, sizeof buffer, flags);
  return buffer;
}

// Collects GetMenuItemID for each position in order, so separators appear as 0 and popups as
// kMenuNoItem, as the tests below expect.
std::vector<UINT> ItemIds(HMENU menu) {
  std::vector<UINT> ids;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
  return ids;
}

using Menus = LanguageModules;

// Every one of the ten top-level entries of menu 202 is a popup, so each yields a sub-menu handle
// and no command id.
TEST_F(Menus, NodeMenuLoadsAsATreeOfTenSubMenus) {
  HMENU menu = LoadMenu(english_, 202);
  ASSERT_TRUE(IsMenu(menu));
  ASSERT_EQ(GetMenuItemCount(menu), 10);
  std::vector<HMENU> subs;
  for (int i = 0; i < 10; ++i) {
    subs.push_back(GetSubMenu(menu, i));
    EXPECT_TRUE(IsMenu(subs.back())) << i;
    EXPECT_EQ(GetMenuItemID(menu, i), kMenuNoItem) << "a popup has no command id";
  }
  // The root node's menu: reload, check in/out/undo, properties, help, with separators as 0.
  EXPECT_EQ(ItemIds(subs[0]), (std::vector<UINT>{49218, 0, 51200, 51201, 51202, 0, 49229, 49245}));
  EXPECT_EQ(ItemText(subs[0], 2, MF_BYPOSITION), "Check In");
  EXPECT_EQ(GetSubMenu(subs[0], 0), nullptr);
  EXPECT_EQ(GetMenuState(subs[0], 1, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(ItemIds(subs[1]), (std::vector<UINT>{51210, 0, 49245}));
  EXPECT_EQ(ItemIds(subs[3]), (std::vector<UINT>{51220, 51221, 0, 49245}));
  EXPECT_EQ(ItemIds(subs[5]), (std::vector<UINT>{49223, 49226, 0, 49229, 49245}));

  // Destroying the root also destroys every sub-menu it holds, so none of the ten saved handles
  // stays valid.
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(menu));
  for (HMENU sub : subs) EXPECT_FALSE(IsMenu(sub));
  // A handle that was already destroyed is refused rather than destroyed twice.
  EXPECT_FALSE(DestroyMenu(menu));
}

TEST_F(Menus, LoadedItemsKeepFlagsAndNesting) {
  HMENU menu = LoadMenu(sample_, 300);
  ASSERT_NE(menu, nullptr);
  // Queried by command id, the state is exactly the item's flag: MF_STRING for a plain item,
  // MF_GRAYED or MF_CHECKED otherwise.
  EXPECT_EQ(GetMenuState(menu, 10, MF_BYCOMMAND), MF_STRING);
  EXPECT_EQ(GetMenuState(menu, 11, MF_BYCOMMAND), MF_GRAYED);
  EXPECT_EQ(GetMenuState(menu, 12, MF_BYCOMMAND), MF_CHECKED);
  // By command the search reaches into nested sub-menus.
  EXPECT_EQ(ItemText(menu, 30, MF_BYCOMMAND), "Deepest");
  HMENU more = GetSubMenu(menu, 4);
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(ItemText(menu, 4, MF_BYPOSITION), "More");
  EXPECT_NE(GetSubMenu(more, 1), nullptr);
  // An id the module does not contain yields nullptr, not an empty menu.
  EXPECT_EQ(LoadMenu(sample_, 999), nullptr);
  DestroyMenu(menu);
}

// Builds a popup with a string, a separator, a grayed string and a nested popup, whose handle is
// passed as the item id.
TEST(MenuInCode, BuildAndQuery) {
  HMENU popup = CreatePopupMenu();
  HMENU sub = CreatePopupMenu();
  ASSERT_TRUE(AppendMenu(sub, MF_STRING, 7, "Seven"));
  ASSERT_TRUE(AppendMenu(popup, MF_STRING, 5, "Five"));
  ASSERT_TRUE(AppendMenu(popup, MF_SEPARATOR, 0, nullptr));
  ASSERT_TRUE(AppendMenu(popup, MF_STRING | MF_GRAYED, 6, "Six"));
  ASSERT_TRUE(AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Sub"));
  // A popup cannot be appended as its own sub-menu, so the count below stays 4.
  EXPECT_FALSE(AppendMenu(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "Self"));

  EXPECT_EQ(GetMenuItemCount(popup), 4);
  EXPECT_EQ(ItemIds(popup), (std::vector<UINT>{5, 0, 6, kMenuNoItem}));
  EXPECT_EQ(GetSubMenu(popup, 3), sub);
  // With a null buffer and size 0 the call returns the label's full length, 4 for "Five", without
  // the terminator.
  EXPECT_EQ(GetMenuString(popup, 5, nullptr, 0, MF_BYCOMMAND), 4);

  char small[3];
  // A 3-byte buffer holds two characters plus the terminator, and the return is the count copied,
  // 2, not the full length.
  EXPECT_EQ(GetMenuString(popup, 5, small, sizeof small, MF_BYCOMMAND), 2);
  EXPECT_STREQ(small, "Fi");

  EXPECT_EQ(GetMenuState(popup, 6, MF_BYCOMMAND), MF_GRAYED);
  // An unknown command id yields kMenuNoItem instead of a state.
  EXPECT_EQ(GetMenuState(popup, 99, MF_BYCOMMAND), kMenuNoItem);

  EXPECT_TRUE(DestroyMenu(popup));
  // The appended sub-menu is owned by its parent and dies with it.
  EXPECT_FALSE(IsMenu(sub));
}

// A hundred create and destroy cycles never hand back a destroyed handle, so a stale handle cannot
// start naming a new menu.
TEST(MenuInCode, StaleHandlesAreNeverMenusAgain) {
  HMENU first = CreateMenu();
  ASSERT_TRUE(DestroyMenu(first));
  for (int i = 0; i < 100; ++i) {
    HMENU menu = CreateMenu();
    EXPECT_NE(menu, first);
    DestroyMenu(menu);
  }
  EXPECT_FALSE(IsMenu(first));
  // Each query on the stale handle fails with that call's own failure value: -1, false, nullptr or
  // kMenuNoItem.
  EXPECT_EQ(GetMenuItemCount(first), -1);
  EXPECT_FALSE(AppendMenu(first, MF_STRING, 1, "x"));
  EXPECT_EQ(GetSubMenu(first, 0), nullptr);
  EXPECT_EQ(GetMenuItemID(first, 0), kMenuNoItem);
  EXPECT_FALSE(IsMenu(nullptr));
  EXPECT_EQ(GetMenuItemID(nullptr, -1), kMenuNoItem);
}

}  // namespace
