#include "platform/automation/utf.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Decodes one well-formed UTF-8 sequence at `pos` (RFC 3629: no overlong forms, no surrogates,
// nothing above U+10FFFF). The allowed range of the second byte depends on the lead byte, which
// is what rules those forms out. On failure `length` is the maximal subpart of a well-formed
// sequence (at least one byte), so each fault becomes one U+FFFD as Unicode recommends: C0 80
// and ED A0 80 are two and three faults, a truncated E2 82 is one.
bool DecodeUtf8(std::string_view s, size_t pos, char32_t* out, size_t* length) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(pos);
  *length = 1;
  if (lead < 0x80) {
    *out = lead;
    return true;
  }
  size_t need;
  char32_t c;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2, c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // below is overlong
    if (lead == 0xED) high = 0x9F;  // above is a surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3, c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // below is overlong
    if (lead == 0xF4) high = 0x8F;  // above is past U+10FFFF
  } else {
    return false;  // a continuation byte, C0, C1 or F5..FF never starts a sequence
  }
  for (size_t i = 1; i <= need; ++i) {
    if (pos + i >= s.size()) return false;
    const unsigned char b = byte(pos + i);
    if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF)) return false;
    c = (c << 6) | (b & 0x3F);
    *length = i + 1;
  }
  *out = c;
  return true;
}

void AppendUtf16(std::u16string* out, char32_t c) {
  if (c < 0x10000) {
    out->push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out->push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out->push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

void AppendUtf8(std::string* out, char32_t c) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Reads one code point at `pos`; a lone surrogate fails and is skipped as one unit.
bool DecodeUtf16(std::u16string_view s, size_t pos, char32_t* out, size_t* length) {
  char32_t u = s[pos];
  *length = 1;
  if (!IsSurrogate(u)) {
    *out = u;
    return true;
  }
  if (u >= 0xDC00 || pos + 1 >= s.size()) return false;
  char32_t low = s[pos + 1];
  if (low < 0xDC00 || low > 0xDFFF) return false;
  *out = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
  *length = 2;
  return true;
}

template <typename Out, typename In, typename Decode, typename Append>
std::optional<Out> Convert(In text, bool strict, Decode decode, Append append) {
  Out out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    char32_t c = 0;
    size_t length = 0;
    if (!decode(text, pos, &c, &length)) {
      if (strict) return std::nullopt;
      c = kReplacement;
    }
    append(&out, c);
    pos += length;
  }
  return out;
}

}  // namespace

std::optional<std::u16string> Utf8ToUtf16Strict(std::string_view text) {
  return Convert<std::u16string>(text, true, DecodeUtf8, AppendUtf16);
}

std::u16string Utf8ToUtf16(std::string_view text) {
  return *Convert<std::u16string>(text, false, DecodeUtf8, AppendUtf16);
}

std::optional<std::string> Utf16ToUtf8Strict(std::u16string_view text) {
  return Convert<std::string>(text, true, DecodeUtf16, AppendUtf8);
}

std::string Utf16ToUtf8(std::u16string_view text) {
  return *Convert<std::string>(text, false, DecodeUtf16, AppendUtf8);
}

Bstr BstrFromUtf8(std::string_view text) { return Bstr(Utf8ToUtf16(text)); }

std::string Utf8FromBstr(BSTR text) {
  return Utf16ToUtf8(std::u16string_view(text ? text : u"", SysStringLen(text)));
}
