/*
 * Counts wrong passwords per folded user name.
 */
#include "manager/failed_password_counter.h"

#include <limits>

#include "manager/user_name_view.h"

int FailedPasswordCounter::AddFailure(std::u16string_view name) {
  int& count = counts_[FoldedUserName(name)];
  // Stops at INT_MAX instead of overflowing.
  if (count < std::numeric_limits<int>::max()) ++count;
  return count;
}

void FailedPasswordCounter::Clear(std::u16string_view name) { counts_.erase(FoldedUserName(name)); }

int FailedPasswordCounter::CountOf(std::u16string_view name) const {
  // find, not operator[], so asking about an unknown name adds no entry and answers 0.
  auto found = counts_.find(FoldedUserName(name));
  return found == counts_.end() ? 0 : found->second;
}
