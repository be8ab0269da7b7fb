/*
 * Implements the BSTR helpers: copies stored into owned slots, a case-blind comparison and the
 * release of counted arrays.
 */
#include "util/bstr_helpers.h"

#include "platform/automation/bstr.h"
#include "platform/com/task_memory.h"
#include "platform/text/ascii_case.h"

void AssignBSTR(BSTR* slot, BSTR source) {
  if (slot == nullptr) return;
  // Copy before freeing: `source` may be the string the slot holds.
  BSTR copy = SysStringLen(source) > 0 ? SysAllocString(source) : nullptr;
  SysFreeString(*slot);
  *slot = copy;
}

void AssignStoredBSTR(BSTR* slot, BSTR source) {
  AssignBSTR(slot, source);
  // SysAllocString copies up to the first zero unit, so a source that starts with a zero unit
  // leaves a copy of length 0 here, which is freed to leave null.
  if (slot != nullptr && SysStringLen(*slot) == 0) {
    SysFreeString(*slot);
    *slot = nullptr;
  }
}

int CompareBSTRNoCase(const OLECHAR* a, const OLECHAR* b) {
  if (a == nullptr) a = u"";
  if (b == nullptr) b = u"";
  for (;; ++a, ++b) {
    const int x = FoldAsciiLower(*a);
    const int y = FoldAsciiLower(*b);
    // Returns at the first folded difference or at the terminator both reach; "Ab" against "aB"
    // folds to equal units and gives 0.
    if (x != y || x == 0) return x - y;
  }
}

void FreeBSTRArray(CABSTR* array) {
  if (array == nullptr) return;
  if (array->pElems != nullptr) {
    for (ULONG i = 0; i < array->cElems; ++i) {
      SysFreeString(array->pElems[i]);
      array->pElems[i] = nullptr;
    }
    CoTaskMemFree(array->pElems);
  }
  array->cElems = 0;
  array->pElems = nullptr;
}
