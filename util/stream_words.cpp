/*
 * Overloads that choose, from the C++ type of the value or variable, the coding helper of matching
 * width and signedness, so callers never name the width themselves.
 */
#include "util/stream_words.h"

#include "util/coding.h"

HRESULT WriteStreamWord(ISequentialStream* stream, uint16_t value) {
  return WriteU16(stream, value);
}
HRESULT WriteStreamWord(ISequentialStream* stream, int16_t value) {
  return WriteI16(stream, value);
}
HRESULT WriteStreamWord(ISequentialStream* stream, uint32_t value) {
  return WriteU32(stream, value);
}
HRESULT WriteStreamWord(ISequentialStream* stream, int32_t value) {
  return WriteI32(stream, value);
}

// Each read overload hands back the helper's HRESULT unchanged, and the pointer's type alone picks
// which helper runs.
HRESULT ReadStreamWord(ISequentialStream* stream, uint16_t* value) {
  return ReadU16(stream, value);
}
HRESULT ReadStreamWord(ISequentialStream* stream, int16_t* value) { return ReadI16(stream, value); }
HRESULT ReadStreamWord(ISequentialStream* stream, uint32_t* value) {
  return ReadU32(stream, value);
}
HRESULT ReadStreamWord(ISequentialStream* stream, int32_t* value) { return ReadI32(stream, value); }
