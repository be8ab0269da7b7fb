/*
 * Checks the path text helpers against tables of inputs and expected outputs. The helpers cover
 * splitting a path at its last '/' or '\\', taking a parent, normalizing separators under
 * combinable flags, trimming a repeated suffix, stripping quotes and blanks, telling "." and ".."
 * apart, and matching names against '*' and '?' masks. Each case streams its input into the
 * failure message, so a failing row names itself. The tests share no state.
 */
#include "util/path_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PathText, SplitPathCutsAtTheLastSeparatorOfEitherKind) {
  struct Case { const char* path; const char* folder; const char* name; } cases[] = {
      {"C:/data/file.txt", "C:/data", "file.txt"},
      {"C:\\data/sub\\file.txt", "C:\\data/sub", "file.txt"},
      {"file.txt", "", "file.txt"},
      {"C:\\data\\", "C:\\data", ""},
      {"/", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    // Both outputs start as "old", so each case proves that SplitPath overwrites them even when
    // the result is empty, as for "" or "/".
    std::string folder = "old", name = "old";
    SplitPath(c.path, &folder, &name);
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(name, c.name) << c.path;
  }
  // The outputs may be the very string the path came from.
  std::string both = "a\\b";
  std::string name;
  SplitPath(both, &both, &name);
  EXPECT_EQ(both, "a");
  EXPECT_EQ(name, "b");
}

TEST(PathText, ParentPathStopsAtColonOrEitherSeparator) {
  // "C:" gives "C" and "C:x" gives "C", so the colon is cut off too. "name" has no separator or
  // colon and comes back whole. A trailing separator, as in "a/b\\", is cut only once.
  struct Case { const char* path; const char* parent; } cases[] = {
      {"C:\\data\\x", "C:\\data"}, {"C:", "C"}, {"/tmp/x", "/tmp"},
      {"name", "name"},            {"C:x", "C"}, {"a/b\\", "a/b"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParentPath(c.path), c.parent) << c.path;
}

TEST(PathText, NormalizeSeparatorsFlags) {
  // The messy path has two leading backslashes, a doubled forward slash and one trailing
  // backslash. With flags 0 the leading and trailing separators go and the doubled one collapses,
  // so the result is "a\\b".
  const std::string messy = "\\\\a//b\\";
  // Flags are OR-ed bits. kPathKeepLeading alone keeps one leading separator, and with
  // kPathKeepDoubles both stay. An empty path with kPathAppendSeparator becomes a lone backslash,
  // while a path of separators only becomes "".
  struct Case { std::string path; unsigned flags; const char* expected; } cases[] = {
      {messy, 0, "a\\b"},
      {messy, kPathAppendSeparator, "a\\b\\"},
      {messy, kPathForwardSlashes | kPathAppendSeparator, "a/b/"},
      {messy, kPathKeepDoubles, "a\\\\b"},
      {messy, kPathKeepLeading, "\\a\\b"},
      {messy, kPathKeepLeading | kPathKeepDoubles, "\\\\a\\\\b"},
      {messy, kPathKeepTrailing, "a\\b\\"},
      {"a////b", kPathForwardSlashes, "a/b"},
      {"", kPathAppendSeparator, "\\"},
      {"\\\\", 0, ""},
  };
  for (auto& c : cases) {
    // NormalizeSeparators edits in place, so each case works on a copy.
    std::string path = c.path;
    NormalizeSeparators(&path, c.flags);
    EXPECT_EQ(path, c.expected) << c.path << " flags " << c.flags;
  }
}

TEST(PathText, TrimTrailingTextRepeatsAndIgnoresAnEmptySuffix) {
  // Trimming repeats while the suffix still ends the text: "a.bak.bak" gives "a" and "abab" gives
  // "". An empty suffix, or one longer than the text, changes nothing, and ".BAK" does not match
  // ".bak".
  struct Case { const char* text; const char* suffix; const char* expected; } cases[] = {
      {"a.bak.bak", ".bak", "a"}, {"abab", "ab", ""}, {"abc", "", "abc"},
      {"abc", "abcd", "abc"},     {"a.BAK", ".bak", "a.BAK"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    TrimTrailingText(&text, c.suffix);
    EXPECT_EQ(text, c.expected) << c.text << " less " << c.suffix;
  }
}

TEST(PathText, StripQuotesAndBlanks) {
  // Outer blanks go first, then one opening quote. A closing quote is optional, and blanks before
  // it are dropped while blanks after the opening quote are kept. The UTF-8 bytes of "é" do not
  // count as blanks.
  struct Case { const char* text; const char* stripped; } cases[] = {
      {"  \"C:\\My Data\"  ", "C:\\My Data"},
      {"\"open ended  ", "open ended"},
      {"\"  inner blanks  \"", "  inner blanks"},
      {"\"", ""},
      {"\"\"", ""},
      {"\t plain \t", "plain"},
      {"", ""},
      {"caf\xC3\xA9 ", "caf\xC3\xA9"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    // StripQuotes returns a pointer into the buffer it was given, so the checks below hold it
    // between the text's start and its terminator. For "\"" the pointer sits at the terminator.
    const char* start = StripQuotes(text.data());
    EXPECT_STREQ(start, c.stripped) << '[' << c.text << ']';
    EXPECT_GE(start, text.data());
    EXPECT_LE(start, text.data() + text.size());
  }
  // TrimTrailingBlanks works in place on a writable array and removes spaces and tabs alike.
  char blanks[] = "x \t ";
  TrimTrailingBlanks(blanks);
  EXPECT_STREQ(blanks, "x");
}

TEST(PathText, DotEntries) {
  // Only exactly "." or ".." count; "...", ".x" and the empty name do not.
  EXPECT_TRUE(IsDotEntry("."));
  EXPECT_TRUE(IsDotEntry(".."));
  EXPECT_FALSE(IsDotEntry("..."));
  EXPECT_FALSE(IsDotEntry(".x"));
  EXPECT_FALSE(IsDotEntry(""));
}

TEST(PathText, NameMatchesMask) {
  // '?' takes one whole character, so "?t?" matches the five-byte "été". '*' alone and "*.*" match
  // any name, even one without a dot. An empty mask matches only an empty name, and case is folded
  // only when case_sensitive is false.
  struct Case { const char* name; const char* mask; bool case_sensitive; bool matches; } cases[] = {
      {"Report.TXT", "*.txt", false, true},
      {"Report.TXT", "*.txt", true, false},
      {"abc", "a?c", false, true},
      {"abcd", "a?c", false, false},
      {"abc", "*c", false, true},
      {"anything", "*", true, true},
      {"noext", "*.*", true, true},
      {"abc", "ab?", false, true},
      {"ab", "ab?", false, false},
      {"abcdef", "a*", false, true},
      {"xabc", "abc", false, false},
      {"abc", "", false, false},
      {"", "", false, true},
      {"\xC3\xA9t\xC3\xA9", "?t?", false, true},  // "?" is one whole UTF-8 character
      {"\xC3\xA9t", "??t", false, false},
      // A piece after "*" is taken where it first occurs; this is no full glob matcher.
      {"a.txt.txt", "*.txt", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NameMatchesMask(c.name, c.mask, c.case_sensitive), c.matches)
        << c.name << " ~ " << c.mask;
  }
}

}  // namespace
