// The string class: capacity steps, the library-wide double format, editing with its argument
// checks, the one library-wide search and what ends it, path parts, letters, splitting,
// replacing and stream input.
#include "util/str_pp.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "util/double_format.h"

namespace {

// The default double format and the comparison mode are library-wide: every test starts and
// ends with the defaults.
class StrPPTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // Compare mode 1 is the case-sensitive one, as the comparison test shows by contrast with mode
  // 0.
  static void Reset() {
    ASSERT_TRUE(SetDefaultDoubleFormat("%0.4f"));
    SetStringCompareMode(1);
  }
};

TEST_F(StrPPTest, CapacityGrowsFromSixteenInStepsOfEight) {
  // Capacity counts the terminator: the length is rounded up to a multiple of 8, with at least 16,
  // and one is added. So 17 gives 24 + 1 = 25, and 1000 gives 1001.
  struct Case { int32_t length; int32_t capacity; } cases[] = {
      {0, 17}, {3, 17}, {16, 17}, {17, 25}, {24, 25}, {25, 33}, {1000, 1001},
  };
  for (const auto& c : cases) {
    const StrPP text('x', c.length);
    EXPECT_EQ(text.Capacity(), c.capacity) << c.length;
  }
  // A text that fits keeps the buffer; one that does not gets GrowCapacity of its own length,
  // not a step from the old capacity.
  StrPP text(std::string(17, 'x').c_str());
  // "abc" fits the 25-byte buffer, so the capacity stays 25.
  text = "abc";
  EXPECT_EQ(text.Capacity(), 25);
  // Forty characters round to 40, so the new buffer is 41 rather than a step up from 25.
  text = std::string(40, 'y').c_str();
  EXPECT_EQ(text.Capacity(), 41);
}

TEST_F(StrPPTest, DoublesUseTheDefaultFormatAndAValidFormatReplacesItForGood) {
  StrPP text;
  // An empty format uses the default, "%0.4f".
  text.AssignDouble(3.14159, "");
  EXPECT_STREQ(text.Text(), "3.1416");
  // The valid, different format becomes the new default, so the later "text = 2.25" writes "2.2"
  // with "%0.1f".
  text.AssignDouble(3.14159, "%0.1f");
  EXPECT_STREQ(text.Text(), "3.1");
  text = 2.25;
  EXPECT_STREQ(text.Text(), "2.2");
  EXPECT_STREQ(DefaultDoubleFormat().Text(), "%0.1f");
  // Adding a float appends its text in the current default format.
  text += 1.5f;
  EXPECT_STREQ(text.Text(), "2.21.5");
}

TEST_F(StrPPTest, AFormatThatIsNotExactlyOneDoubleConversionLeavesTheDefault) {
  // Refused: %n, other conversions, two conversions, none at all, a width or precision of 65, '*',
  // '#', 'L', 'F' and incomplete specs. Each one writes with the default and leaves it unchanged.
  const char* refused[] = {"%n",    "%f%n", "%s",   "%d",   "%f %e", "abc", "%65f",
                           "%.65f", "%*f",  "%#f",  "%Lf",  "%F",    "%",   "%5"};
  for (const char* format : refused) {
    StrPP text;
    text.AssignDouble(1.5, format);
    EXPECT_STREQ(text.Text(), "1.5000") << format;
    EXPECT_STREQ(DefaultDoubleFormat().Text(), "%0.4f") << format;
  }
}

TEST_F(StrPPTest, DoubleFormatsWriteAsPrintfDoesInTheCLocale) {
  struct Case { const char* format; double value; const char* text; } cases[] = {
      {"%8.2f", 3.14159, "    3.14"},
      {"%-8.2f|", 3.14159, "3.14    |"},
      {"%08.2f", -3.14159, "-0003.14"},
      {"%+.1e", 12345.0, "+1.2e+04"},
      {"% .3E", 0.000123, " 1.230E-04"},
      {"%g", 0.0001, "0.0001"},
      {"%G", 1e-5, "1E-05"},
      {"%.3g", 1234567.0, "1.23e+06"},
      {"%%%.2lf%%", 3.14159, "%3.14%"},
      {"%.0f", 2.5, "2"},
      {"%5f", -std::numeric_limits<double>::infinity(), " -inf"},
      {"%05f", std::numeric_limits<double>::infinity(), "  inf"},
  };
  for (const auto& c : cases) {
    // ParseDoubleFormat gives an empty result for a refused format; FormatDouble writes the parsed
    // one. Infinity is padded with spaces even under the '0' flag.
    const auto format = ParseDoubleFormat(c.format);
    ASSERT_TRUE(format) << c.format;
    EXPECT_EQ(FormatDouble(c.value, *format), c.text) << c.format;
  }
  // No cut at any buffer size: 1e300 has 301 digits before the point.
  StrPP text;
  // 301 digits, the point and two decimals make 304 characters.
  text.AssignDouble(1e300, "%.2f");
  EXPECT_EQ(text.Length(), 304);
}

TEST_F(StrPPTest, TheComparisonModeDecidesWhetherAFormatDiffers) {
  SetDefaultDoubleFormat("%e");
  SetStringCompareMode(0);
  StrPP text;
  // Mode 0 compares formats ignoring case, so "%E" counts as the default "%e" and the output stays
  // lower case; mode 1 treats it as new.
  text.AssignDouble(1.0, "%E");  // equal ignoring case: the default stays
  EXPECT_STREQ(text.Text(), "1.000000e+00");
  SetStringCompareMode(1);
  text.AssignDouble(1.0, "%E");
  EXPECT_STREQ(text.Text(), "1.000000E+00");
}

TEST_F(StrPPTest, IntegersAreWrittenWholeAndLongsSaturateAt32Bits) {
  // A long beyond 32 bits is written as the int32 maximum, 2147483647.
  EXPECT_STREQ(StrPP(std::numeric_limits<int32_t>::min()).Text(), "-2147483648");
  EXPECT_STREQ(StrPP(1'000'000'000'000L).Text(), "2147483647");
  StrPP text("n=");
  text += 42;
  text += -7L;
  EXPECT_STREQ(text.Text(), "n=42-7");
}

TEST_F(StrPPTest, NumbersAreReadAsStrtolAndStrtodInTheCLocale) {
  struct Case { const char* text; int32_t integer; double real; } cases[] = {
      {" 42", 42, 42},
      {"+5", 5, 5},
      {"\t\n-7x", -7, -7},
      {"abc", 0, 0},
      {"--5", 0, 0},
      {"", 0, 0},
      {"2.75", 2, 2.75},
      {"99999999999", std::numeric_limits<int32_t>::max(), 99999999999.0},
      {"-99999999999", std::numeric_limits<int32_t>::min(), -99999999999.0},
  };
  for (const auto& c : cases) {
    const StrPP text(c.text);
    EXPECT_EQ(text.ToInt(), c.integer) << c.text;
    EXPECT_EQ(text.ToLong(), c.integer) << c.text;
    EXPECT_DOUBLE_EQ(text.ToDouble(), c.real) << c.text;
  }
}

TEST_F(StrPPTest, NullTextsAreEmptyAndBadPositionsOrCountsChangeNothing) {
  // A null text builds an empty string, and appending null changes nothing.
  StrPP text(nullptr);
  EXPECT_STREQ(text.Text(), "");
  text.Append(static_cast<const char*>(nullptr));
  text = "abcdef";
  // Each call below has a negative or out-of-range position or count. For example, a start of 4
  // lies past the three-byte "xyz", and Delete at 6 equals the length.
  text.AssignPart("xyz", -1, 2);
  text.AssignPart("xyz", 4, 2);
  text.AssignPart(StrPP("xyz"), 1, -2);
  text.AssignRepeated('q', -1);
  text.Delete(-1, 2);
  text.Delete(6, 1);
  text.Delete(1, -1);
  text.Insert(7, "x");
  text.Insert(-1, "x");
  text.Replace(-1, 1, "x");
  text.KeepLeft(-1);
  text.KeepRight(-1);
  text.KeepMid(7, 1);
  text.Repeat(-2);
  text.ToLetters(-1);
  EXPECT_STREQ(text.Text(), "abcdef");
  text = static_cast<const char*>(nullptr);
  EXPECT_STREQ(text.Text(), "");
  // A zero byte would end the text short of its length.
  text = '\0';
  EXPECT_EQ(text.Length(), 0);
}

TEST_F(StrPPTest, EditingOperations) {
  struct Case {
    const char* name;
    void (*edit)(StrPP*);
    const char* result;
  } cases[] = {
      {"insert", [](StrPP* s) { s->Insert(2, "XY"); }, "abXYcdef"},
      {"insert at end", [](StrPP* s) { s->Insert(6, "XY"); }, "abcdefXY"},
      {"delete", [](StrPP* s) { s->Delete(1, 2); }, "adef"},
      {"delete 0 to end", [](StrPP* s) { s->Delete(2, 0); }, "ab"},
      {"delete past end", [](StrPP* s) { s->Delete(4, 10); }, "abcd"},
      {"replace", [](StrPP* s) { s->Replace(1, 2, "X"); }, "aXdef"},
      {"replace 0 is the rest", [](StrPP* s) { s->Replace(1, 0, "X"); }, "aX"},
      {"keep left", [](StrPP* s) { s->KeepLeft(2); }, "ab"},
      {"keep right", [](StrPP* s) { s->KeepRight(2); }, "ef"},
      {"keep mid", [](StrPP* s) { s->KeepMid(1, 3); }, "bcd"},
      {"repeat", [](StrPP* s) { s->Repeat(3); }, "abcdefabcdefabcdef"},
      {"repeat 0", [](StrPP* s) { s->Repeat(0); }, ""},
      {"upper", [](StrPP* s) { s->ToUpper(); }, "ABCDEF"},
      {"insert itself", [](StrPP* s) { s->Insert(3, *s); }, "abcabcdefdef"},
      {"append itself", [](StrPP* s) { s->Append(*s); }, "abcdefabcdef"},
      {"assign own tail", [](StrPP* s) { s->Assign(s->Text() + 4); }, "ef"},
      {"append own text growing", [](StrPP* s) { for (int i = 0; i < 3; ++i) *s += s->Text(); },
       "abcdefabcdefabcdefabcdefabcdefabcdefabcdefabcdef"},
  };
  for (const auto& c : cases) {
    StrPP text("abcdef");
    c.edit(&text);
    EXPECT_STREQ(text.Text(), c.result) << c.name;
    EXPECT_EQ(text.Length(), static_cast<int32_t>(std::string(c.result).size())) << c.name;
  }
  // A repeat count on the left of 0 gives the text unchanged, unlike Repeat(0), which empties it.
  EXPECT_STREQ((StrPP("ab") * 3).Text(), "ababab");
  EXPECT_STREQ((0 * StrPP("ab")).Text(), "ab");
  EXPECT_STREQ(("<" + StrPP("a") + ">").Text(), "<a>");
  EXPECT_STREQ(Right("abcdef", 2).Text(), "ef");
  EXPECT_STREQ(Mid("abcdef", 2, 2).Text(), "cd");
}

TEST_F(StrPPTest, ReserveFreeExtraAndDetach) {
  StrPP text("abc");
  // Reserve returns the requested length, and the capacity adds one for the terminator.
  EXPECT_EQ(text.Reserve(100), 100);
  EXPECT_EQ(text.Capacity(), 101);
  EXPECT_STREQ(text.Text(), "abc");
  text.Reserve(1);  // below the length: no change
  EXPECT_EQ(text.Capacity(), 101);
  text.FreeExtra();
  // FreeExtra shrinks the buffer to the length plus the terminator: 3 + 1 = 4.
  EXPECT_EQ(text.Capacity(), 4);
  // Detach gives the caller ownership of the buffer and leaves the string with no buffer, yet
  // Text() still gives "". CopyOut returns an owned copy instead.
  std::unique_ptr<char[]> buffer = text.Detach();
  EXPECT_STREQ(buffer.get(), "abc");
  EXPECT_EQ(text.Length(), 0);
  EXPECT_EQ(text.Capacity(), 0);
  EXPECT_STREQ(text.Text(), "");
  EXPECT_STREQ(StrPP("xyz").CopyOut().get(), "xyz");
}

TEST_F(StrPPTest, TrimAndJustify) {
  // Trim mode 0 trims the left, 1 both sides and 2 the right; a character of 0 means whitespace,
  // otherwise that character. Justify takes a mode (0 left, 1 centre, 2 right), a width and a cut
  // flag. Centring "ab" in 5 puts the odd space on the right. With cut 1, a longer text is cut to
  // a window placed by the mode: "abc", "cde" or "efg".
  struct Case { const char* text; void (*edit)(StrPP*); const char* result; } cases[] = {
      {" \t ab \n", [](StrPP* s) { s->Trim(0, 0); }, "ab \n"},
      {" \t ab \n", [](StrPP* s) { s->Trim(1, 0); }, "ab"},
      {" \t ab \n", [](StrPP* s) { s->Trim(2, 0); }, " \t ab"},
      {"xxabxx", [](StrPP* s) { s->Trim(1, 'x'); }, "ab"},
      {"xxxx", [](StrPP* s) { s->Trim(1, 'x'); }, ""},
      {"ab", [](StrPP* s) { s->Justify(0, 5, 0); }, "ab   "},
      {"ab", [](StrPP* s) { s->Justify(1, 5, 0); }, " ab  "},
      {"ab", [](StrPP* s) { s->Justify(2, 5, 0); }, "   ab"},
      {"abcdefg", [](StrPP* s) { s->Justify(1, 3, 0); }, "abcdefg"},
      {"abcdefg", [](StrPP* s) { s->Justify(0, 3, 1); }, "abc"},
      {"abcdefg", [](StrPP* s) { s->Justify(1, 3, 1); }, "cde"},
      {"abcdefg", [](StrPP* s) { s->Justify(2, 3, 1); }, "efg"},
      {"  ab  ", [](StrPP* s) { s->Justify(2, 4, 2); }, "  ab"},
  };
  for (const auto& c : cases) {
    StrPP text(c.text);
    c.edit(&text);
    EXPECT_STREQ(text.Text(), c.result) << c.text;
  }
  EXPECT_STREQ(JustifiedCopy("ab", 1, 6, 0).Text(), "  ab  ");
  StrPP text("ab");
  // A width of the int32 maximum throws length_error and leaves the text as it was.
  EXPECT_THROW(text.Justify(0, std::numeric_limits<int32_t>::max(), 0), std::length_error);
  EXPECT_STREQ(text.Text(), "ab");
  EXPECT_STREQ(TrimmedCopy("--a--", 0, '-').Text(), "a--");
}

TEST_F(StrPPTest, FindWalksOneSearchForwardAndBack) {
  // Find starts the one library-wide search, and FindNext and FindPrev step from the last hit. A
  // miss ends the search, and FindLast on another string replaces it, so FindNext on text then
  // gives -1.
  StrPP text("abcabcab");
  EXPECT_EQ(text.Find("ab"), 0);
  EXPECT_EQ(text.FindNext(), 3);
  EXPECT_EQ(text.FindNext(), 6);
  EXPECT_EQ(text.FindPrev(), 3);
  EXPECT_EQ(text.FindPrev(), 0);
  EXPECT_EQ(text.FindPrev(), -1);
  EXPECT_EQ(text.FindNext(), -1);  // the failure ended the search
  EXPECT_EQ(text.FindLast("ab"), 6);
  EXPECT_EQ(StrPP("ab").FindLast("ab"), 0);
  EXPECT_EQ(text.FindNext(), -1);  // another string searched last
  EXPECT_EQ(text.Find("zz"), -1);
}

TEST_F(StrPPTest, DestroyingOrMovingTheSearchedStringEndsTheSearch) {
  // Destroying the searched string ends its search.
  auto doomed = std::make_unique<StrPP>("xaxa");
  EXPECT_EQ(doomed->Find("a"), 1);
  doomed.reset();
  // A new string may take the same address; it must not carry on the dead one's search.
  auto next = std::make_unique<StrPP>("aaaa");
  EXPECT_EQ(next->FindNext(), -1);

  StrPP source("xaxa");
  EXPECT_EQ(source.Find("a"), 1);
  // Move construction and move assignment end the search as well, so the target cannot continue
  // it.
  StrPP moved(std::move(source));
  EXPECT_EQ(moved.FindNext(), -1);
  StrPP assigned;
  EXPECT_EQ(moved.Find("a"), 1);
  assigned = std::move(moved);
  EXPECT_EQ(assigned.FindNext(), -1);
}

TEST_F(StrPPTest, PathParts) {
  // A path with no slash has "." as its directory, and a root-level name has "". The base name is
  // cut at the first dot after any leading one, so "x.tar.gz" gives "x" and ".a.b" gives ".a".
  struct Case { const char* path; const char* directory; const char* file; const char* base; }
  cases[] = {
      {"a/b/c.txt", "a/b", "c.txt", "c"},
      {"file", ".", "file", "file"},
      {"dir/x.tar.gz", "dir", "x.tar.gz", "x"},
      {"dir/.profile", "dir", ".profile", ".profile"},
      {"dir/.a.b", "dir", ".a.b", ".a"},
      {"/top", "", "top", "top"},
  };
  for (const auto& c : cases) {
    StrPP path(c.path);
    EXPECT_STREQ(path.DirectoryPart().Text(), c.directory) << c.path;
    EXPECT_STREQ(path.FilePart().Text(), c.file) << c.path;
    EXPECT_STREQ(path.BaseName().Text(), c.base) << c.path;
  }
}

TEST_F(StrPPTest, LettersAreBase26) {
  // The letters a to z are the digits 0 to 25, the most significant first: 26 is 1·26 + 0, "ba",
  // and 676 is 1·26², "baa".
  struct Case { int32_t number; const char* letters; } cases[] = {
      {0, "a"}, {25, "z"}, {26, "ba"}, {675, "zz"}, {676, "baa"},
  };
  for (const auto& c : cases) {
    StrPP text;
    text.ToLetters(c.number);
    EXPECT_STREQ(text.Text(), c.letters);
    EXPECT_EQ(StrPP(c.letters).FromLetters(), c.number);
  }
  // FromLetters ignores case and saturates at the int32 maximum.
  EXPECT_EQ(StrPP("BA").FromLetters(), 26);
  EXPECT_EQ(StrPP(std::string(20, 'z').c_str()).FromLetters(),
            std::numeric_limits<int32_t>::max());
}

TEST_F(StrPPTest, SplitStringCutsAtEveryOccurrence) {
  std::unique_ptr<StrPP[]> pieces;
  // Adjacent separators yield an empty piece, and the return value is the count of pieces.
  ASSERT_EQ(SplitString("a,b,,c", &pieces, ","), 4);
  const char* expected[] = {"a", "b", "", "c"};
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(pieces[i].Text(), expected[i]);
  // Overlapping occurrences are counted, but the walk jumps past each cut.
  ASSERT_EQ(SplitString("aaa", &pieces, "aa"), 2);
  EXPECT_STREQ(pieces[0].Text(), "");
  EXPECT_STREQ(pieces[1].Text(), "a");

  std::unique_ptr<StrPP[]> untouched;
  EXPECT_EQ(SplitString("abc", &untouched, ","), 0);
  // No occurrence, or an empty separator, returns 0 and leaves the array null.
  EXPECT_EQ(SplitString("abc", &untouched, ""), 0);
  EXPECT_EQ(untouched, nullptr);
}

TEST_F(StrPPTest, ReplaceStringGoesOnAfterTheInsertedText) {
  struct Case { const char* from; const char* to; const char* target; int32_t maximum;
                // Searching resumes after the inserted text, so "a" to "aa" in "aaa" stops after 3
                // replacements. A maximum of 0 means no limit, an empty from changes nothing, and
                // a null to deletes each match.
                const char* result; int32_t count; } cases[] = {
      {"a", "aa", "aaa", 0, "aaaaaa", 3},
      {"ab", "x", "abcabc", 0, "xcxc", 2},
      {"ab", "x", "abcabc", 1, "xcabc", 1},
      {"", "x", "abc", 0, "abc", 0},
      {"abc", nullptr, "zabcz", 0, "zz", 1},
      {"x", "y", "abc", 0, "abc", 0},
  };
  for (const auto& c : cases) {
    StrPP target(c.target);
    EXPECT_EQ(ReplaceString(c.from, c.to, &target, c.maximum), c.count) << c.target;
    EXPECT_STREQ(target.Text(), c.result) << c.target;
  }
}

TEST_F(StrPPTest, StreamsWriteTheTextAndReadOneWordOfAtMost255Bytes) {
  // Each read skips whitespace and takes one word of at most 255 bytes, so the 300-byte word comes
  // in two reads, 255 and 45. At the end of input the read fails.
  std::istringstream input("  first\t" + std::string(300, 'w') + " last");
  StrPP word;
  input >> word;
  EXPECT_STREQ(word.Text(), "first");
  input >> word;
  EXPECT_EQ(word.Length(), 255);
  input >> word;
  EXPECT_EQ(word.Length(), 45);
  input >> word;
  EXPECT_STREQ(word.Text(), "last");
  EXPECT_FALSE(input >> word);
  std::ostringstream output;
  output << StrPP("x y");
  EXPECT_EQ(output.str(), "x y");
}

}  // namespace
