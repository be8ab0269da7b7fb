// String resources: whole texts, and the Win32 buffer form that cuts at a character boundary.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/resources/string_resources.h"
#include "tests/platform/language_modules_fixture.h"

namespace {

using StringResources = LanguageModules;

TEST_F(StringResources, LoadsWholeTexts) {
  std::string text;
  EXPECT_TRUE(LoadString(english_, 1000, &text));
  EXPECT_EQ(text, "Access Control");
  EXPECT_TRUE(LoadString(sample_, 3, &text));
  EXPECT_EQ(text, "line one\nline two\ttab \"quoted\" back\\slash");
  EXPECT_TRUE(LoadString(sample_, 2, &text));
  EXPECT_EQ(text, "gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC");
  EXPECT_FALSE(LoadString(english_, 1, &text));
  EXPECT_EQ(text, "");
}

TEST_F(StringResources, BufferFormCutsAtCharacterBoundaries) {
  // Text 2 is "gr" u-umlaut sharp-s "e " euro: bytes 67 72 | C3 BC | C3 9F | 65 20 | E2 82 AC.
  const struct {
    HMODULE* module;
    UINT id;
    int size;
    int count;
    const char* expected;
  } cases[] = {
      {&english_, 1000, 100, 14, "Access Control"},
      {&english_, 1000, 15, 14, "Access Control"},  // exactly fits with the terminator
      {&english_, 1000, 14, 13, "Access Contro"},
      {&english_, 1000, 5, 4, "Acce"},
      {&english_, 1000, 1, 0, ""},
      {&english_, 1, 100, 0, ""},                  // missing id
      {&sample_, 2, 4, 2, "gr"},                   // would split the u-umlaut
      {&sample_, 2, 5, 4, "gr\xC3\xBC"},
      {&sample_, 2, 6, 4, "gr\xC3\xBC"},           // would split the sharp s
      {&sample_, 2, 11, 8, "gr\xC3\xBC\xC3\x9F" "e "},  // would split the euro sign
      {&sample_, 2, 12, 11, "gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"},
  };
  for (const auto& c : cases) {
    char buffer[100];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadString(*c.module, c.id, buffer, c.size), c.count) << c.id << "/" << c.size;
    EXPECT_STREQ(buffer, c.expected) << c.id << "/" << c.size;
  }
  char untouched = 'x';
  EXPECT_EQ(LoadString(english_, 1000, &untouched, 0), 0);
  EXPECT_EQ(untouched, 'x');
}

}  // namespace
