/*
 * Checks each value namer against the resource strings. Known values map to their own text, and
 * the values just outside each known range map to the shared unknown-value text.
 */
#include "settings/esig_value_names.h"

#include <gtest/gtest.h>

#include <string>

#include "module/resource_strings.h"
#include "resources/ids.h"
#include "tests/module/extension_language.h"

namespace {

class ESigValueNamesTest : public ExtensionLanguageTest {};

TEST_F(ESigValueNamesTest, EachKnownValueHasItsTextAndEveryOtherTheUnknownOne) {
  using Namer = std::string (*)(LONG);
  struct Case {
    Namer namer;
    LONG value;
    int text;
  };
  // The unknown cases are the nearest values outside each range: level 0 and 3 around 1..2, type
  // -1 and 4 around 0..3, status 3 and action 3.
  const Case cases[] = {
      {ApprovalLevelName, 1, IDS_APPROVAL_LEVEL_1},
      {ApprovalLevelName, 2, IDS_APPROVAL_LEVEL_2},
      {ApprovalLevelName, 0, IDS_UNKNOWN_VALUE},
      {ApprovalLevelName, 3, IDS_UNKNOWN_VALUE},
      {ESigTypeName, 0, IDS_ESIG_TYPE_0},
      {ESigTypeName, 3, IDS_ESIG_TYPE_3},
      {ESigTypeName, -1, IDS_UNKNOWN_VALUE},
      {ESigTypeName, 4, IDS_UNKNOWN_VALUE},
      {ESigStatusName, 0, IDS_ESIG_STATUS_OFF},
      {ESigStatusName, 1, IDS_ESIG_STATUS_DIALOG},
      {ESigStatusName, 2, IDS_ESIG_STATUS_EXTERNAL},
      {ESigStatusName, 3, IDS_UNKNOWN_VALUE},
      {ApprovalActionName, 1, IDS_APPROVAL_ACTION_CHECK_IN},
      {ApprovalActionName, 2, IDS_APPROVAL_ACTION_DESTROY},
      {ApprovalActionName, 3, IDS_UNKNOWN_VALUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string expected = LoadResourceString(c.text);
    // An empty expected string would let an empty result pass, so a missing resource is caught
    // here before the comparison.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(c.namer(c.value), expected);
  }
}

}  // namespace
