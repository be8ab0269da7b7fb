// The manager's count of consecutive wrong passwords per user name: it lives as long as the
// manager object (a shut-down keeps it) and is never written anywhere. Names count under their
// folded form (manager/user_name_view.h), so every spelling of a name shares one count.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

class FailedPasswordCounter {
 public:
  // Adds one wrong password for `name` and answers the count, this one included.
  int AddFailure(std::u16string_view name);
  // A right password: the count starts again.
  void Clear(std::u16string_view name);
  int CountOf(std::u16string_view name) const;

 private:
  std::unordered_map<std::u16string, int> counts_;
};
