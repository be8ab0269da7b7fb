// Memory streams over bytes a test writes out, for the records of the users and groups.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/support/memory_streams.h"
#include "tests/support/record_bytes.h"
#include "platform/storage/fault_stream.h"
#include "platform/storage/memory_stream.h"

namespace users_groups_test {

// The records of the users and groups are written out with the one record builder.
using Bytes = RecordBytes;

// The GUID {01020304-0506-0708-090A-0B0C0D0E0F10} as it is stored: the first three fields
// little-endian.
inline const std::vector<uint8_t> kIdentityBytes = {0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0x08,
                                                    0x07, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E,
                                                    0x0F, 0x10};

// Counts the writes of `save`, then runs it once per write with that write hit by `fault` (its
// `after` set to the write's index) and hands each answer to `check`. Answers the count.
inline uint64_t ForEachWriteFault(const std::function<HRESULT(IStream*)>& save, StreamFault fault,
                                  const std::function<void(uint64_t, HRESULT)>& check) {
  ComPtr<IFaultStream> counting;
  EXPECT_EQ(CreateFaultStream(StreamOf({}).Get(), counting.GetAddressOf()), S_OK);
  EXPECT_EQ(save(counting.Get()), S_OK);
  const uint64_t writes = counting->Counts(StreamOp::kWrite).calls;
  for (uint64_t after = 0; after < writes; ++after) {
    ComPtr<IFaultStream> faulty;
    EXPECT_EQ(CreateFaultStream(StreamOf({}).Get(), faulty.GetAddressOf()), S_OK);
    fault.after = after;
    EXPECT_EQ(faulty->Plan(StreamOp::kWrite, fault), S_OK);
    check(after, save(faulty.Get()));
  }
  return writes;
}

}  // namespace users_groups_test
