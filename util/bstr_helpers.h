// Small BSTR helpers of the utility library: the one way record and settings objects store and
// hand out their BSTR properties, a comparison that ignores case, and release of counted arrays.
#pragma once

#include "platform/com/types.h"

// A count and an array of that many BSTRs, both allocated with the COM task allocator.
struct CABSTR {
  ULONG cElems;
  BSTR* pElems;
};

// Frees what `*slot` holds and stores a copy of `source` cut at its first zero unit. An empty or
// null source leaves the slot null, so an empty property is handed out as null (a source that
// starts with a zero unit is not empty and gives an empty copy). A null `slot` does nothing; an
// allocation failure leaves the slot null. The slot must hold null or a string it owns.
void AssignBSTR(BSTR* slot, BSTR source);

// AssignBSTR for a stored text: a copy that the cut leaves empty is held as null too, so that
// it saves as the null text it loads back as.
void AssignStoredBSTR(BSTR* slot, BSTR source);

// Negative, zero or positive, as the C library's case-blind wide comparison in the "C" locale:
// up to the first zero unit, ASCII letters folded to lower case, units compared as unsigned
// values. Folding to lower case puts "_" before the letters. Null is the empty string.
int CompareBSTRNoCase(const OLECHAR* a, const OLECHAR* b);

// Frees each element and the array itself (also when the count is 0, so an empty array
// allocated by a callee does not leak), then sets the count to 0 and the array to null.
void FreeBSTRArray(CABSTR* array);
