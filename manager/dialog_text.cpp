/*
 * Trims blanks from typed text and counts the lines of a prompt.
 */
#include "manager/dialog_text.h"

#include <algorithm>

namespace {
constexpr std::string_view kBlanks = " \t\r\n";
}  // namespace

std::string TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kBlanks);
  // For "  ab \n", first is 2 and last is 3, so substr(2, 2) gives "ab".
  return std::string(text.substr(first, last - first + 1));
}

int CountTextLines(std::string_view text) {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}
