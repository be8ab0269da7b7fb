// The regular expressions: matches as the engine defines them (the furthest complete match of
// an alternation wins), the patterns it refuses and its limits, replacing and splitting with
// their progress after empty matches, and the faults a backtracking matcher must survive.
#include "util/regex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Found { int32_t position; int32_t length; };

Found Match(const std::string& pattern, const std::string& subject) {
  const PatternString compiled(pattern.c_str());
  const int32_t position = RegexSearch(StrPP(subject.c_str()), compiled);
  return {position, position < 0 ? -1 : RegexLastMatch().length};
}

TEST(Regex, Matches) {
  struct Case { const char* pattern; const char* subject; int32_t position; int32_t length; }
  cases[] = {
      {"[ \t]+", "a  b", 1, 2},
      {"ab|cd", "xcdx", 1, 2},
      {"(a|ab)c", "abc", 0, 3},
      {"^b", "ab", -1, -1},
      {"b$", "ab", 1, 1},
      {"a$", "ab", -1, -1},
      {"[^0-9]+", "12ab3", 2, 2},
      {"[a-]", "-", 0, 1},
      {"[a-]", "xa", 1, 1},
      {"[-a]", "-", 0, 1},
      {"\\t", "a\tb", 1, 1},
      {"\\101", "zA", 1, 1},
      {"\\na", "x\na", 1, 2},
      {"\\b\\f\\r", "\b\f\r", 0, 3},
      {"\\777", "\xFF", 0, 1},  // octal modulo 256
      {"a*", "bbb", 0, 0},
      {"a+", "bbb", -1, -1},
      {"a*", "", -1, -1},  // no match starts at the end of the subject
      // Alternatives in a group each go on with the rest; the furthest complete match wins.
      {"a|ab", "ab", 0, 2},
      {"a?(ab)?", "ab", 0, 1},
      {"(ab|a)?bc", "abc", 0, 3},
      {"(a|ab)*bc", "abc", 0, 3},
      {"(a|ab)(c|bcd)", "abcd", 0, 4},
      {"x(a|b)*y", "xababy", 0, 6},
      {"(ab)+", "ababa", 0, 4},
      {"a.c", "abc", 0, 3},
      {"[]a", "a", -1, -1},     // an empty class matches no byte
      {"[^]", "q", 0, 1},       // an empty negated class any byte
      {"[\\]]", "]", 0, 1},     // an escaped ']' is a member
      {"a$b", "ab", -1, -1},    // '$' is an end anchor wherever it stands
      {"(a*)*b", "aab", 0, 3},
      {"((a|b)c)*", "acbcx", 0, 4},
      {"[\\200-\\377]+", "a\xC3\xA9z", 1, 2},
      {"{}", "x{}", 1, 2},
  };
  for (const auto& c : cases) {
    const Found found = Match(c.pattern, c.subject);
    EXPECT_EQ(found.position, c.position) << c.pattern << " in " << c.subject;
    EXPECT_EQ(found.length, c.length) << c.pattern << " in " << c.subject;
  }
}

TEST(Regex, InvalidPatternsGiveAnEmptyProgramThatNeverMatches) {
  const char* invalid[] = {"a||b", "(ab", "[ab", "a**", ")a", "a^b", "^", "|a", "a|",
                           "()", "*a", "a+?", "ab)", "a]", "\\", "[a\\", "[z-a]", "((a)"};
  for (const char* pattern : invalid) {
    PatternString compiled;
    EXPECT_EQ(compiled.SetPattern(pattern), "") << pattern;
    EXPECT_EQ(RegexSearch(StrPP(pattern), compiled), -1) << pattern;
  }
  PatternString valid;
  EXPECT_EQ(valid.SetPattern("a|^b"), std::string("|ca") + "e^cbe");
  // Each alternative of a group carries its own copy of what follows the group.
  EXPECT_EQ(valid.SetPattern("(x|y)z"), "|cxczecycze");
  EXPECT_EQ(valid.SetPattern("a*b"), std::string("*\x02" "ca" "cb" "e"));
}

TEST(Regex, LimitsOfNestingClassesAndPrograms) {
  const auto nested = [](int depth) {
    return std::string(depth, '(') + "a" + std::string(depth, ')');
  };
  PatternString compiled;
  EXPECT_NE(compiled.SetPattern(nested(100).c_str()), "");
  EXPECT_EQ(compiled.SetPattern(nested(101).c_str()), "");

  // Ranges count in unsigned bytes and must end.
  EXPECT_EQ(compiled.SetPattern("[\\200-\\377]"), "[\x80" + [] {
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b) bytes += static_cast<char>(b);
    return bytes;
  }() + "e");
  EXPECT_NE(compiled.SetPattern("[\\001-\\377]"), "");  // 255 members
  EXPECT_EQ(compiled.SetPattern("[\\000-\\377]"), "");  // 256

  // A quantified atom's code: 2 bytes per literal, so 126 literals are 252 bytes and 127 are 254.
  EXPECT_NE(compiled.SetPattern(("(" + std::string(126, 'a') + ")*").c_str()), "");
  EXPECT_EQ(compiled.SetPattern(("(" + std::string(127, 'a') + ")*").c_str()), "");

  // The whole program: 511 literals and the end code are 1023 bytes, 512 are 1025.
  EXPECT_NE(compiled.SetPattern(std::string(511, 'a').c_str()), "");
  EXPECT_EQ(compiled.SetPattern(std::string(512, 'a').c_str()), "");
  // Alternatives copy the rest of their scope, so a few groups in a row pass the limit early.
  EXPECT_EQ(compiled.SetPattern("(a|b)(a|b)(a|b)(a|b)(a|b)(a|b)(a|b)(a|b)xxxxxxxxxxxx"), "");
}

// A lower budget keeps the faults quick; the default is restored after each test.
class RegexBudget : public ::testing::Test {
 protected:
  void TearDown() override { SetRegexStepBudget(kDefaultRegexStepBudget); }
};

TEST_F(RegexBudget, RepetitionsOfEmptyMatchesEnd) {
  EXPECT_EQ(Match("(a*)*", "b").position, 0);
  EXPECT_EQ(Match("(a*)*", "b").length, 0);
  EXPECT_EQ(Match("(a?|b*)+c", "abbc").length, 4);
  EXPECT_EQ(Match("(($)*)*x", "zx").position, 1);
  EXPECT_FALSE(RegexOverBudget());
}

TEST_F(RegexBudget, AnExponentialSearchStopsAtTheBudgetWithTheFlag) {
  SetRegexStepBudget(200'000);
  const std::string subject(10000, 'a');
  EXPECT_EQ(Match("(a|a)*c", subject).position, -1);
  EXPECT_TRUE(RegexOverBudget());
  EXPECT_EQ(RegexLastMatch().length, 0);
  // The next search clears the flag.
  EXPECT_EQ(Match("a", "a").position, 0);
  EXPECT_FALSE(RegexOverBudget());
  // Long subjects with an ordinary pattern need no recursion.
  SetRegexStepBudget(kDefaultRegexStepBudget);
  EXPECT_EQ(Match("(ab|a)*c", std::string(200000, 'a') + "c").length, 200001);
}

TEST(Regex, ReplaceFirstAndAll) {
  struct Case {
    const char* pattern; const char* replacement; const char* target; int32_t maximum;
    const char* first; const char* all; int32_t count;
  } cases[] = {
      {"[0-9]+", "#", "ab12cd34", 0, "ab#cd34", "ab#cd#", 2},
      {"[0-9]+", "#", "ab12cd34", 1, "ab#cd34", "ab#cd34", 1},
      {"a", "aa", "aaa", 0, "aaaa", "aaaaaa", 3},
      {"x*", "-", "ab", 0, "-ab", "-a-b", 2},
      {"^a", "b", "aaa", 0, "baa", "baa", 1},
      {"a$", "!", "aaa", 0, "aa!", "aa!", 1},
      {"b+", "", "abbcb", 0, "acb", "ac", 2},
      {"z", "y", "abc", 0, "abc", "abc", 0},
      {"(", "y", "a(c", 0, "a(c", "a(c", 0},
  };
  for (const auto& c : cases) {
    const PatternString pattern(c.pattern);
    StrPP first(c.target);
    EXPECT_EQ(RegexReplaceFirst(pattern, StrPP(c.replacement), &first), c.count > 0 ? 1 : 0);
    EXPECT_STREQ(first.Text(), c.first) << c.pattern << " in " << c.target;
    StrPP all(c.target);
    EXPECT_EQ(RegexReplaceAll(pattern, StrPP(c.replacement), &all, c.maximum), c.count)
        << c.pattern << " in " << c.target;
    EXPECT_STREQ(all.Text(), c.all) << c.pattern << " in " << c.target;
  }
}

TEST(Regex, SplitCutsAtMatchesAndKeepsTheLastMatch) {
  struct Case { const char* pattern; const char* subject; std::vector<std::string> pieces; }
  cases[] = {
      {"[0-9]+", "a1b22c", {"a", "b", "c"}},
      {"x*", "ab", {"", "a", "b"}},
      {"^a", "aaa", {"", "aa"}},
      {",", ",a,", {"", "a", ""}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Match("b", "ab").position, 1);
    std::unique_ptr<StrPP[]> pieces;
    const auto count = RegexSplit(StrPP(c.subject), &pieces, PatternString(c.pattern));
    ASSERT_EQ(count, static_cast<int32_t>(c.pieces.size())) << c.pattern << " in " << c.subject;
    for (size_t i = 0; i < c.pieces.size(); ++i) EXPECT_EQ(pieces[i].View(), c.pieces[i]);
    EXPECT_EQ(pieces[count].Length(), 0);  // the empty element after the pieces
    EXPECT_EQ(RegexLastMatch().position, 1);
    EXPECT_EQ(RegexLastMatch().length, 1);
  }
  std::unique_ptr<StrPP[]> untouched;
  EXPECT_EQ(RegexSplit(StrPP("abc"), &untouched, PatternString("z")), 0);
  EXPECT_EQ(untouched, nullptr);
}

TEST(Regex, TheLibraryPatternFindsRunsOfBlanksAndTabs) {
  EXPECT_EQ(RegexSearch(StrPP("key \tvalue"), BlanksPattern()), 3);
  EXPECT_EQ(RegexLastMatch().length, 2);
}

}  // namespace
