// The parse string's cursor: what resets it, what keeps it, the text before it surviving a new
// buffer, and the operations that do nothing on a parse string.
#include "util/parse_string.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

TEST(ParseString, AssigningResetsTheCursorAndAppendingKeepsIt) {
  ParseString text("hello world");
  text.SetPosition(6);
  EXPECT_STREQ(text.Text(), "world");
  EXPECT_EQ(text.Length(), 5);

  // Growing far past the buffer keeps the text before the cursor.
  text += std::string(100, '!').c_str();
  EXPECT_EQ(text.Position(), 6);
  EXPECT_EQ(text.Length(), 105);
  text.Rewind();
  EXPECT_EQ(text.View(), "hello world" + std::string(100, '!'));

  text.SetPosition(6);
  text = "again";
  EXPECT_EQ(text.Position(), 0);
  EXPECT_STREQ(text.Text(), "again");

  text.SetPosition(2);
  text.Assign(StrPP("xy"));
  EXPECT_EQ(text.Position(), 0);
  std::istringstream("word") >> text;
  EXPECT_EQ(text.Position(), 0);
  EXPECT_STREQ(text.Text(), "word");
}

TEST(ParseString, EditsWorkOnTheViewAndKeepTheTextBeforeIt) {
  ParseString text("key=value");
  text.SetPosition(4);
  text.Insert(0, StrPP(std::string(40, '<').c_str()));
  text.Delete(40, 0);
  text.ToUpper();
  text.Rewind();
  EXPECT_EQ(text.View(), "key=" + std::string(40, '<'));
}

TEST(ParseString, PartsRepeatsAndNumbersDoNothing) {
  ParseString text("abc");
  text.AssignPart("xyz", 0, 2);
  text.AssignPart(StrPP("xyz"), 0, 2);
  text.AssignRepeated('q', 3);
  text = 'q';
  StrPP& answer = (text = 2.5);
  EXPECT_EQ(&answer, &EmptyString());
  EXPECT_EQ(&(text = 7), &EmptyString());
  EXPECT_STREQ(text.Text(), "abc");
  EXPECT_STREQ(EmptyString().Text(), "");
}

TEST(ParseString, CursorMovesStayInsideTheText) {
  ParseString text("a\xC3\xA9z");  // a, e-acute (two bytes), z
  text.Advance();
  EXPECT_EQ(text.Position(), 1);
  text.Advance();
  EXPECT_EQ(text.Position(), 3);
  EXPECT_EQ(text.PeekAt(0), 'z');
  EXPECT_EQ(text.PeekAt(1), '\0');
  EXPECT_EQ(text.PeekAt(-1), '\0');
  text.Back();
  EXPECT_EQ(text.Position(), 1);
  text.Advance(10);  // past the end: no change
  text.Back(2);      // before the start: no change
  text.SetPosition(5);
  EXPECT_EQ(text.Position(), 1);
  text.Advance(3);
  EXPECT_EQ(text.Position(), 4);
  EXPECT_EQ(text.Length(), 0);
  // An ill-formed byte is one character each way.
  ParseString bad("\x80\x80");
  bad.Advance();
  EXPECT_EQ(bad.Position(), 1);
  bad.Advance();
  bad.Back();
  EXPECT_EQ(bad.Position(), 1);
}

TEST(ParseString, CopiesTakeTheViewAndDetachHandsOverTheWholeBuffer) {
  ParseString text("abcdef");
  text.SetPosition(2);
  const ParseString copy(text);
  EXPECT_STREQ(copy.Text(), "cdef");
  EXPECT_EQ(copy.Position(), 0);
  std::unique_ptr<char[]> buffer = text.Detach();
  EXPECT_STREQ(buffer.get(), "abcdef");
  EXPECT_EQ(text.Position(), 0);
  EXPECT_EQ(text.Length(), 0);
}

}  // namespace
