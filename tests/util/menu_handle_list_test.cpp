// MenuHandleList: the growth rule of its array, the depth-first order in which it collects a
// menu tree, and destruction from last to first.
#include <gtest/gtest.h>

#include <vector>

#include "util/menu_handle_list.h"

namespace {

HMENU Fake(uintptr_t n) { return reinterpret_cast<HMENU>(n); }

TEST(MenuHandleList, GrowsBySizeOverEightBetweenFourAnd1024) {
  // Capacity after each add that had to grow, from an empty list with automatic steps.
  MenuHandleList list;
  std::vector<size_t> capacities;
  size_t last = 0;
  for (uintptr_t i = 1; i <= 60; ++i) {
    list.Add(Fake(i));
    if (list.capacity() != last) capacities.push_back(last = list.capacity());
  }
  // Steps: 4 while size/8 < 4 (sizes 0 to 32), then 36/8 = 4, 40/8 = 5, 45/8 = 5, 50/8 = 6...
  EXPECT_EQ(capacities, (std::vector<size_t>{4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63}));
  EXPECT_EQ(list[59], Fake(60));
}

TEST(MenuHandleList, SetSizeGrowthRules) {
  const struct {
    size_t grow_by;
    size_t first_size;
    size_t second_size;
    size_t capacity;
  } cases[] = {
      {0, 0, 100, 100},           // the needed size beats the step
      {0, 100, 101, 112},         // 100 + 100/8
      {0, 10000, 10001, 11024},   // step at most 1024
      {3, 10, 11, 13},            // a set step is used as is
      {3, 10, 20, 20},
  };
  for (const auto& c : cases) {
    MenuHandleList list;
    list.SetGrowBy(c.grow_by);
    list.SetSize(c.first_size);
    list.SetSize(c.second_size);
    EXPECT_EQ(list.capacity(), c.capacity) << c.first_size << " -> " << c.second_size;
    EXPECT_EQ(list.size(), c.second_size);
    for (size_t i = 0; i < list.size(); ++i) ASSERT_EQ(list[i], nullptr) << "new elements are zeroed";
  }
}

TEST(MenuHandleList, ShrinkThenGrowZeroesAgain) {
  MenuHandleList list;
  list.Add(Fake(1));
  list.Add(Fake(2));
  list.SetSize(1);
  list.SetSize(2);
  EXPECT_EQ(list[0], Fake(1));
  EXPECT_EQ(list[1], nullptr);
}

// root: [item, popup a: [popup a1: [item], item], separator, popup b: []]
TEST(MenuHandleList, CollectsTheTreeDepthFirstAndDestroysItAll) {
  HMENU root = CreatePopupMenu();
  HMENU a = CreatePopupMenu();
  HMENU a1 = CreatePopupMenu();
  HMENU b = CreatePopupMenu();
  AppendMenu(a1, MF_STRING, 3, "three");
  AppendMenu(a, MF_POPUP, reinterpret_cast<UINT_PTR>(a1), "a1");
  AppendMenu(a, MF_STRING, 2, "two");
  AppendMenu(root, MF_STRING, 1, "one");
  AppendMenu(root, MF_POPUP, reinterpret_cast<UINT_PTR>(a), "a");
  AppendMenu(root, MF_SEPARATOR, 0, nullptr);
  AppendMenu(root, MF_POPUP, reinterpret_cast<UINT_PTR>(b), "b");

  MenuHandleList list;
  list.AddMenuTree(nullptr);
  list.AddMenuTree(Fake(0xDEAD));  // not a menu
  EXPECT_EQ(list.size(), 0u);
  list.AddMenuTree(root);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], root);
  EXPECT_EQ(list[1], a);
  EXPECT_EQ(list[2], a1);
  EXPECT_EQ(list[3], b);

  // A handle already gone (destroyed with its parent or on its own) is skipped.
  DestroyMenu(a1);
  list.DestroyMenus();
  EXPECT_EQ(list.size(), 0u);
  EXPECT_EQ(list.capacity(), 0u);
  for (HMENU menu : {root, a, a1, b}) EXPECT_FALSE(IsMenu(menu));
}

}  // namespace
