// The entry texts of a dialog's list or drop-down, in order, for tests that compare a whole list.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace manager_test {

inline std::vector<std::string> EntriesOf(const Dialog& d, UINT id) {
  std::vector<std::string> entries;
  for (int i = 0; i < d.GetCount(id); ++i) entries.push_back(d.GetItemText(id, i));
  return entries;
}

}  // namespace manager_test
