// What `show` prints of a value and what `set` takes: the printed form of every value type a
// record or a permission set carries reads back as the same value of that type, and a text
// that is no value of the type is refused rather than guessed.
#include <gtest/gtest.h>

#include <string>

#include "apps/gatrix-host/property_lines.h"
#include "platform/automation/date.h"

namespace {

TEST(PropertyLines, PrintedValuesReadBackAsTheSameValue) {
  const struct {
    const char* text;
    VARTYPE type;
  } cases[] = {
      {"-1", VT_BOOL}, {"0", VT_BOOL}, {"-32768", VT_I2}, {"255", VT_UI1},
      {"-2147483648", VT_I4}, {"4294967295", VT_UI4}, {"2024-02-29 23:59:58", VT_DATE},
      {"Operators", VT_BSTR}, {"", VT_BSTR},
  };
  for (const auto& c : cases) {
    Variant value;
    ASSERT_TRUE(ParsePropertyValue(c.text, c.type, &value)) << c.text;
    EXPECT_EQ(value->vt, c.type) << c.text;
    EXPECT_EQ(PropertyValueField(*value.Get()), c.text) << c.text;
  }
}

TEST(PropertyLines, TakesTheUsualBooleanWordsAndRefusesWhatIsNoValueOfTheType) {
  Variant value;
  ASSERT_TRUE(ParsePropertyValue("true", VT_BOOL, &value));
  EXPECT_EQ(value->boolVal, VARIANT_TRUE);
  ASSERT_TRUE(ParsePropertyValue("1", VT_BOOL, &value));
  EXPECT_EQ(value->boolVal, VARIANT_TRUE);
  ASSERT_TRUE(ParsePropertyValue("+7", VT_I4, &value));
  EXPECT_EQ(value->lVal, 7);

  const struct {
    const char* text;
    VARTYPE type;
  } refused[] = {
      {"yes", VT_BOOL}, {"2", VT_BOOL}, {"32768", VT_I2}, {"-1", VT_UI1}, {"1.5", VT_I4},
      {"", VT_I4}, {" 1", VT_I4}, {"1 ", VT_I4}, {"2147483648", VT_I4},
      {"2024-02-30 00:00:00", VT_DATE}, {"2024-01-01", VT_DATE}, {"2024-01-01 00:00:00x", VT_DATE},
      {"bad\xff", VT_BSTR}, {"x", VT_DISPATCH},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(ParsePropertyValue(c.text, c.type, &value)) << c.text << " as " << c.type;
  }
}

TEST(PropertyLines, TextsAreEscapedAndValuesWithoutAScalarPrintEmpty) {
  Variant text;
  text->vt = VT_BSTR;
  text->bstrVal = SysAllocStringLen(u"a\tb\\\xD800", 5);
  EXPECT_EQ(PropertyValueField(*text.Get()), "a\\tb\\\\\\uD800");
  Variant empty;
  EXPECT_EQ(PropertyValueField(*empty.Get()), "");
  Variant date;
  date->vt = VT_DATE;
  date->date = 2.75;  // 1900-01-01 18:00
  EXPECT_EQ(PropertyValueField(*date.Get()), "1900-01-01 18:00:00");
}

}  // namespace
