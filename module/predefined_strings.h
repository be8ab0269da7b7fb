// The drop-down list an inspected object hands the host's inspector (IPerPropertyBrowsing::
// GetPredefinedStrings): texts and cookies in two arrays from the task allocator.
#pragma once

#include <span>
#include <string>

#include "hostapi/per_property_browsing.h"

struct PredefinedString {
  std::u16string text;
  DWORD cookie;
};

// Fills both arrays from `entries`, in order. E_POINTER for a null output, E_OUTOFMEMORY when an
// allocation fails; unless the answer is S_OK both outputs are empty and nothing stays allocated.
HRESULT MakePredefinedStrings(std::span<const PredefinedString> entries, CALPOLESTR* strings,
                              CADWORD* cookies);
