/*
 * Parses a printf-style format for one double into a DoubleFormat and writes doubles through it.
 * ParseDoubleFormat walks the text once, collecting literal text into `before` until the
 * conversion is seen and into `after` from then on. FormatDouble builds the sign, the digits and
 * the padding from those fields. The library default is a StrPP kept by DefaultDoubleFormat, and
 * SetDefaultDoubleFormat lets only a text that parses replace it.
 */
#include "util/double_format.h"

#include <charconv>
#include <cmath>

#include "util/multibyte.h"
#include "util/str_pp.h"

namespace {

constexpr int kMaxWidthOrPrecision = 64;

// Reads decimal digits at format[*i] into *value; false when the value passes the limit.
bool ReadSmallNumber(std::string_view format, size_t* i, int* value) {
  *value = 0;
  // With no digits *value stays 0, so "%.f" has precision 0. The limit is checked after each
  // digit, so the value never passes 640 and cannot overflow; "%65f" fails at its second digit.
  while (*i < format.size() && format[*i] >= '0' && format[*i] <= '9') {
    *value = *value * 10 + (format[*i] - '0');
    if (*value > kMaxWidthOrPrecision) return false;
    ++*i;
  }
  return true;
}

}  // namespace

std::optional<DoubleFormat> ParseDoubleFormat(std::string_view format) {
  DoubleFormat parsed;
  bool have_conversion = false;
  size_t i = 0;
  while (i < format.size()) {
    std::string& literal = have_conversion ? parsed.after : parsed.before;
    if (format[i] != '%') {
      literal += format[i++];
      continue;
    }
    ++i;
    if (i < format.size() && format[i] == '%') {
      literal += '%';
      ++i;
      continue;
    }
    if (have_conversion) return std::nullopt;
    // Flags may come in any order and may repeat. In "%0.4f" the '0' is taken here as zero
    // padding, which leaves width 0 and precision 4.
    for (; i < format.size(); ++i) {
      const char flag = format[i];
      if (flag == '-') {
        parsed.left_align = true;
      } else if (flag == '+') {
        parsed.plus_sign = true;
      } else if (flag == ' ') {
        parsed.space_sign = true;
      } else if (flag == '0') {
        parsed.zero_pad = true;
      } else {
        break;
      }
    }
    if (!ReadSmallNumber(format, &i, &parsed.width)) return std::nullopt;
    if (i < format.size() && format[i] == '.') {
      ++i;
      if (!ReadSmallNumber(format, &i, &parsed.precision)) return std::nullopt;
    }
    if (i < format.size() && format[i] == 'l') ++i;
    if (i == format.size()) return std::nullopt;
    const char conversion = format[i++];
    if (conversion != 'f' && conversion != 'e' && conversion != 'E' && conversion != 'g' &&
        conversion != 'G') {
      return std::nullopt;
    }
    parsed.conversion = conversion;
    have_conversion = true;
  }
  if (!have_conversion) return std::nullopt;
  return parsed;
}

std::string FormatDouble(double value, const DoubleFormat& format) {
  // 309 integer digits, a point, 64 decimals and an exponent fit with room to spare.
  char digits[512];
  // Digits are written for the magnitude and the sign is added apart, so padding can go between
  // them; std::signbit also gives -0.0 its "-".
  const double magnitude = std::fabs(value);
  std::chars_format style = std::chars_format::fixed;
  const char lower = LowerAscii(format.conversion);
  if (lower == 'e') style = std::chars_format::scientific;
  if (lower == 'g') style = std::chars_format::general;
  const auto result =
      std::to_chars(digits, digits + sizeof digits, magnitude, style, format.precision);
  std::string body(digits, result.ptr);
  if (format.conversion == 'E' || format.conversion == 'G') {
    for (char& c : body) c = UpperAscii(c);
  }
  std::string sign;
  if (std::signbit(value)) {
    sign = "-";
  } else if (format.plus_sign) {
    sign = "+";
  } else if (format.space_sign) {
    sign = " ";
  }
  std::string field;
  const size_t used = sign.size() + body.size();
  // Example: -3.14159 with "%08.2f" gives body "3.14" and sign "-", so used is 5 and three zeros
  // pad it to "-0003.14".
  const size_t padding = static_cast<size_t>(format.width) > used ? format.width - used : 0;
  if (format.left_align) {
    field = sign + body + std::string(padding, ' ');
  } else if (format.zero_pad && std::isfinite(value)) {
    field = sign + std::string(padding, '0') + body;
  } else {
    field = std::string(padding, ' ') + sign + body;
  }
  return format.before + field + format.after;
}

StrPP& DefaultDoubleFormat() {
  static StrPP format("%0.4f");
  return format;
}

bool SetDefaultDoubleFormat(const char* format) {
  if (format == nullptr || !ParseDoubleFormat(format)) return false;
  DefaultDoubleFormat() = format;
  return true;
}
