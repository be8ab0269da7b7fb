/*
 * Moves a read cursor over a StrPP by shifting its view start. Every cursor step goes through
 * SetViewStart, and Length and View measure only what lies past the cursor. Assigning a whole text
 * rewinds before the view is replaced.
 */
#include "util/parse_string.h"

#include <istream>
#include <ostream>

#include "util/multibyte.h"

ParseString::ParseString(const char* text) : StrPP(text) {}
ParseString::ParseString(const StrPP& text) : StrPP(text) {}
ParseString::ParseString(const ParseString& other) : StrPP(other) {}

void ParseString::AssignPart(const StrPP&, int32_t, int32_t) {}
void ParseString::AssignPart(const char*, int32_t, int32_t) {}
void ParseString::AssignRepeated(char, int32_t) {}

void ParseString::Assign(const StrPP& source) {
  // Copied first: `source` may be this string's own view.
  const std::string text(source.View());
  // Rewinding first gives the new text a cursor at its start.
  Rewind();
  SetView(text);
}

void ParseString::Assign(const char* text) {
  const std::string copy(text == nullptr ? "" : text);
  Rewind();
  SetView(copy);
}

StrPP& ParseString::operator=(double) { return EmptyString(); }
StrPP& ParseString::operator=(float) { return EmptyString(); }
StrPP& ParseString::operator=(int32_t) { return EmptyString(); }
StrPP& ParseString::operator=(long) { return EmptyString(); }
StrPP& ParseString::operator=(const StrPP& source) {
  Assign(source);
  return *this;
}
StrPP& ParseString::operator=(const char* text) {
  Assign(text);
  return *this;
}
StrPP& ParseString::operator=(char c) {
  AssignRepeated(c, 1);
  return *this;
}
ParseString& ParseString::operator=(const ParseString& other) {
  Assign(other);
  return *this;
}

void ParseString::AppendChar(char c) { Append(c); }

void ParseString::Rewind() { SetViewStart(0); }

void ParseString::SetPosition(int32_t position) {
  // The bound is the whole text, not the remaining view, so the cursor may also move backwards
  // here.
  if (position < 0 || position > total_length()) return;
  SetViewStart(position);
}

void ParseString::Advance(int32_t count) {
  if (count < 0 || count > Length()) return;
  SetViewStart(view_start() + count);
}

void ParseString::Advance() {
  // At the end of the view CharacterLength is 0, so the cursor stays where it is.
  Advance(static_cast<int32_t>(CharacterLength(View())));
}

void ParseString::Back(int32_t count) {
  if (count < 0 || count > view_start()) return;
  SetViewStart(view_start() - count);
}

void ParseString::Back() {
  // The character before the cursor begins at the nearest byte that is not a continuation
  // byte, unless that byte does not lead a character reaching the cursor.
  const int32_t cursor = view_start();
  if (cursor == 0) return;
  // The whole text must be in view to look behind the cursor.
  SetViewStart(0);
  const std::string_view whole = View();
  // At most three continuation bytes are crossed. Example: "a" followed by a lone 0xA9, with the
  // cursor at 2, scans back to 0; but 'a' is one byte, not two, so the cursor steps back only one
  // byte.
  int32_t start = cursor - 1;
  while (start > 0 && cursor - start < 4 &&
         (static_cast<unsigned char>(whole[start]) & 0xC0) == 0x80) {
    --start;
  }
  if (CharacterLength(whole.substr(start)) != static_cast<size_t>(cursor - start)) {
    start = cursor - 1;
  }
  SetViewStart(start);
}

char ParseString::PeekAt(int32_t index) const {
  if (index < 0 || index >= Length()) return '\0';
  return Text()[index];
}

std::ostream& operator<<(std::ostream& stream, const ParseString& text) {
  return stream << static_cast<const StrPP&>(text);
}

std::istream& operator>>(std::istream& stream, ParseString& text) {
  return stream >> static_cast<StrPP&>(text);
}
