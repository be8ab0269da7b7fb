/*
 * These helpers turn a BSTR into the views the checks compare: its units by length, ASCII letters
 * folded to lower case, and the built-in administrator test. Passwords are compared with no early
 * exit.
 */
#include "manager/user_name_view.h"

#include <algorithm>
#include <cstdint>

#include "platform/text/ascii_case.h"

// SysStringLen gives 0 for a null BSTR, so a null becomes an empty view over a literal and never a
// null pointer.
std::u16string_view UnitsOf(BSTR text) { return {text ? text : u"", SysStringLen(text)}; }

bool HasZeroUnit(std::u16string_view name) { return name.find(u'\0') != name.npos; }

std::u16string FoldedUserName(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& unit : folded) unit = FoldAsciiLower(unit);
  return folded;
}

bool IsSpecialAdministrator(std::u16string_view name) {
  return EqualsIgnoringAsciiCase(name, u"_Administrator");
}

bool PasswordsEqual(std::u16string_view a, std::u16string_view b) {
  const size_t length = std::max(a.size(), b.size());
  // A length difference is recorded first because the loop pads the shorter side with zeros. For
  // example, "ab" and "ab\0" differ only here.
  uint32_t difference = a.size() == b.size() ? 0 : 1;
  for (size_t i = 0; i < length; ++i) {
    const uint32_t unit_a = i < a.size() ? a[i] : 0;
    const uint32_t unit_b = i < b.size() ? b[i] : 0;
    difference |= unit_a ^ unit_b;
  }
  return difference == 0;
}
