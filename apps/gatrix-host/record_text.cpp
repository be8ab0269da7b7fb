/*
 * Escapes text into the host's output fields and joins fields into tab-separated records.
 * EscapeField walks the UTF-16 units: ASCII is copied, other characters become UTF-8, and control
 * characters and unpaired surrogates are escaped. The UTF-8 overload converts to UTF-16 first, and
 * RecordLine and QuotedField build on it.
 */
#include "apps/gatrix-host/record_text.h"

#include <cstdio>

#include "platform/automation/utf.h"

namespace {

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

void AppendUnitEscape(std::string* out, unsigned unit) {
  char text[8];
  std::snprintf(text, sizeof text, "\\u%04X", unit);
  out->append(text);
}

}  // namespace

std::string EscapeField(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    // A valid pair is converted as one unit, so the character becomes a single four-byte UTF-8
    // sequence.
    if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      out += Utf16ToUtf8(text.substr(i, 2));
      ++i;
      continue;
    }
    if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
      AppendUnitEscape(&out, u);
      continue;
    }
    switch (u) {
      case u'\t': out += "\\t"; continue;
      case u'\n': out += "\\n"; continue;
      case u'\r': out += "\\r"; continue;
      case u'\\': out += "\\\\"; continue;
      default: break;
    }
    if (u < 0x20 || u == 0x7F) {
      AppendUnitEscape(&out, u);
    } else if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else {
      out += Utf16ToUtf8(text.substr(i, 1));
    }
  }
  return out;
}

std::string EscapeField(std::string_view text) { return EscapeField(Utf8ToUtf16(text)); }

std::string RecordLine(const std::vector<std::string_view>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line.push_back('\t');
    line += EscapeField(fields[i]);
  }
  line.push_back('\n');
  return line;
}

std::string QuotedField(std::string_view text) { return "\"" + EscapeField(text) + "\""; }
