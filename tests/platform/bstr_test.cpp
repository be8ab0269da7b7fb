/*
 * Checks the BSTR allocators and the Bstr owner against the layout they keep: a 32-bit byte count
 * in the four bytes just before the returned pointer, then the data, then a two-byte zero
 * terminator. AllocationForms traces each allocator's byte length, prefix and trailing bytes.
 * NullIsAnEmptyText shows a null text treated as zero length. OwnerCopiesAndMoves covers how Bstr
 * copies, moves, attaches, detaches and hands out its slot.
 */
#include "platform/automation/bstr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Reads the length word from the four bytes below the text pointer; memcpy copies them without an
// unaligned or type-punned load.
uint32_t PrefixOf(BSTR text) {
  uint32_t prefix;
  std::memcpy(&prefix, reinterpret_cast<const char*>(text) - 4, 4);
  return prefix;
}

// Copies `count` raw bytes from the text start, so a test can look past the data into the
// terminator; `count` must stay within the data plus its terminator.
std::vector<uint8_t> BytesOf(BSTR text, size_t count) {
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  return {p, p + count};
}

TEST(Bstr, AllocationForms) {
  struct Case {
    const char* name;
    BSTR text;
    UINT byte_length;
    std::vector<uint8_t> bytes;  // the data followed by the terminator bytes
  } cases[] = {
      {"empty", SysAllocString(u""), 0, {0, 0}},
      {"plain", SysAllocString(u"Ab"), 4, {'A', 0, 'b', 0, 0, 0}},
      {"embedded zero", SysAllocStringLen(u"a\0b", 3), 6, {'a', 0, 0, 0, 'b', 0, 0, 0}},
      {"null source, length 2", SysAllocStringLen(nullptr, 2), 4, {0, 0, 0, 0, 0, 0}},
      {"null source, no length", SysAllocStringLen(nullptr, 0), 0, {0, 0}},
      {"byte length null/0", SysAllocStringByteLen(nullptr, 0), 0, {0, 0}},
      {"odd byte length", SysAllocStringByteLen("xyz", 3), 3, {'x', 'y', 'z', 0, 0, 0}},
      {"zero bytes", SysAllocStringByteLen(nullptr, 3), 3, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.text, nullptr);
    EXPECT_EQ(SysStringByteLen(c.text), c.byte_length);
    // The unit count is the byte count halved and rounded down: the "odd byte length" case holds 3
    // bytes and reports 1 unit.
    EXPECT_EQ(SysStringLen(c.text), c.byte_length / 2);
    EXPECT_EQ(PrefixOf(c.text), c.byte_length);
    // The expected bytes run past the data: the null-source cases show that a null source still
    // gives zero-filled data of the asked length.
    EXPECT_EQ(BytesOf(c.text, c.bytes.size()), c.bytes);
    SysFreeString(c.text);
  }
}

TEST(Bstr, NullIsAnEmptyText) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);
  EXPECT_TRUE(Bstr().View().empty());
}

TEST(Bstr, OwnerCopiesAndMoves) {
  // A copy of a text with an odd byte length keeps the exact 3 bytes instead of rounding to whole
  // units, and gets its own buffer.
  Bstr odd = Bstr::Attach(SysAllocStringByteLen("a\0b", 3));
  Bstr copy(odd);
  ASSERT_NE(copy.Get(), odd.Get());
  EXPECT_EQ(SysStringByteLen(copy.Get()), 3u);
  EXPECT_EQ(BytesOf(copy.Get(), 5), (std::vector<uint8_t>{'a', 0, 'b', 0, 0}));

  Bstr assigned(u"old");
  assigned = odd;
  EXPECT_EQ(SysStringByteLen(assigned.Get()), 3u);
  const Bstr& alias = assigned;
  assigned = alias;  // self-assignment keeps the text
  EXPECT_EQ(SysStringByteLen(assigned.Get()), 3u);

  // A move hands over the same buffer pointer and leaves the source null.
  BSTR held = copy.Get();
  Bstr moved(std::move(copy));
  EXPECT_EQ(moved.Get(), held);
  EXPECT_TRUE(copy.IsNull());  // NOLINT(bugprone-use-after-move)
  assigned = std::move(moved);
  EXPECT_EQ(assigned.Get(), held);
  EXPECT_TRUE(moved.IsNull());  // NOLINT(bugprone-use-after-move)

  const Bstr none;
  Bstr null_copy(none);
  EXPECT_TRUE(null_copy.IsNull());
  Bstr empty{std::u16string_view()};
  EXPECT_FALSE(empty.IsNull());  // an empty view still allocates an empty text

  // Detach gives up ownership and leaves the holder null; storing the pointer back through Out
  // makes the Bstr own it again, so it is freed when the Bstr goes.
  BSTR detached = assigned.Detach();
  EXPECT_TRUE(assigned.IsNull());
  *assigned.Out() = detached;  // Out hands the slot back for an [out] argument
  EXPECT_EQ(assigned.Get(), detached);
  Bstr text(u"a\0b");
  EXPECT_EQ(text.View(), u"a");  // from a C string the text ends at the first zero
  Bstr units(std::u16string_view(u"a\0b", 3));
  EXPECT_EQ(units.View(), std::u16string_view(u"a\0b", 3));
}

}  // namespace
