// A growable stream held in memory: what loaders and savers are handed in tests and wherever a
// stream's bytes live in a buffer rather than in a storage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/storage/stream.h"

// A new memory stream holding a copy of `size` bytes at `data` (null when `size` is 0), positioned
// at its start. `name` (may be null) is what Stat hands back when the caller asks for the name.
HRESULT CreateMemoryStream(const void* data, size_t size, IStream** out, LPCOLESTR name = nullptr);

// Copies all the bytes a memory stream holds, whatever its position, without moving it.
// E_INVALIDARG when `stream` is not a memory stream.
HRESULT GetMemoryStreamBytes(IStream* stream, std::vector<uint8_t>* bytes);
