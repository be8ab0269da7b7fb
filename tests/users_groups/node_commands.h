// The node commands the users-and-groups tests run, and how the host's navigator reads whether
// one is enabled.
#pragma once

#include <gtest/gtest.h>

#include "host/navigator.h"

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

}  // namespace users_groups_test
