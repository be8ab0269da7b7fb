// Reading, writing and seeking over bytes held in a vector, for every stream whose bytes live in
// memory (the memory stream and the streams of a compound file), so that they behave alike.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/storage/stream.h"

// Reads up to `size` bytes at `*position` and moves it on; past the end reads nothing.
HRESULT ReadFromBytes(const std::vector<uint8_t>& bytes, uint64_t* position, void* buffer,
                      ULONG size, ULONG* read);
// Writes at `*position`, growing the bytes (a gap after a seek past the end reads as zero).
HRESULT WriteToBytes(std::vector<uint8_t>* bytes, uint64_t* position, const void* buffer,
                     ULONG size, ULONG* written);
// A position before the start is refused and `*position` stays.
HRESULT SeekInBytes(uint64_t size, uint64_t* position, LARGE_INTEGER move, DWORD origin,
                    ULARGE_INTEGER* new_position);
HRESULT ResizeBytes(std::vector<uint8_t>* bytes, uint64_t size);

// Fills a STATSTG; the name is a CoTaskMemAlloc'd copy unless `flags` is STATFLAG_NONAME.
HRESULT FillStat(std::u16string_view name, DWORD type, uint64_t size, DWORD mode, DWORD flags,
                 STATSTG* stat);
