// Names in code page 1252: the bytes a name has there, and comparisons that fold exactly the
// code page's capitals and never make names equal that differ beyond case.
#include <gtest/gtest.h>

#include "platform/text/cp1252_case.h"

TEST(Cp1252Case, NamesBecomeCodePageBytesWithQuestionMarksForTheRest) {
  std::string bytes;
  EXPECT_TRUE(ToCp1252(u"M\u00fcller\u20ac\u0178", &bytes));
  EXPECT_EQ(bytes, "M\xFCller\x80\x9F");
  EXPECT_FALSE(ToCp1252(u"PC\u0394\u0081", &bytes));  // a Greek letter, an undefined byte
  EXPECT_EQ(bytes, "PC??");
}

TEST(Cp1252Case, FoldingCoversTheCodePagesCapitalsOnly) {
  int folded = 0;
  for (int byte = 0; byte < 256; ++byte) {
    const uint8_t lower = FoldCp1252Lower(static_cast<uint8_t>(byte));
    if (lower != byte) ++folded;
  }
  EXPECT_EQ(folded, 26 + 23 + 7 + 4);
  EXPECT_EQ(FoldCp1252Lower(0xD7), 0xD7);  // the multiplication sign
  EXPECT_EQ(FoldCp1252Lower(0xDF), 0xDF);  // sharp s has no capital here
  EXPECT_EQ(FoldCp1252Lower(0x9F), 0xFF);

  const struct {
    const char16_t* a;
    const char16_t* b;
    bool equal;
  } cases[] = {
      {u"M\u00dcLLER-PC", u"m\u00fcller-pc", true},
      {u"\u0160KODA", u"\u0161koda", true},
      {u"\u0178", u"\u00ff", true},
      {u"PC\u0394", u"PC\u0398", false},  // outside the code page: compared as they are
      {u"PC\u0394", u"PC?", false},
      {u"PC\u0394", u"pc\u0394", true},
      {u"abc", u"abcd", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EqualsIgnoringCp1252Case(c.a, c.b), c.equal);
  }
}
