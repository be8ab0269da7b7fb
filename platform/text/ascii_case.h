// The one rule by which names compare without regard to case: ASCII letters fold to lower case,
// every other unit or byte stays as it is (so "_" orders before letters).
#pragma once

#include <string>
#include <string_view>

template <typename CharT>
constexpr CharT FoldAsciiLower(CharT c) {
  return c >= CharT('A') && c <= CharT('Z') ? static_cast<CharT>(c - CharT('A') + CharT('a')) : c;
}

namespace ascii_case_detail {

template <typename CharT>
bool Equal(std::basic_string_view<CharT> a, std::basic_string_view<CharT> b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAsciiLower(a[i]) != FoldAsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace ascii_case_detail

inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return ascii_case_detail::Equal(a, b);
}
inline bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  return ascii_case_detail::Equal(a, b);
}

inline std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = FoldAsciiLower(c);
  return lower;
}
inline std::u16string LowerAscii(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) c = FoldAsciiLower(c);
  return lower;
}
