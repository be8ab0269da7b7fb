// Multibyte text as the string classes see it: UTF-8, where a byte of 0x80 or above leads a
// character, a well-formed sequence is one character and an ill-formed byte one on its own.
// Letters fold by ASCII only, white space is ASCII white space, and numbers are read the way
// strtol/strtod read them in the C locale, whatever locale the process has set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Number of bytes of the character that starts at text[0] (1 for an ill-formed byte); 0 at the
// end of the text.
size_t CharacterLength(std::string_view text);

constexpr bool IsLeadByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Tab, line feed, vertical tab, form feed, carriage return and blank.
constexpr bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
constexpr char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// White space and one sign first, then decimal digits; 0 without digits. Values beyond 32 bits
// saturate.
int32_t ReadInt32(const char* text);
// strtod in the C locale; 0 without a number.
double ReadDouble(const char* text);
