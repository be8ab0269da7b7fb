// The sort order of the context menus that list users or groups to add: names compared
// byte-wise (case matters), in the qsort convention.
#pragma once

#include <string>

// The records those menus list begin with their name.
struct NamedRecord {
  std::string name;
};
// One entry of such a list: its first member leads to the record.
struct NamedRecordEntry {
  const NamedRecord* record;
};

// -1, 0 or 1 for two NamedRecordEntry pointers.
int CompareNames(const void* a, const void* b);
