// The drop-down list of a set with a level list (controller and project) as the host reads it,
// and its allocation failures.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostapi/per_property_browsing.h"
#include "platform/com/task_memory.h"

namespace perms_test {

struct Choices {
  HRESULT result;
  std::vector<std::u16string> texts;
  std::vector<DWORD> cookies;
};

// GetPredefinedStrings with both arrays filled with garbage first: an answer other than S_OK
// must leave them empty. The caller's share (every text and both arrays) is freed here.
inline Choices PredefinedStrings(IPerPropertyBrowsing* browsing, DISPID id) {
  CALPOLESTR strings = {3, reinterpret_cast<LPOLESTR*>(uintptr_t{0x10})};
  CADWORD cookies = {3, reinterpret_cast<DWORD*>(uintptr_t{0x10})};
  Choices choices{browsing->GetPredefinedStrings(id, &strings, &cookies), {}, {}};
  if (choices.result != S_OK) {
    EXPECT_EQ(strings.cElems, 0u);
    EXPECT_EQ(strings.pElems, nullptr);
    EXPECT_EQ(cookies.cElems, 0u);
    EXPECT_EQ(cookies.pElems, nullptr);
    return choices;
  }
  EXPECT_EQ(strings.cElems, cookies.cElems);
  for (ULONG i = 0; i < strings.cElems; ++i) {
    choices.texts.emplace_back(strings.pElems[i]);
    CoTaskMemFree(strings.pElems[i]);
  }
  choices.cookies.assign(cookies.pElems, cookies.pElems + cookies.cElems);
  CoTaskMemFree(strings.pElems);
  CoTaskMemFree(cookies.pElems);
  return choices;
}

// Every allocation GetPredefinedStrings makes for `id` (`allocations` of them) failing in turn:
// E_OUTOFMEMORY each time, nothing left allocated (the sanitizer build finds a leak).
inline void ExpectEachAllocationFailureHandled(IPerPropertyBrowsing* browsing, DISPID id,
                                               unsigned allocations) {
  for (unsigned nth = 1; nth <= allocations; ++nth) {
    SCOPED_TRACE(nth);
    FailNthTaskAllocation(nth);
    EXPECT_EQ(PredefinedStrings(browsing, id).result, E_OUTOFMEMORY);
    FailNthTaskAllocation(0);
  }
  EXPECT_EQ(PredefinedStrings(browsing, id).result, S_OK);
}

}  // namespace perms_test
