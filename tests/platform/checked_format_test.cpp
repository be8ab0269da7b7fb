/*
 * Checks FormatResourceText, which fills printf-style and positional directives from a typed
 * argument list and copies any directive it cannot satisfy exactly as written. The cases cover
 * type mismatches, missing arguments, conversions it does not support and widths that are too
 * large, then number and string formatting, then UTF-16 formats and arguments.
 */
#include "platform/text/checked_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Case {
  const char* format;
  std::vector<FormatArg> args;
  std::string expected;
};

// Runs the narrow-format overload on the case's arguments.
std::string Formatted(const Case& c) { return FormatResourceText(c.format, c.args); }

// An unusable directive is copied as written but still uses up its argument: in "%d and %s" with
// "x" and "y", %d rejects "x" and %s prints "y". A width of 256 is padded and 257 is copied as
// text.
TEST(CheckedFormat, HostileTextsAreCopiedNotInterpreted) {
  const std::string hello = "hello";
  // Positional numbers may repeat, and a number with no argument is copied. Each use is checked
  // against its own type, so "%1!d! %1!s!" with 7 gives "7 %1!s!". A null string pointer of either
  // width prints as nothing.
  const Case cases[] = {
      {"%s%s%s%n", {"a"}, "a%s%s%n"},
      {"%d", {"text"}, "%d"},
      {"%s", {42}, "%s"},
      {"%x%s", {"text", 255}, "%x%s"},  // each directive keeps its own argument
      {"%d and %s", {"x", "y"}, "%d and y"},
      {"100%", {}, "100%"},
      {"%", {1}, "%"},
      {"%%d %%", {1}, "%d %"},
      {"%d %d", {1}, "1 %d"},
      {"%p %n %f %c %e %hd %lld", {1, 2, 3, 4, 5, 6, 7}, "%p %n %f %c %e %hd %lld"},
      {"%*d|%.3s|%+d|%#x", {5, "abcdef", 1, 2}, "%*d|%.3s|%+d|%#x"},
      {"%05s", {"ab"}, "%05s"},
      {"%99999999999d", {1}, "%99999999999d"},
      {"%257d|%256d", {1, 2}, "%257d|" + std::string(255, ' ') + "2"},
      {"%1!257d!|%1!256d!", {1}, "%1!257d!|" + std::string(255, ' ') + "1"},
      {"%1 %2 %1", {"a", "b"}, "a b a"},
      {"%1 %2 %3", {"a"}, "a %2 %3"},
      {"%1", {}, "%1"},
      {"%0 %-1", {"a"}, "%0 %-1"},
      {"%1!d! %1!s!", {7}, "7 %1!s!"},
      {"%1!", {"a"}, "a!"},
      {"%1!%s!", {"a", "b"}, "a!a!"},
      {"%s", {hello}, "hello"},
      {"%s|%s", {static_cast<const char*>(nullptr), static_cast<const char16_t*>(nullptr)}, "|"},
  };
  for (const Case& c : cases) EXPECT_EQ(Formatted(c), c.expected) << c.format;
}

// Integers format at the width they were passed in: a 32-bit -1 gives 4294967295 under %u, a
// 64-bit -1 gives 18446744073709551615, and 0xffffffffu under %d gives -1. A width pads but never
// cuts, so 12345 in %3d stays whole. '-' pads on the right even with '0'. String width counts
// characters, not UTF-8 bytes. "%12" reads as position twelve.
TEST(CheckedFormat, NumbersWidthsAndFlags) {
  const Case cases[] = {
      {"%d %i %u %x %X", {-5, -6, 4000000000u, 255, 255}, "-5 -6 4000000000 ff FF"},
      {"%ld %lu %lx", {int32_t{-1}, uint32_t{7}, 0x80040216u}, "-1 7 80040216"},
      // Integers keep their own width: 32-bit values read as they would on a 32-bit-int platform.
      {"%u %x", {-1, int32_t{-2147024891}}, "4294967295 80070005"},
      {"%d", {0xffffffffu}, "-1"},
      {"%u %d", {int64_t{-1}, UINT64_MAX}, "18446744073709551615 -1"},
      {"%d", {INT64_MIN}, "-9223372036854775808"},
      {"%d %u", {int16_t{-3}, uint8_t{200}}, "-3 200"},
      {"%08lx %08d", {0x409u, 42}, "00000409 00000042"},
      {"%05d|%5d|%-5d|%-05d", {-42, -42, -42, 42}, "-0042|  -42|-42  |42   "},
      {"%3d|%1d", {12345, 7}, "12345|7"},
      {"%5s|%-5s|%2s", {"ab", "ab", "abcd"}, "   ab|ab   |abcd"},
      {"%4s|", {"\xC3\xA4\xC3\xB6"}, "  \xC3\xA4\xC3\xB6|"},  // width counts characters
      {"%1 %2", {42, -42}, "42 -42"},
      {"%1!08x! %2!-4s!|", {255, "ab"}, "000000ff ab  |"},
      {"%12 %1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, "twelve"}, "twelve 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Formatted(c), c.expected) << c.format;
}

// Under a UTF-16 format, narrow arguments are converted from UTF-8, and UTF-16 arguments are
// copied unit for unit, even a lone surrogate. The emoji is two units but counts as one character,
// so %3s adds two spaces. A UTF-16 argument to a narrow format comes out as UTF-8.
TEST(CheckedFormat, Utf16KeepsUnitsAsTheyAre) {
  const std::u16string lone = {u'a', 0xD800, u'b'};
  EXPECT_EQ(FormatResourceText(u"%s=%d", {"\xC3\xA4", 3}), u"\u00e4=3");
  EXPECT_EQ(FormatResourceText(u"[%1]", {lone}), u"[" + lone + u"]");
  EXPECT_EQ(FormatResourceText(u"%3s|%d", {u"\U0001F600", u"x"}), u"  \U0001F600|%d");
  EXPECT_EQ(FormatResourceText("%s", {u"\u00e4"}), "\xC3\xA4");
  EXPECT_EQ(FormatResourceText(u"%s%", {}), u"%s%");
}

}  // namespace
