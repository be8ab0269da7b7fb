// Formats of doubles as the string classes write them: a format holds exactly one conversion
// %f, %e, %E, %g or %G (flags "-+ 0", an optional "l", width and precision at most 64) among
// literal text and "%%". Anything else (%n, %s, a second conversion, '*', "#") is refused, so
// a format that comes from data can never read or write what it should not. Numbers are
// written by std::to_chars, as printf writes them in the C locale, at any length.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct DoubleFormat {
  std::string before;  // literal text, "%%" already made "%"
  std::string after;
  bool left_align = false;
  bool plus_sign = false;
  bool space_sign = false;
  bool zero_pad = false;
  int width = 0;
  int precision = 6;
  char conversion = 'f';
};

std::optional<DoubleFormat> ParseDoubleFormat(std::string_view format);

std::string FormatDouble(double value, const DoubleFormat& format);

// The library's default format: "%0.4f" until changed.
class StrPP;
StrPP& DefaultDoubleFormat();

// Makes `format` the default when it is a valid double format; answers whether it did.
bool SetDefaultDoubleFormat(const char* format);
