// Every field of the host's records is escaped one way, so that a record stays on one line and
// nothing stored reaches the terminal as a control sequence.
#include <gtest/gtest.h>

#include <string>

#include "apps/gatrix-host/record_text.h"

namespace {

TEST(RecordText, EscapesEveryControlCharacterAndEveryLoneSurrogate) {
  const struct {
    std::u16string stored;
    std::string shown;
  } cases[] = {
      {u"plain name", "plain name"},
      {u"a\tb\nc\rd\\e", "a\\tb\\nc\\rd\\\\e"},
      {std::u16string(u"nul\0!", 5), "nul\\u0000!"},
      {u"\x1b[31mred\x07", "\\u001B[31mred\\u0007"},
      {u"\x01\x08\x0b\x0c\x1f", "\\u0001\\u0008\\u000B\\u000C\\u001F"},
      {u"del\x7f", "del\\u007F"},
      {u" ~", " ~"},                                   // the printable edges stay
      {u"\u00e9\u20ac", "\xC3\xA9\xE2\x82\xAC"},       // text beyond ASCII as UTF-8
      {u"\U0001F511", "\xF0\x9F\x94\x91"},             // a surrogate pair is one character
      {u"lone \xD800 high", "lone \\uD800 high"},
      {u"lone \xDC01 low", "lone \\uDC01 low"},
      {u"\xDC00\xD800", "\\uDC00\\uD800"},             // the pair's halves the wrong way round
      {u"end \xD83D", "end \\uD83D"},
      {u"\\u0041", "\\\\u0041"},                       // a written escape stays readable as text
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeField(std::u16string_view(c.stored)), c.shown) << c.shown;
  }
}

TEST(RecordText, Utf8FieldsEscapeTheSameAndShowDamageAsReplacement) {
  EXPECT_EQ(EscapeField(std::string_view("tab\there\x7f")), "tab\\there\\u007F");
  EXPECT_EQ(EscapeField(std::string_view("bad \xFF byte")), "bad \xEF\xBF\xBD byte");
  EXPECT_EQ(RecordLine({"2026-03-07", "a\tb", "", "line\nbreak"}),
            "2026-03-07\ta\\tb\t\tline\\nbreak\n");
}

}  // namespace
