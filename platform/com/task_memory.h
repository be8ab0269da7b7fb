// The COM task allocator (memory handed across the COM boundary) and GUID creation.
#pragma once

#include <cstddef>

#include "platform/com/guid.h"

void* CoTaskMemAlloc(size_t size);
void CoTaskMemFree(void* memory);

// Test hook: the `nth` task allocation from now (1: the next one) fails as an exhausted allocator
// would; 0 lets every allocation succeed again.
void FailNthTaskAllocation(unsigned nth);

// A new random GUID (version 4).
HRESULT CoCreateGuid(GUID* guid);
