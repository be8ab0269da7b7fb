// Memory streams over bytes a test writes out, for the records of the users and groups.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/storage/memory_stream.h"

namespace users_groups_test {

inline ComPtr<IStream> StreamOf(const std::vector<uint8_t>& bytes) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateMemoryStream(bytes.data(), bytes.size(), stream.GetAddressOf()), S_OK);
  return stream;
}

inline uint64_t StreamPosition(IStream* stream) {
  ULARGE_INTEGER position{};
  EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &position), S_OK);
  return position.QuadPart;
}

}  // namespace users_groups_test
