/*
 * Converts GUIDs between the struct, the 38-character braced text form and the 16-byte stored
 * form, and supplies the COM-named wrappers and the std::hash over them. One template parser
 * serves narrow and UTF-16 text. Formatting builds the narrow string and widens it, so both forms
 * agree character for character. The byte form stores Data1, Data2 and Data3 least significant
 * byte first and Data4 as is, and hashing goes through it.
 */
#include "platform/com/guid.h"

#include <cstring>

#include "platform/com/hresult.h"

namespace {

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads `digits` hex digits at `pos`; false on any other character.
template <typename CharT>
bool ReadHex(std::basic_string_view<CharT> text, size_t pos, int digits, uint64_t* out) {
  uint64_t value = 0;
  for (int i = 0; i < digits; ++i) {
    // Widening to char16_t lets one digit test serve both character types; a negative char widens
    // to a value outside every digit range and is rejected.
    int v = HexValue(static_cast<char16_t>(text[pos + i]));
    if (v < 0) return false;
    // Digits accumulate most significant first: "1a" gives 1*16+10 = 26.
    value = (value << 4) | static_cast<uint64_t>(v);
  }
  *out = value;
  return true;
}

template <typename CharT>
std::optional<GUID> Parse(std::basic_string_view<CharT> text) {
  if (text.size() != kGuidTextLength) return std::nullopt;
  // Only the size is checked before this, and it guarantees every fixed position below is in
  // range.
  if (text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' || text[19] != '-' ||
      text[24] != '-') {
    return std::nullopt;
  }
  GUID g{};
  uint64_t v = 0;
  if (!ReadHex(text, 1, 8, &v)) return std::nullopt;
  g.Data1 = static_cast<uint32_t>(v);
  if (!ReadHex(text, 10, 4, &v)) return std::nullopt;
  g.Data2 = static_cast<uint16_t>(v);
  if (!ReadHex(text, 15, 4, &v)) return std::nullopt;
  g.Data3 = static_cast<uint16_t>(v);
  // Where each Data4 byte's two digits start: the pairs at 20 and 22 sit before the dash at 24,
  // the other six follow it.
  static constexpr size_t kBytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(text, kBytePos[i], 2, &v)) return std::nullopt;
    g.Data4[i] = static_cast<uint8_t>(v);
  }
  return g;
}

HRESULT ParseInto(LPCOLESTR text, GUID* out) {
  if (out == nullptr) return E_POINTER;
  // A null string counts as a malformed class string, while a null output is a pointer error.
  if (text == nullptr) return CO_E_CLASSSTRING;
  std::optional<GUID> g = ParseGuid(std::u16string_view(text));
  if (!g) return CO_E_CLASSSTRING;
  *out = *g;
  return S_OK;
}

}  // namespace

std::optional<GUID> ParseGuid(std::string_view text) { return Parse(text); }
std::optional<GUID> ParseGuid(std::u16string_view text) { return Parse(text); }

std::string FormatGuid(REFGUID g) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string s;
  s.reserve(kGuidTextLength);
  auto put = [&](uint64_t value, int digits) {
    // Emits `digits` nibbles from the most significant down: Data2 0x1A in 4 digits gives "001A".
    for (int i = digits - 1; i >= 0; --i) s.push_back(kHex[(value >> (4 * i)) & 0xF]);
  };
  s.push_back('{');
  put(g.Data1, 8);
  s.push_back('-');
  put(g.Data2, 4);
  s.push_back('-');
  put(g.Data3, 4);
  s.push_back('-');
  put(g.Data4[0], 2);
  put(g.Data4[1], 2);
  s.push_back('-');
  for (int i = 2; i < 8; ++i) put(g.Data4[i], 2);
  s.push_back('}');
  return s;
}

std::u16string FormatGuidWide(REFGUID guid) {
  std::string narrow = FormatGuid(guid);
  // Each ASCII character widens to the same char16_t value.
  return std::u16string(narrow.begin(), narrow.end());
}

void GuidToBytes(REFGUID g, uint8_t out[kGuidByteLength]) {
  // Least significant byte first: Data1 0x11223344 is stored as 44 33 22 11.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(g.Data1 >> (8 * i));
  out[4] = static_cast<uint8_t>(g.Data2);
  out[5] = static_cast<uint8_t>(g.Data2 >> 8);
  out[6] = static_cast<uint8_t>(g.Data3);
  out[7] = static_cast<uint8_t>(g.Data3 >> 8);
  std::memcpy(out + 8, g.Data4, 8);
}

GUID GuidFromBytes(const uint8_t in[kGuidByteLength]) {
  GUID g{};
  g.Data1 = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
            static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
  g.Data2 = static_cast<uint16_t>(in[4] | in[5] << 8);
  g.Data3 = static_cast<uint16_t>(in[6] | in[7] << 8);
  std::memcpy(g.Data4, in + 8, 8);
  return g;
}

HRESULT CLSIDFromString(LPCOLESTR text, CLSID* clsid) { return ParseInto(text, clsid); }
HRESULT IIDFromString(LPCOLESTR text, IID* iid) { return ParseInto(text, iid); }

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int capacity) {
  // Needs 39 characters, the 38 of the text plus a terminator; anything less writes nothing and
  // answers 0.
  if (buffer == nullptr || capacity < static_cast<int>(kGuidTextLength + 1)) return 0;
  std::u16string text = FormatGuidWide(guid);
  std::memcpy(buffer, text.data(), text.size() * sizeof(char16_t));
  buffer[text.size()] = u'\0';
  return static_cast<int>(text.size() + 1);
}

size_t std::hash<GUID>::operator()(const GUID& g) const noexcept {
  uint8_t bytes[kGuidByteLength];
  GuidToBytes(g, bytes);
  uint64_t a = 0, b = 0;
  std::memcpy(&a, bytes, 8);
  std::memcpy(&b, bytes + 8, 8);
  // Mixes the two 8-byte halves of the stored form into one value, so GUIDs equal under operator==
  // always hash equally.
  return static_cast<size_t>(a ^ (b * 0x9E3779B97F4A7C15ull));
}
