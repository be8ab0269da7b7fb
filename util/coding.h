// Little-endian coding of the records kept in the data set's streams, for every loader and saver.
// Readers check what they get before they hand it out: a stream that ends early is a short read,
// damaged framing is corruption, and on any failure the caller's variable keeps its old value.
#pragma once

#include <cstdint>

#include "platform/com/guid.h"
#include "platform/storage/stream.h"

// Fixed-width little-endian words in a byte buffer.
inline void EncodeFixed16(uint8_t* dst, uint16_t value) {
  dst[0] = static_cast<uint8_t>(value);
  dst[1] = static_cast<uint8_t>(value >> 8);
}
inline void EncodeFixed32(uint8_t* dst, uint32_t value) {
  for (int i = 0; i < 4; ++i) dst[i] = static_cast<uint8_t>(value >> (8 * i));
}
inline void EncodeFixed64(uint8_t* dst, uint64_t value) {
  for (int i = 0; i < 8; ++i) dst[i] = static_cast<uint8_t>(value >> (8 * i));
}
inline uint16_t DecodeFixed16(const uint8_t* src) {
  return static_cast<uint16_t>(src[0] | (src[1] << 8));
}
inline uint32_t DecodeFixed32(const uint8_t* src) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | src[i];
  return value;
}
inline uint64_t DecodeFixed64(const uint8_t* src) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | src[i];
  return value;
}

// Every function below answers the stream's own HRESULT when a call fails, STG_E_READFAULT when
// the stream gives fewer bytes than asked, STG_E_WRITEFAULT when it takes fewer than given, and
// STG_E_DOCFILECORRUPT for framing that no writer produces.

// Exactly `size` bytes or a failure.
HRESULT ReadExactly(ISequentialStream* stream, void* buffer, ULONG size);
HRESULT WriteExactly(ISequentialStream* stream, const void* buffer, ULONG size);

// The bytes between the stream's position and its end (Stat size minus Seek position; 0 when
// the position is past the end). Readers test counts against it before they allocate.
HRESULT StreamBytesLeft(IStream* stream, uint64_t* left);

HRESULT ReadU16(ISequentialStream* stream, uint16_t* value);
HRESULT ReadI16(ISequentialStream* stream, int16_t* value);
HRESULT ReadU32(ISequentialStream* stream, uint32_t* value);
HRESULT ReadI32(ISequentialStream* stream, int32_t* value);
// IEEE-754 binary64, bit for bit (NaN payloads included).
HRESULT ReadDouble(ISequentialStream* stream, double* value);
// Any 16-bit value comes back as stored; callers decide what a value other than
// VARIANT_TRUE / VARIANT_FALSE means.
HRESULT ReadVariantBool(ISequentialStream* stream, VARIANT_BOOL* value);
// 16 bytes, first three fields little-endian.
HRESULT ReadGuid(ISequentialStream* stream, GUID* value);

HRESULT WriteU16(ISequentialStream* stream, uint16_t value);
HRESULT WriteI16(ISequentialStream* stream, int16_t value);
HRESULT WriteU32(ISequentialStream* stream, uint32_t value);
HRESULT WriteI32(ISequentialStream* stream, int32_t value);
HRESULT WriteDouble(ISequentialStream* stream, double value);
HRESULT WriteVariantBool(ISequentialStream* stream, VARIANT_BOOL value);
HRESULT WriteGuid(ISequentialStream* stream, const GUID& value);

// The stream string: a 32-bit byte count that includes a 2-byte zero terminator, then the UTF-16
// units and the terminator. Count 0 is a null string, count 2 an empty one.
//
// The units are data, not text: an enciphered password is stored as a stream string and may
// hold any 16-bit unit, lone surrogates and zero units included. So no unit is ever checked or
// converted; only the framing can be damaged (an odd count, which covers count 1; a count past
// the end of the stream; a last unit that is not zero).
//
// On success `*value` receives a new BSTR (null for count 0) that the caller frees; whatever it
// held before is not released.
HRESULT ReadStreamString(IStream* stream, BSTR* value);
// Writes SysStringLen(value) units and one zero unit; count 0 for a null BSTR.
HRESULT WriteStreamString(ISequentialStream* stream, BSTR value);
// The bytes WriteStreamString writes for `value`: the count word, then two per unit and two for
// the terminator. What GetSizeMax adds up for the strings of a record.
uint64_t StreamStringSize(BSTR value);
// The same for a (non-null) string of `units` units.
uint64_t StreamStringBytes(uint64_t units);
