// Memory streams over bytes a test writes out, for the records of the users and groups.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "tests/support/memory_streams.h"
#include "platform/storage/fault_stream.h"
#include "platform/storage/memory_stream.h"

namespace users_groups_test {

// Record bytes, appended field by field, little-endian.
class Bytes {
 public:
  Bytes& U16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  Bytes& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  Bytes& U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  // A 64-bit float by its bits.
  Bytes& Double(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return U64(bits);
  }
  Bytes& Raw(const std::vector<uint8_t>& raw) {
    bytes_.insert(bytes_.end(), raw.begin(), raw.end());
    return *this;
  }
  // A stream string with the count given: the units, then the terminator when the count has
  // room for it.
  Bytes& Text(std::u16string_view text) {
    U32(static_cast<uint32_t>((text.size() + 1) * 2));
    for (char16_t c : text) Unit(c);
    return Unit(0);
  }
  Bytes& Unit(char16_t c) { return U16(c); }
  const std::vector<uint8_t>& get() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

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
