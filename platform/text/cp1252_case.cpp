/*
 * Maps UTF-16 units to code page 1252 bytes and builds case-folding keys from them. ByteOf is the
 * single mapping: units below 80 and from A0 to FF are their own byte, and other units are looked
 * up in the table for 80-9F. KeyOf turns a unit into its folded byte, or into a value above FFFF
 * when the code page lacks it. EqualsIgnoringCp1252Case and Cp1252CaseKey both build on KeyOf, so
 * they always agree.
 */
#include "platform/text/cp1252_case.h"

#include <optional>

namespace {

// The units of bytes 80-9F; 0 where the code page leaves the byte undefined.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

std::optional<uint8_t> ByteOf(char16_t unit) {
  // Units 80-9F are not in this range and none of them is in the table, so they get no byte, e.g.
  // U+0081.
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<uint8_t>(unit);
  for (int i = 0; i < 32; ++i) {
    // The byte is 80 plus the slot: U+20AC sits in slot 0 and gives byte 80, and U+0178 sits in
    // slot 31 and gives 9F.
    if (kHighControls[i] != 0 && kHighControls[i] == unit) return static_cast<uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

uint32_t KeyOf(char16_t unit) {
  const std::optional<uint8_t> byte = ByteOf(unit);
  // U+0160 gives byte 8A, which folds to 9A. U+0416 has no byte and keys as 0x10416, which is
  // above every byte key (at most FF), so the two kinds never collide.
  return byte ? FoldCp1252Lower(*byte) : 0x10000u + unit;
}

}  // namespace

bool ToCp1252(std::u16string_view text, std::string* bytes) {
  bytes->clear();
  bool all = true;
  for (char16_t unit : text) {
    const std::optional<uint8_t> byte = ByteOf(unit);
    if (!byte) all = false;
    // The output always has one byte per unit; a lacking unit becomes '?' and only the false
    // return tells it apart from a real '?'.
    bytes->push_back(static_cast<char>(byte.value_or('?')));
  }
  return all;
}

uint8_t FoldCp1252Lower(uint8_t byte) {
  // Adding 20 maps each capital to its small letter: 41 'A' becomes 61, C0 becomes E0; D7 lies
  // outside both ranges and stays.
  if ((byte >= 0x41 && byte <= 0x5A) || (byte >= 0xC0 && byte <= 0xD6) ||
      (byte >= 0xD8 && byte <= 0xDE)) {
    return static_cast<uint8_t>(byte + 0x20);
  }
  switch (byte) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    // The small letter of 9F is FF, which does not follow the plus-20 pattern.
    case 0x9F: return 0xFF;
    default: return byte;
  }
}

bool EqualsIgnoringCp1252Case(std::u16string_view a, std::u16string_view b) {
  // Keys are one per unit, so texts of different lengths can never match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (KeyOf(a[i]) != KeyOf(b[i])) return false;
  }
  return true;
}

std::u32string Cp1252CaseKey(std::u16string_view text) {
  std::u32string key(text.size(), U'\0');
  for (size_t i = 0; i < text.size(); ++i) key[i] = KeyOf(text[i]);
  return key;
}
