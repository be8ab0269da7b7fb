// Streams over hand-written bytes for the utility tests, and the bytes a memory stream holds.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/storage/fault_stream.h"
#include "platform/storage/memory_stream.h"

using Bytes = std::vector<uint8_t>;

// EXPECT is used rather than ASSERT because ASSERT cannot stand in a function that returns a
// value; on failure an empty pointer comes back.
inline ComPtr<IStream> MemoryStreamOf(const Bytes& bytes) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateMemoryStream(bytes.data(), bytes.size(), stream.ReleaseAndGetAddressOf()), S_OK);
  return stream;
}

inline ComPtr<IFaultStream> FaultStreamOver(IStream* inner) {
  ComPtr<IFaultStream> stream;
  EXPECT_EQ(CreateFaultStream(inner, stream.ReleaseAndGetAddressOf()), S_OK);
  return stream;
}

inline Bytes BytesOf(IStream* stream) {
  Bytes bytes;
  EXPECT_EQ(GetMemoryStreamBytes(stream, &bytes), S_OK);
  return bytes;
}

inline uint64_t PositionOf(IStream* stream) {
  // Preset to all ones, so a Seek that succeeds without writing the position shows up as an
  // impossible offset.
  ULARGE_INTEGER position{~0ull};
  EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &position), S_OK);
  return position.QuadPart;
}
