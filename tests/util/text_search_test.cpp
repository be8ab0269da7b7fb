// Wildcard matching on whole UTF-8 characters and the three kinds of FindText.
#include "util/text_search.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Without case sensitivity .TXT matches .txt. '?' takes exactly one character, so it fails on
// empty text and fails to match ac against a?c.
TEST(WildcardMatch, Table) {
  struct Case { const char* text; const char* pattern; bool case_sensitive; bool match; }
  cases[] = {
      {"REPORT.TXT", "*.txt", false, true},
      {"REPORT.TXT", "*.txt", true, false},
      {"abc", "a?c", true, true},
      {"ac", "a?c", true, false},
      {"abc", "*", true, true},
      {"", "*", true, true},
      {"", "?", true, false},
      {"abcbd", "a*b?", true, true},
      {"abcbdx", "a*b?", true, false},
      {"x\xC3\xA9y", "x?y", true, true},  // one '?' for a two-byte character
      {"\xC3\xA9", "\xC3\xA8", false, false},  // same lead byte, other character
      {"\xC3\xA9t\xC3\xA9", "*\xC3\xA9", true, true},
      {"aaa", "a**a", true, true},
      {"ab", "ab*", true, true},
      {"ab", "abc", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WildcardMatch(c.text, c.pattern, c.case_sensitive), c.match)
        << c.text << " " << c.pattern;
  }
  // A null text with a null pattern counts as a match.
  EXPECT_TRUE(WildcardMatch(nullptr, nullptr, true));
}

// 10000 stars are matched against 20000 characters. In the second check the 'b' at the end makes
// every star give way before the answer comes out false.
TEST(WildcardMatch, TenThousandStarsRunWithoutRecursion) {
  std::string pattern;
  for (int i = 0; i < 10000; ++i) pattern += "*a";
  const std::string text(20000, 'a');
  EXPECT_TRUE(WildcardMatch(text.c_str(), pattern.c_str(), true));
  EXPECT_FALSE(WildcardMatch((text.substr(0, 9999) + "b").c_str(), pattern.c_str(), true));
  // A run of 10000 stars matches any text.
  EXPECT_TRUE(WildcardMatch("abc", std::string(10000, '*').c_str(), true));
}

TEST(FindText, PlainWildcardAndRegularExpression) {
  struct Case {
    const char* pattern; const char* text; int32_t start; bool whole_word; bool case_sensitive;
    bool regex; int32_t found;
  } cases[] = {
      {"cat", "concatenate cat", 0, false, true, false, 3},
      {"cat", "concatenate cat", 0, true, true, false, 12},
      {"CAT", "concatenate cat", 4, false, false, false, 12},
      {"CAT", "concatenate cat", 4, false, true, false, -1},
      {"cat", "cat", -5, false, true, false, 0},
      {"cat", "cat", 4, false, true, false, -1},
      {"$x", "a$x $x", 0, true, true, false, 4},
      {"x", "a_x x_", 0, true, true, false, -1},
      {"ab", "xab!", 0, false, true, false, 1},
      {"*.txt", "a.TXT", 0, false, false, false, 0},
      {"*.txt", "xa.txt", 1, false, true, false, 1},
      {"b?", "abc", 0, false, true, false, -1},
      {"b+c", "abbbc", 1, false, true, true, 1},
      {"B+C", "abbbc", 2, false, false, true, 2},
      {"B+C", "abbbc", 0, false, true, true, -1},
      // An escape keeps its letter: \t is a tab, never "T".
      {"\\t", "aTb\tc", 0, false, false, true, 3},
      {"[\\t]x", "TX\tX", 0, false, false, true, 2},
      // ...but a backslash in the searched text is only a character.
      {"path", "C:\\path\\file", 0, false, false, true, 3},
      {"\\\\F", "C:\\path\\file", 0, false, false, true, 7},
      {"(", "a(b", 0, false, true, true, -1},  // not a valid expression
  };
  // A negative start searches from 0, and a start past the end finds nothing. Whole-word search
  // skips the $x right after 'a' and finds it at 4, behind the space. x is never whole in a_x x_,
  // since an underscore touches each x. A * in a plain pattern makes it a wildcard, found at 1 in
  // xa.txt when the search starts at 1. A regular expression's match is reported where it begins,
  // and an invalid one yields -1.
  for (const auto& c : cases) {
    EXPECT_EQ(FindText(c.pattern, c.text, c.start, c.whole_word, c.case_sensitive, c.regex),
              c.found)
        << c.pattern << " in " << c.text;
  }
}

}  // namespace
