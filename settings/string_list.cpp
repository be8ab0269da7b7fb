/*
 * Orders names byte by byte with ASCII letters folded to lower case. That one comparison drives
 * the stable sort, the duplicate removal and the single adjacent swap.
 */
#include "settings/string_list.h"

#include <algorithm>
#include <utility>

#include "platform/text/ascii_case.h"

int StringList::CompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // The casts make bytes of 0x80 and up order after ASCII rather than as negative chars. "_"
    // (0x5F) orders before "A", folded to 0x61.
    const auto x = static_cast<unsigned char>(FoldAsciiLower(a[i]));
    const auto y = static_cast<unsigned char>(FoldAsciiLower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  // On equal prefixes the shorter name comes first: "ab" before "abc".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void StringList::SortNoCase(bool remove_duplicates) {
  // Equal to repeated passes of SwapIfGreaterNoCase until none swaps, without their n² cost.
  std::stable_sort(names_.begin(), names_.end(), [](const std::string& a, const std::string& b) {
    return CompareNoCase(a, b) < 0;
  });
  if (!remove_duplicates) return;
  // The sort has put names that compare equal side by side, so unique keeps the first of each run.
  // After the stable sort, that is the one given first.
  const auto last = std::unique(names_.begin(), names_.end(),
                                [](const std::string& kept, const std::string& next) {
                                  return CompareNoCase(kept, next) == 0;
                                });
  names_.erase(last, names_.end());
}

bool StringList::SwapIfGreaterNoCase(int index) {
  // A negative index, or the last one, returns false and leaves the list untouched.
  if (index < 0 || static_cast<size_t>(index) + 1 >= names_.size()) return false;
  std::string& first = names_[static_cast<size_t>(index)];
  std::string& second = names_[static_cast<size_t>(index) + 1];
  if (CompareNoCase(first, second) <= 0) return false;
  std::swap(first, second);
  return true;
}
