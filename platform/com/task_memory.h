// The COM task allocator (memory handed across the COM boundary) and GUID creation.
#pragma once

#include <cstddef>

#include "platform/com/guid.h"

void* CoTaskMemAlloc(size_t size);
void* CoTaskMemRealloc(void* memory, size_t size);
void CoTaskMemFree(void* memory);

// A new random GUID (version 4).
HRESULT CoCreateGuid(GUID* guid);
