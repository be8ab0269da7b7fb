// Stream records as a test writes them out by hand: little-endian fields appended one by one,
// so that expected bytes never come from the code under test.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

// Record bytes, appended field by field.
class RecordBytes {
 public:
  RecordBytes& U16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
    return *this;
  }
  RecordBytes& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  RecordBytes& U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  // A 64-bit float by its bits.
  RecordBytes& Double(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return U64(bits);
  }
  RecordBytes& Raw(const std::vector<uint8_t>& raw) {
    bytes_.insert(bytes_.end(), raw.begin(), raw.end());
    return *this;
  }
  // A stream string with the count given: the units, then the terminator when the count has
  // room for it.
  RecordBytes& Text(std::u16string_view text) {
    U32(static_cast<uint32_t>((text.size() + 1) * 2));
    for (char16_t c : text) Unit(c);
    return Unit(0);
  }
  RecordBytes& Unit(char16_t c) { return U16(c); }
  const std::vector<uint8_t>& get() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};
