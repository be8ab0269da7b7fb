// 16- and 32-bit little-endian words read from and written to a sequential stream, for the
// permission sets that store their fields this way.
//
// A stream that gives or takes fewer bytes than the word answers STG_E_READFAULT or
// STG_E_WRITEFAULT, so that a truncated stream fails its loader instead of leaving stale values;
// a read that fails leaves the caller's variable as it was.
#pragma once

#include <cstdint>

#include "platform/storage/stream.h"

HRESULT WriteStreamWord(ISequentialStream* stream, uint16_t value);
HRESULT WriteStreamWord(ISequentialStream* stream, int16_t value);
HRESULT WriteStreamWord(ISequentialStream* stream, uint32_t value);
HRESULT WriteStreamWord(ISequentialStream* stream, int32_t value);

HRESULT ReadStreamWord(ISequentialStream* stream, uint16_t* value);
HRESULT ReadStreamWord(ISequentialStream* stream, int16_t* value);
HRESULT ReadStreamWord(ISequentialStream* stream, uint32_t* value);
HRESULT ReadStreamWord(ISequentialStream* stream, int32_t* value);
