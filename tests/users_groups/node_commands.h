// The node commands the users-and-groups tests run, how the host's navigator reads whether one
// is enabled, and how the tests read the menus the nodes build.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/navigator.h"
#include "platform/resources/menu.h"

namespace users_groups_test {

constexpr LONG kChangePassword = 49200;
constexpr LONG kDelete = 49223;
constexpr LONG kRename = 49226;
constexpr LONG kProperties = 49229;
constexpr LONG kHelp = 49245;
constexpr LONG kMemberNone = 51222;
constexpr LONG kFirstGroup = 51301;

inline bool Enabled(Navigator* navigator, LONG node, LONG command) {
  bool enabled = false;
  bool checked = false;
  EXPECT_EQ(navigator->QueryCommand(node, command, &enabled, &checked), S_OK) << command;
  return enabled;
}

inline std::string MenuText(HMENU menu, int position) {
  char text[128] = {};
  GetMenuString(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

// Every item of a menu as "id text", a sub-menu as "popup text", a separator as "-".
inline std::vector<std::string> Items(HMENU menu) {
  std::vector<std::string> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    const UINT id = GetMenuItemID(menu, i);
    if (GetSubMenu(menu, i) != nullptr) items.push_back("popup " + MenuText(menu, i));
    else if (id == 0) items.push_back("-");
    else items.push_back(std::to_string(id) + " " + MenuText(menu, i));
  }
  return items;
}

}  // namespace users_groups_test
