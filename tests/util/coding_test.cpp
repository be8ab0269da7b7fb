/*
 * The stream codecs write and read fixed-width little-endian values and counted strings. They
 * report a short read as STG_E_READFAULT, a short write as STG_E_WRITEFAULT and broken string
 * framing as STG_E_DOCFILECORRUPT, and they pass every other stream error through unchanged. A
 * string is stored as a 4-byte count of bytes that includes a terminating zero unit, and a null
 * string is stored as count 0. Reading a string checks the count against the bytes left from the
 * current position, which the reader gets through Stat and Seek. The record tests cut a sample
 * record at every byte and expect each failed read to leave its output field untouched.
 */
#include "util/coding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "platform/automation/bstr.h"
#include "tests/util/test_streams.h"

namespace {

using Trigger = StreamFault::Trigger;
using Action = StreamFault::Action;

// The units of a read string, or nothing for a null one.
std::optional<std::u16string> UnitsOf(BSTR text) {
  // Returning nullopt keeps a null string apart from an empty one, and SysStringLen keeps embedded
  // zero units that a zero-terminated copy would lose.
  if (text == nullptr) return std::nullopt;
  return std::u16string(text, SysStringLen(text));
}

TEST(StreamString, RoundTripsByteForByte) {
  struct Case {
    const char* name;
    std::optional<std::u16string> units;
    Bytes bytes;
  } cases[] = {
      {"null", std::nullopt, {0, 0, 0, 0}},
      {"empty", u"", {2, 0, 0, 0, 0, 0}},
      {"one unit", u"A", {4, 0, 0, 0, 0x41, 0, 0, 0}},
      {"lone high surrogate", u"\xD800", {4, 0, 0, 0, 0x00, 0xD8, 0, 0}},
      {"lone low surrogate first", u"\xDC00\x0041", {6, 0, 0, 0, 0x00, 0xDC, 0x41, 0, 0, 0}},
      {"noncharacter", u"\xFFFF", {4, 0, 0, 0, 0xFF, 0xFF, 0, 0}},
      {"zero unit inside", std::u16string(u"A\0B", 3),
       {8, 0, 0, 0, 0x41, 0, 0, 0, 0x42, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Building from a u16string_view keeps the embedded zero of the last case, and a case without
    // units makes a null Bstr.
    Bstr text = c.units ? Bstr(std::u16string_view(*c.units)) : Bstr();
    ComPtr<IStream> written = MemoryStreamOf({});
    ASSERT_EQ(WriteStreamString(written.Get(), text.Get()), S_OK);
    // Example: "A" is written as count 4 (one unit plus the terminator, two bytes each), then 0x41
    // 0x00 and 0x00 0x00. A null string is count 0 alone, and an empty one is count 2 followed by
    // a lone terminator.
    EXPECT_EQ(BytesOf(written.Get()), c.bytes);

    ComPtr<IStream> stream = MemoryStreamOf(c.bytes);
    Bstr read;
    // Lone surrogates and noncharacters are accepted and come back unit for unit.
    ASSERT_EQ(ReadStreamString(stream.Get(), read.Out()), S_OK);
    EXPECT_EQ(UnitsOf(read.Get()), c.units);
    // The read consumes the terminator as well, so the position ends exactly after the string's
    // bytes.
    EXPECT_EQ(PositionOf(stream.Get()), c.bytes.size());
  }
}

TEST(StreamString, FramingFaultsAreDamage) {
  struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"count 1", {1, 0, 0, 0, 0x41}},
      {"odd count", {3, 0, 0, 0, 0x41, 0, 0}},
      {"count 0xFFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
      {"count past the end", {8, 0, 0, 0, 0x41, 0, 0, 0}},
      {"huge even count", {0xFE, 0xFF, 0xFF, 0xFF, 0x41, 0, 0, 0}},
      {"count 2, nothing after it", {2, 0, 0, 0}},
      {"empty string, terminator not zero", {2, 0, 0, 0, 0x20, 0}},
      {"last unit not zero", {4, 0, 0, 0, 0x41, 0, 0x42, 0}},
      {"terminator's high byte set", {4, 0, 0, 0, 0x41, 0, 0, 0x01}},
  };
  // The sentinel pointer must survive every failed read: a damaged string never replaces the
  // output, not even with null.
  Bstr sentinel(u"unchanged");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ComPtr<IStream> stream = MemoryStreamOf(c.bytes);
    BSTR value = sentinel.Get();
    // A nonzero count must be even, at least 2 and no more than the bytes left, and the final unit
    // must be zero in both bytes. Counts such as 0xFFFFFFFF or a huge even value are refused in
    // the same way.
    EXPECT_EQ(ReadStreamString(stream.Get(), &value), STG_E_DOCFILECORRUPT);
    EXPECT_EQ(value, sentinel.Get());
  }
}

TEST(StreamString, CountIsCheckedAgainstBytesLeftFromThePosition) {
  // Two strings; the second count (4) fits the stream's size but not what is left after the
  // first string.
  const Bytes bytes = {4, 0, 0, 0, 0x41, 0, 0, 0, 6, 0, 0, 0, 0x42, 0, 0, 0};
  ComPtr<IStream> stream = MemoryStreamOf(bytes);
  Bstr first, second;
  // The first string takes 8 bytes. After the second count only 4 bytes remain, fewer than its
  // count of 6, although the stream as a whole is 16 bytes long.
  ASSERT_EQ(ReadStreamString(stream.Get(), first.Out()), S_OK);
  EXPECT_EQ(ReadStreamString(stream.Get(), second.Out()), STG_E_DOCFILECORRUPT);
  // The failed read leaves the fresh Bstr null.
  EXPECT_TRUE(second.IsNull());
}

TEST(StreamString, StatOrSeekFailureIsPassedOn) {
  const Bytes bytes = {4, 0, 0, 0, 0x41, 0, 0, 0};
  for (StreamOp op : {StreamOp::kStat, StreamOp::kSeek}) {
    ComPtr<IStream> memory = MemoryStreamOf(bytes);
    ComPtr<IFaultStream> stream = FaultStreamOver(memory.Get());
    // The reader asks the stream for its size and position, so a planned Stat or Seek failure
    // comes back as its own code and is not turned into damage.
    ASSERT_EQ(stream->Plan(op, {.error = STG_E_ACCESSDENIED}), S_OK);
    Bstr value;
    EXPECT_EQ(ReadStreamString(stream.Get(), value.Out()), STG_E_ACCESSDENIED);
    EXPECT_TRUE(value.IsNull());
  }
}

TEST(FixedWidth, WritesAndReadsTheStoredBytes) {
  const GUID id = {0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}};
  ComPtr<IStream> stream = MemoryStreamOf({});
  ASSERT_EQ(WriteU16(stream.Get(), 0x1234), S_OK);
  ASSERT_EQ(WriteI16(stream.Get(), -2), S_OK);
  ASSERT_EQ(WriteU32(stream.Get(), 0x12345678), S_OK);
  ASSERT_EQ(WriteI32(stream.Get(), -2), S_OK);
  ASSERT_EQ(WriteDouble(stream.Get(), 1.0), S_OK);
  ASSERT_EQ(WriteVariantBool(stream.Get(), VARIANT_TRUE), S_OK);
  ASSERT_EQ(WriteGuid(stream.Get(), id), S_OK);
  const Bytes expected = {
      0x34, 0x12,                                      // u16
      0xFE, 0xFF,                                      // i16
      0x78, 0x56, 0x34, 0x12,                          // u32
      0xFE, 0xFF, 0xFF, 0xFF,                          // i32
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,  // 1.0
      0xFF, 0xFF,                                      // VARIANT_TRUE
      0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,  // GUID, first three fields swapped
      0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF,
  };
  // Every value is stored little-endian: 0x1234 becomes 0x34 0x12, and -2 as an i16 becomes 0xFE
  // 0xFF. The GUID's first three fields are byte-swapped the same way, while its last eight bytes
  // keep their order.
  EXPECT_EQ(BytesOf(stream.Get()), expected);

  // The writes left the position at the end, so reading back needs a seek to the start.
  ASSERT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
  uint16_t u16 = 0;
  int16_t i16 = 0;
  uint32_t u32 = 0;
  int32_t i32 = 0;
  double real = 0;
  VARIANT_BOOL flag = 0;
  GUID read_id = GUID_NULL;
  EXPECT_EQ(ReadU16(stream.Get(), &u16), S_OK);
  EXPECT_EQ(ReadI16(stream.Get(), &i16), S_OK);
  EXPECT_EQ(ReadU32(stream.Get(), &u32), S_OK);
  EXPECT_EQ(ReadI32(stream.Get(), &i32), S_OK);
  EXPECT_EQ(ReadDouble(stream.Get(), &real), S_OK);
  EXPECT_EQ(ReadVariantBool(stream.Get(), &flag), S_OK);
  EXPECT_EQ(ReadGuid(stream.Get(), &read_id), S_OK);
  EXPECT_EQ(u16, 0x1234);
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(u32, 0x12345678u);
  EXPECT_EQ(i32, -2);
  EXPECT_EQ(real, 1.0);
  EXPECT_EQ(flag, VARIANT_TRUE);
  EXPECT_EQ(read_id, id);
}

TEST(FixedWidth, DoubleKeepsEveryBit) {
  const Bytes nan_with_payload = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x7F};
  ComPtr<IStream> in = MemoryStreamOf(nan_with_payload);
  double value = 0;
  ASSERT_EQ(ReadDouble(in.Get(), &value), S_OK);
  ComPtr<IStream> out = MemoryStreamOf({});
  ASSERT_EQ(WriteDouble(out.Get(), value), S_OK);
  // The bytes come back identical, so the double's bits pass through reading and writing
  // unchanged.
  EXPECT_EQ(BytesOf(out.Get()), nan_with_payload);
}

TEST(FixedWidth, ReadFailureOfTheStreamIsPassedOnAndValueKept) {
  ComPtr<IStream> memory = MemoryStreamOf({1, 2, 3, 4});
  ComPtr<IFaultStream> stream = FaultStreamOver(memory.Get());
  ASSERT_EQ(stream->Plan(StreamOp::kRead, {.error = E_ACCESSDENIED}), S_OK);
  uint32_t value = 7;
  // The stream's own error is returned as it is, and the output still holds 7 because nothing was
  // assigned.
  EXPECT_EQ(ReadU32(stream.Get(), &value), E_ACCESSDENIED);
  EXPECT_EQ(value, 7u);
}

// A record with every kind of field, written out by hand.
struct Record {
  uint16_t u16;
  int16_t i16;
  uint32_t u32;
  int32_t i32;
  double real;
  VARIANT_BOOL flag;
  GUID id;
  BSTR name;
  BSTR none;
};

// The layout follows the field order of ReadRecord and WriteRecord, 52 bytes in all, and both
// strings use the counted format, with "AB" at count 6.
const Bytes kRecordBytes = {
    0x34, 0x12,                                      // u16
    0xFE, 0xFF,                                      // i16
    0x78, 0x56, 0x34, 0x12,                          // u32
    0xFE, 0xFF, 0xFF, 0xFF,                          // i32
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,  // 1.0
    0x00, 0x00,                                      // VARIANT_FALSE
    0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,  // GUID
    0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF,
    0x06, 0x00, 0x00, 0x00, 0x41, 0x00, 0x42, 0x00, 0x00, 0x00,  // "AB"
    0x00, 0x00, 0x00, 0x00,                                      // null string
};
// Where each field of the record ends, and where the units of each string start.
constexpr size_t kFieldEnds[] = {2, 4, 8, 12, 20, 22, 38, 48, 52};
// The "AB" count sits at bytes 38 to 41, so its units and terminator fill 42 to 47. A cut in that
// range leaves the count pointing past the data.
constexpr size_t kStringBodies[][2] = {{42, 48}};

// Each read runs only if every one before it succeeded, so the first failure's HRESULT is returned
// and the later fields are never touched, which CheckFields relies on.
HRESULT ReadRecord(IStream* s, Record* r) {
  HRESULT hr = S_OK;
  if (FAILED(hr = ReadU16(s, &r->u16)) || FAILED(hr = ReadI16(s, &r->i16)) ||
      FAILED(hr = ReadU32(s, &r->u32)) || FAILED(hr = ReadI32(s, &r->i32)) ||
      FAILED(hr = ReadDouble(s, &r->real)) || FAILED(hr = ReadVariantBool(s, &r->flag)) ||
      FAILED(hr = ReadGuid(s, &r->id)) || FAILED(hr = ReadStreamString(s, &r->name)) ||
      FAILED(hr = ReadStreamString(s, &r->none))) {
    return hr;
  }
  return S_OK;
}

// The writers need only an ISequentialStream, while ReadRecord takes an IStream because string
// reads query the bytes left; here too, the first failing write ends the chain.
HRESULT WriteRecord(ISequentialStream* s, const Record& r) {
  HRESULT hr = S_OK;
  if (FAILED(hr = WriteU16(s, r.u16)) || FAILED(hr = WriteI16(s, r.i16)) ||
      FAILED(hr = WriteU32(s, r.u32)) || FAILED(hr = WriteI32(s, r.i32)) ||
      FAILED(hr = WriteDouble(s, r.real)) || FAILED(hr = WriteVariantBool(s, r.flag)) ||
      FAILED(hr = WriteGuid(s, r.id)) || FAILED(hr = WriteStreamString(s, r.name)) ||
      FAILED(hr = WriteStreamString(s, r.none))) {
    return hr;
  }
  return S_OK;
}

class RecordTest : public testing::Test {
 protected:
  // Every field holds a value that no reader produces from kRecordBytes.
  Record Sentinel() const {
    return {0xAAAA, 0x5555, 0xAAAAAAAA, 0x55555555, -7.5, 0x1111, GUID_NULL, unset_.Get(),
            unset_.Get()};
  }
  Record Expected() const {
    return {0x1234, -2, 0x12345678, -2, 1.0, VARIANT_FALSE,
            {0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}},
            ab_.Get(), nullptr};
  }
  // Field indexes follow the record's order, from 0 for u16 to 8 for none. Strings compare by
  // length and raw bytes, so embedded zeros count, and null equals only null.
  static bool FieldEquals(const Record& a, const Record& b, int field) {
    auto same_string = [](BSTR x, BSTR y) {
      if (x == nullptr || y == nullptr) return x == y;
      return SysStringLen(x) == SysStringLen(y) &&
             std::memcmp(x, y, SysStringByteLen(x)) == 0;
    };
    switch (field) {
      case 0: return a.u16 == b.u16;
      case 1: return a.i16 == b.i16;
      case 2: return a.u32 == b.u32;
      case 3: return a.i32 == b.i32;
      case 4: return a.real == b.real;
      case 5: return a.flag == b.flag;
      case 6: return a.id == b.id;
      case 7: return same_string(a.name, b.name);
      default: return same_string(a.none, b.none);
    }
  }
  // Frees what the readers allocated and checks each field: read when the data held all of it,
  // otherwise untouched.
  void CheckFields(Record& record, size_t bytes_available) {
    const Record sentinel = Sentinel();
    const Record expected = Expected();
    // Example: with 21 bytes available, fields 0 to 4 end by byte 20 and must match Expected,
    // while the flag ends at 22, so it and every later field must still hold the sentinel.
    for (int field = 0; field < 9; ++field) {
      const bool complete = kFieldEnds[field] <= bytes_available;
      EXPECT_TRUE(FieldEquals(record, complete ? expected : sentinel, field))
          << "field " << field << " with " << bytes_available << " bytes";
    }
    // Strings that were read are new allocations the test must free, but a field still holding
    // unset_'s pointer belongs to unset_ and is left alone.
    for (BSTR* text : {&record.name, &record.none}) {
      if (*text != unset_.Get()) SysFreeString(*text);
    }
  }

  Bstr unset_{u"unset"};
  Bstr ab_{u"AB"};
};

TEST_F(RecordTest, WholeRecordRoundTrips) {
  ComPtr<IStream> written = MemoryStreamOf({});
  ASSERT_EQ(WriteRecord(written.Get(), Expected()), S_OK);
  // Writing Expected produces exactly kRecordBytes, with the null field written as count 0.
  EXPECT_EQ(BytesOf(written.Get()), kRecordBytes);

  ComPtr<IStream> stream = MemoryStreamOf(kRecordBytes);
  Record record = Sentinel();
  EXPECT_EQ(ReadRecord(stream.Get(), &record), S_OK);
  CheckFields(record, kRecordBytes.size());
}

TEST_F(RecordTest, EveryTruncationPointIsAShortRead) {
  // The stream claims the whole record but gives out only `cut` bytes.
  for (size_t cut = 0; cut < kRecordBytes.size(); ++cut) {
    ComPtr<IStream> memory = MemoryStreamOf(kRecordBytes);
    ComPtr<IFaultStream> stream = FaultStreamOver(memory.Get());
    // The fault stream reports the full size, so each string's count passes the bytes-left check,
    // and a cut anywhere, even among a string's units, ends as a short read.
    ASSERT_EQ(stream->Plan(StreamOp::kRead, {.trigger = Trigger::kBytes, .after = cut,
                                             .action = Action::kShort}),
              S_OK);
    Record record = Sentinel();
    EXPECT_EQ(ReadRecord(stream.Get(), &record), STG_E_READFAULT) << "cut at " << cut;
    // No partly read field may change: with a cut at 45 the name's body comes up short, and the
    // name keeps the sentinel.
    CheckFields(record, cut);
  }
}

TEST_F(RecordTest, TruncatedDataFailsAtEveryCut) {
  // Data that really ends early: a cut in a fixed field or a string's count is a short read; a
  // cut among a string's units leaves its count past the end, which is damage.
  for (size_t cut = 0; cut < kRecordBytes.size(); ++cut) {
    // Here the stream really holds only `cut` bytes, so its size and the bytes left both end at
    // the cut.
    ComPtr<IStream> stream =
        MemoryStreamOf(Bytes(kRecordBytes.begin(), kRecordBytes.begin() + cut));
    bool in_string_body = false;
    for (const auto& body : kStringBodies) in_string_body |= cut >= body[0] && cut < body[1];
    Record record = Sentinel();
    // Example: a cut at 40 splits the name's count, which is a short read, while a cut at 45
    // leaves 3 bytes after a count of 6, which is damage.
    EXPECT_EQ(ReadRecord(stream.Get(), &record),
              in_string_body ? STG_E_DOCFILECORRUPT : STG_E_READFAULT)
        << "cut at " << cut;
    CheckFields(record, cut);
  }
}

TEST_F(RecordTest, EveryShortWriteIsAWriteFault) {
  for (size_t cut = 0; cut < kRecordBytes.size(); ++cut) {
    ComPtr<IStream> memory = MemoryStreamOf({});
    ComPtr<IFaultStream> stream = FaultStreamOver(memory.Get());
    ASSERT_EQ(stream->Plan(StreamOp::kWrite, {.trigger = Trigger::kBytes, .after = cut,
                                              .action = Action::kShort}),
              S_OK);
    // After `cut` bytes the write comes up short, the failing writer reports STG_E_WRITEFAULT and
    // nothing more is written, so memory holds exactly the first `cut` bytes.
    EXPECT_EQ(WriteRecord(stream.Get(), Expected()), STG_E_WRITEFAULT) << "cut at " << cut;
    EXPECT_EQ(BytesOf(memory.Get()), Bytes(kRecordBytes.begin(), kRecordBytes.begin() + cut));
  }
}

TEST(FixedWidth, FailingWriteIsPassedOn) {
  ComPtr<IStream> memory = MemoryStreamOf({});
  ComPtr<IFaultStream> stream = FaultStreamOver(memory.Get());
  ASSERT_EQ(stream->Plan(StreamOp::kWrite, {.error = STG_E_MEDIUMFULL}), S_OK);
  // A stream error other than a short write is returned unchanged, by the GUID writer and the
  // string writer alike.
  EXPECT_EQ(WriteGuid(stream.Get(), GUID_NULL), STG_E_MEDIUMFULL);
  Bstr text(u"x");
  EXPECT_EQ(WriteStreamString(stream.Get(), text.Get()), STG_E_MEDIUMFULL);
}

TEST(StreamBytesLeft, IsSizeMinusPositionAndZeroPastTheEnd) {
  ComPtr<IStream> stream = MemoryStreamOf({1, 2, 3, 4, 5});
  uint64_t left = 99;
  ASSERT_EQ(stream->Seek(LARGE_INTEGER{2}, STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(StreamBytesLeft(stream.Get(), &left), S_OK);
  // Size 5 at position 2 leaves 3 bytes.
  EXPECT_EQ(left, 3u);
  ASSERT_EQ(stream->Seek(LARGE_INTEGER{9}, STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(StreamBytesLeft(stream.Get(), &left), S_OK);
  // Past the end the result is 0, not a wrapped-around difference.
  EXPECT_EQ(left, 0u);
}

}  // namespace
