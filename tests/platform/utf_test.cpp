/*
 * Checks the two UTF-8/UTF-16 conversion pairs and the BSTR helpers against tables of cases. Each
 * row gives an input, the output of the lenient conversion, which puts U+FFFD in place of anything
 * it rejects, and whether the strict conversion accepts the input. The strict result is compared
 * only when it is present, so rows for invalid input check only that the strict form refuses them.
 * The BSTR test covers a round trip, a null BSTR, an empty text and a stored byte length that is
 * odd.
 */
#include "platform/automation/utf.h"

#include <gtest/gtest.h>

namespace {

// Each case gives the total conversion; `valid` says whether the strict form accepts it, and
// then it must give the same text.
struct Utf8Case {
  const char* name;
  std::string input;
  // Replacement counts follow the bytes: the overlong C0 80 gives one U+FFFD per byte, while the
  // truncated E2 82 gives a single one for the whole sequence.
  std::u16string total;
  bool valid;
};

TEST(Utf, Utf8ToUtf16BothForms) {
  const Utf8Case cases[] = {
      {"empty", "", u"", true},
      {"ascii with zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
      {"two bytes", "\xC3\xA9", u"\u00E9", true},
      {"three bytes", "\xE2\x82\xAC", u"\u20AC", true},
      {"U+FFFF passes", "\xEF\xBF\xBF", u"\uFFFF", true},
      {"U+FFFE passes", "\xEF\xBF\xBE", u"\uFFFE", true},
      {"four bytes to a pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00", true},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", true},
      {"lone continuation", "a\x80z", u"a\uFFFDz", false},
      {"overlong C0 80", "\xC0\x80", u"\uFFFD\uFFFD", false},
      {"overlong C1 BF", "\xC1\xBF", u"\uFFFD\uFFFD", false},
      {"overlong E0 80 80", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD", false},
      {"overlong F0 8F BF BF", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
      {"encoded surrogate ED A0 80", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
      {"encoded pair", "\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
      {"F5 lead", "\xF5\x80", u"\uFFFD\uFFFD", false},
      {"five-byte form", "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", false},
      {"FF byte", "\xFF", u"\uFFFD", false},
      {"truncated at end", "a\xE2\x82", u"a\uFFFD", false},
      {"truncated four bytes", "\xF0\x9F\x98", u"\uFFFD", false},
      {"truncated before ascii", "\xE2\x82z", u"\uFFFDz", false},
      {"lead after lead", "\xC3\xC3\xA9", u"\uFFFD\u00E9", false},
  };
  for (const Utf8Case& c : cases) {
    // Names the failing row in the output, since every row runs inside one test.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16(c.input), c.total);
    // An invalid input must give an empty optional rather than a partial text.
    const std::optional<std::u16string> strict = Utf8ToUtf16Strict(c.input);
    EXPECT_EQ(strict.has_value(), c.valid);
    if (strict) {
      EXPECT_EQ(*strict, c.total);
    }
  }
}

struct Utf16Case {
  const char* name;
  std::u16string input;
  std::string total;
  bool valid;
};

// In this direction each lone or misordered surrogate unit becomes EF BF BD. For "high high low",
// the first D800 is replaced and the valid pair that follows is still encoded.
TEST(Utf, Utf16ToUtf8BothForms) {
  const Utf16Case cases[] = {
      {"empty", u"", "", true},
      {"zero unit", std::u16string(u"\0", 1), std::string("\0", 1), true},
      {"boundaries", u"\u007F\u0080\u07FF\u0800", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80", true},
      {"U+FFFF and U+FFFE", u"\uFFFF\uFFFE", "\xEF\xBF\xBF\xEF\xBF\xBE", true},
      {"pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80", true},
      {"highest pair", u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF", true},
      {"lone high at end", u"a\xD800", "a\xEF\xBF\xBD", false},
      {"lone high before text", u"\xD800z", "\xEF\xBF\xBDz", false},
      {"high high low", u"\xD800\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80", false},
      {"lone low", u"\xDC00", "\xEF\xBF\xBD", false},
      {"reversed pair", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD", false},
  };
  for (const Utf16Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16ToUtf8(c.input), c.total);
    const std::optional<std::string> strict = Utf16ToUtf8Strict(c.input);
    EXPECT_EQ(strict.has_value(), c.valid);
    if (strict) {
      EXPECT_EQ(*strict, c.total);
    }
  }
}

TEST(Utf, BstrConversions) {
  // The input "\xC3\xA9t\xC3\xA9" is three UTF-16 units, checked through View().
  Bstr text = BstrFromUtf8("\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(text.View(), u"\u00E9t\u00E9");
  EXPECT_EQ(Utf8FromBstr(text.Get()), "\xC3\xA9t\xC3\xA9");
  // A null BSTR reads as empty text.
  EXPECT_EQ(Utf8FromBstr(nullptr), "");
  // Empty UTF-8 still gives an allocated BSTR, not a null one.
  EXPECT_FALSE(BstrFromUtf8("").IsNull());
  // A stored text may end in half a unit; only whole units are text.
  Bstr odd = Bstr::Attach(SysAllocStringByteLen("a\0b", 3));
  // Three bytes are one and a half units: 'a' and the zero byte form the one whole unit, read as
  // u'a', and the trailing 'b' byte is dropped.
  EXPECT_EQ(Utf8FromBstr(odd.Get()), "a");
}

}  // namespace
