// Token walks and CSV lines, case by case, including the odd corners callers rely on: no empty
// last token after a closing delimiter, the unexamined separator behind a closing quote, and the
// empty field after a quoted field that ends the line.
#include "util/token_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Step {
  std::string token;
  int32_t position;
  char found;
};

// Walks `source` from `start` the way callers do: until the position is -1 after a call.
std::vector<Step> Walk(std::string_view source, std::string_view delimiters, int32_t start = 0) {
  std::vector<Step> steps;
  int32_t position = start;
  do {
    char found = 'x';
    std::string token = NextToken(&position, source, delimiters, &found);
    steps.push_back({token, position, found});
  } while (position != -1 && steps.size() < 100);
  return steps;
}

bool operator==(const Step& a, const Step& b) {
  return a.token == b.token && a.position == b.position && a.found == b.found;
}

void PrintTo(const Step& s, std::ostream* os) {
  *os << "{\"" << s.token << "\", " << s.position << ", " << static_cast<int>(s.found) << "}";
}

TEST(NextToken, WalksAsCallersSeeIt) {
  const struct {
    const char* source;
    const char* delimiters;
    int32_t start;
    std::vector<Step> expected;
  } cases[] = {
      {"a;b", ";", 0, {{"a", 2, ';'}, {"b", -1, 0}}},
      {"a;;b", ";", 0, {{"a", 2, ';'}, {"", 3, ';'}, {"b", -1, 0}}},
      {"a;", ";", 0, {{"a", -1, ';'}}},
      {"", ";", 0, {{"", -1, 0}}},
      {";", ";", 0, {{"", -1, ';'}}},
      {" a , b ", ",", 0, {{" a ", 4, ','}, {" b ", -1, 0}}},  // not trimmed
      {"a;b,c", ";,", 0, {{"a", 2, ';'}, {"b", 4, ','}, {"c", -1, 0}}},
      {"abc", "", 0, {{"abc", -1, 0}}},  // no delimiters: the whole rest
      {"a;b", ";", 2, {{"b", -1, 0}}},
      {"a;b", ";", 3, {{"", -1, 0}}},    // at the end: empty rest
      {"a;b", ";", 900, {{"", -1, 0}}},  // past the end
      // A negative position reads from the start but advances from where it was.
      {"ab;cd;e", ";", -1, {{"ab", 2, ';'}, {"", 3, ';'}, {"cd", 6, ';'}, {"e", -1, 0}}},
      {"x\xC3\xA9;y", ";", 0, {{"x\xC3\xA9", 4, ';'}, {"y", -1, 0}}},  // bytes of UTF-8 kept
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Walk(c.source, c.delimiters, c.start), c.expected)
        << "source \"" << c.source << "\" from " << c.start;
  }
}

TEST(NextToken, FoundMayBeNull) {
  int32_t position = 0;
  EXPECT_EQ(NextToken(&position, "a;b", ";", nullptr), "a");
  EXPECT_EQ(position, 2);
  EXPECT_EQ(NextToken(&position, "a;b", ";", nullptr), "b");
  EXPECT_EQ(position, -1);
}

TEST(CsvLine, SplitsFieldsAndQuotedFields) {
  using Fields = std::vector<std::string>;
  const struct {
    const char* line;
    bool ok;
    Fields fields;  // what the object holds afterwards
  } cases[] = {
      {"x,\"y,z\",w", true, {"x", "y,z", "w"}},
      {"\"a\"", true, {"a", ""}},
      {"\"a", false, {}},
      {"", true, {""}},
      {"a,,b,", true, {"a", "", "b", ""}},
      {",", true, {"", ""}},
      {"\"\"", true, {"", ""}},
      {"\"a\",b", true, {"a", "b"}},
      {"\"a\"Xb,c", true, {"a", "b", "c"}},  // the character behind the quote is skipped unseen
      {"a\"b,c", true, {"a\"b", "c"}},       // a quote inside an unquoted field is text
      {"x,\"y", false, {"x"}},               // what was found before the open quote stays
  };
  for (const auto& c : cases) {
    CsvLine line;
    EXPECT_EQ(line.Parse(c.line), c.ok) << c.line;
    EXPECT_EQ(line.fields(), c.fields) << c.line;
  }
}

TEST(CsvLine, ParseStartsAfresh) {
  CsvLine line;
  ASSERT_TRUE(line.Parse("a,b,c"));
  ASSERT_TRUE(line.Parse("d"));
  EXPECT_EQ(line.fields(), std::vector<std::string>{"d"});
}

TEST(ParseCsvLine, CopiesFieldsOrEmptiesTheCallersArray) {
  std::vector<std::string> fields = {"old"};
  EXPECT_TRUE(ParseCsvLine("x,\"y,z\",w", &fields));
  EXPECT_EQ(fields, (std::vector<std::string>{"x", "y,z", "w"}));
  EXPECT_FALSE(ParseCsvLine("x,\"y", &fields));
  EXPECT_TRUE(fields.empty());
}

}  // namespace
