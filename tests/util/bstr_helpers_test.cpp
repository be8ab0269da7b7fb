/*
 * AssignBSTR replaces the string a slot owns with a fresh copy of the source, or with null when
 * the source is null or empty, and it ignores a null slot. CompareBSTRNoCase orders two strings
 * without regard to the case of ASCII letters and treats null as empty. FreeBSTRArray frees each
 * element and then the array itself, and leaves the count and pointer zeroed.
 */
#include "util/bstr_helpers.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/automation/bstr.h"
#include "platform/com/task_memory.h"

namespace {

TEST(AssignBSTR, StoresACopyOrNull) {
  BSTR slot = nullptr;
  Bstr source(u"group");
  AssignBSTR(&slot, source.Get());
  ASSERT_NE(slot, nullptr);
  // The slot receives its own copy, not the source's pointer.
  EXPECT_NE(slot, source.Get());
  EXPECT_EQ(std::u16string(slot), u"group");

  // Replacing frees the old string (the leak checker of the sanitizer build sees it otherwise).
  Bstr empty(u"");
  // An empty source leaves null in the slot rather than an empty string.
  AssignBSTR(&slot, empty.Get());
  EXPECT_EQ(slot, nullptr);

  AssignBSTR(&slot, source.Get());
  AssignBSTR(&slot, nullptr);
  EXPECT_EQ(slot, nullptr);

  AssignBSTR(nullptr, source.Get());  // nothing happens
}

TEST(AssignBSTR, ReplacesAnEmptyStringTheSlotOwns) {
  BSTR slot = SysAllocString(u"");
  Bstr source(u"x");
  AssignBSTR(&slot, source.Get());
  EXPECT_EQ(std::u16string(slot), u"x");
  SysFreeString(slot);
}

TEST(AssignBSTR, CutsAtAnEmbeddedZeroUnit) {
  Bstr source(std::u16string_view(u"ab\0cd", 5));
  BSTR slot = nullptr;
  // The copy stops at the first zero unit: "ab\0cd" holds five units, but the slot gets two.
  AssignBSTR(&slot, source.Get());
  EXPECT_EQ(SysStringLen(slot), 2u);
  EXPECT_EQ(std::u16string(slot), u"ab");
  SysFreeString(slot);
}

TEST(AssignBSTR, SourceMayBeTheSlotsOwnString) {
  BSTR slot = SysAllocString(u"same");
  // Passing the slot's own string as the source still leaves "same" in the slot.
  AssignBSTR(&slot, slot);
  EXPECT_EQ(std::u16string(slot), u"same");
  SysFreeString(slot);
}

TEST(CompareBSTRNoCase, OrdersAsTheCaseBlindWideComparison) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    int sign;
  } cases[] = {
      {nullptr, u"", 0},       {nullptr, nullptr, 0}, {u"abc", u"ABC", 0},
      {u"abc", u"abd", -1},    {u"ab", u"abc", -1},   {u"ABC", nullptr, 1},
      {u"_", u"a", -1},        {u"_", u"A", -1},      {u"Z", u"_", 1},  // "_" before letters
      {u"\u00C4", u"\u00E4", -1},  // only ASCII letters fold
      {u"\xFFFF", u"a", 1},       // units compare unsigned
  };
  for (const auto& c : cases) {
    // Only the sign is checked. Letters fold to lower case, so "_" (0x5F) sorts before both "a"
    // (0x61) and "A", while "Z" folds to 0x7A and sorts after it.
    const int result = CompareBSTRNoCase(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign)
        << (c.a ? "a" : "null") << " vs " << (c.b ? "b" : "null") << " case " << (&c - cases);
  }
}

TEST(FreeBSTRArray, FreesElementsAndArray) {
  CABSTR array{2, static_cast<BSTR*>(CoTaskMemAlloc(2 * sizeof(BSTR)))};
  array.pElems[0] = SysAllocString(u"a");
  array.pElems[1] = nullptr;
  // A null element among those being freed is allowed.
  FreeBSTRArray(&array);
  EXPECT_EQ(array.cElems, 0u);
  EXPECT_EQ(array.pElems, nullptr);
}

TEST(FreeBSTRArray, FreesTheArrayAlsoWhenTheCountIsZero) {
  // The sanitizer build's leak checker fails this test if the array is kept.
  CABSTR array{0, static_cast<BSTR*>(CoTaskMemAlloc(sizeof(BSTR)))};
  // Even with a count of 0, the block behind pElems is freed and the pointer is cleared.
  FreeBSTRArray(&array);
  EXPECT_EQ(array.pElems, nullptr);
  FreeBSTRArray(&array);  // an already freed array stays empty
  // A null array pointer is accepted and changes nothing.
  FreeBSTRArray(nullptr);
}

}  // namespace
