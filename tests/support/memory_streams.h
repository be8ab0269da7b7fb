// Memory streams for tests of stream readers and writers: one over given bytes, and where a
// reader left it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/storage/memory_stream.h"

inline ComPtr<IStream> StreamOf(const std::vector<uint8_t>& bytes) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateMemoryStream(bytes.data(), bytes.size(), stream.GetAddressOf()), S_OK);
  return stream;
}

// How far a load read.
inline uint64_t StreamPosition(IStream* stream) {
  ULARGE_INTEGER position{};
  EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &position), S_OK);
  return position.QuadPart;
}
