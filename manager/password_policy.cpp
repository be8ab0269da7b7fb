/*
 * Checks a candidate password held as UTF-8. The constructor converts it once and marks it
 * unreadable when strict conversion fails or the candidate holds a zero unit. Each rule tests
 * candidate_ and can warn under the password caption.
 */
#include "manager/password_policy.h"

#include <optional>

#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"

namespace {

bool InPasswordSet(char c) { return c >= '!' && c <= '~' && c != ':'; }

void Warn(HWND owner, const std::string& text) {
  MessageBox(owner, text, LoadResourceString(IDS_PASSWORD_CAPTION), MB_OK | MB_ICONWARNING);
}

}  // namespace

PasswordPolicy::PasswordPolicy(std::u16string_view candidate) {
  std::optional<std::string> text = Utf16ToUtf8Strict(candidate);
  unreadable_ = !text || candidate.find(u'\0') != std::u16string_view::npos;
  // When strict conversion fails, a lenient conversion is still kept so that the length rule has
  // something to measure.
  candidate_ = text ? std::move(*text) : Utf16ToUtf8(candidate);
}

bool PasswordPolicy::ExceedsMaxLength(bool show, HWND owner) const {
  if (candidate_.size() <= kMaxLength) return false;
  if (show) Warn(owner, LoadResourceString(IDS_PASSWORD_TOO_LONG));
  return true;
}

bool PasswordPolicy::HasInvalidCharacters(bool show, HWND owner) const {
  bool invalid = unreadable_;
  for (char c : candidate_) invalid = invalid || !InPasswordSet(c);
  if (!invalid) return false;
  if (show) Warn(owner, LoadResourceString(IDS_PASSWORD_CHARACTERS));
  return true;
}

bool PasswordPolicy::IsTooShort(int minimum, bool show, HWND owner) const {
  // A minimum of zero or less turns the rule off. With a minimum of 8, a 7-byte candidate is too
  // short and an 8-byte one passes.
  if (minimum <= 0 || candidate_.size() >= static_cast<size_t>(minimum)) return false;
  if (show) {
    Warn(owner, FormatResourceText(LoadResourceString(IDS_PASSWORD_TOO_SHORT), {minimum}));
  }
  return true;
}
