/*
 * A qsort comparator that reaches each entry's record through its pointer. It orders by
 * std::string::compare, with the result clamped to -1, 0 or 1.
 */
#include "module/compare_names.h"

int CompareNames(const void* a, const void* b) {
  const auto* left = static_cast<const NamedRecordEntry*>(a);
  const auto* right = static_cast<const NamedRecordEntry*>(b);
  const int order = left->record->name.compare(right->record->name);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
