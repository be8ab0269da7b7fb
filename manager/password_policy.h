// The three rules every new password of the own user list must pass: at most 127 characters,
// only characters of the password set (printable ASCII without the blank and the colon), and at
// least the configured minimum. Each rule can tell the user in a warning box; callers apply them
// in their own order and stop at the first that fails.
#pragma once

#include <string>
#include <string_view>

#include "hostapi/handles.h"

class PasswordPolicy {
 public:
  static constexpr size_t kMaxLength = 127;

  // Lengths count the bytes of the UTF-8 form, which for every allowed character is one. A
  // candidate that is not valid UTF-16, or holds a zero unit, fails the character rule.
  explicit PasswordPolicy(std::u16string_view candidate);

  bool ExceedsMaxLength(bool show, HWND owner) const;
  bool HasInvalidCharacters(bool show, HWND owner) const;
  bool IsTooShort(int minimum, bool show, HWND owner) const;

 private:
  std::string candidate_;
  bool unreadable_ = false;
};
