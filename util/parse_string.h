// ParseString: a StrPP with a read cursor. As a StrPP it shows only the text from the cursor
// on; Rewind shows the whole text again. Assigning a whole text resets the cursor, appending
// keeps it (the view ends where the text ends, so appending to the view appends to the text),
// and the assignments of parts, repeated characters and numbers do nothing.
#pragma once

#include <cstdint>

#include "util/str_pp.h"

class ParseString : public StrPP {
 public:
  ParseString() = default;
  ParseString(const char* text);  // NOLINT: texts convert to parse strings, as to strings
  explicit ParseString(const StrPP& text);
  ParseString(const ParseString& other);
  ParseString(ParseString&& other) noexcept = default;
  ~ParseString() override = default;

  void AssignPart(const StrPP& source, int32_t position, int32_t count) override;
  void Assign(const StrPP& source) override;
  void AssignPart(const char* text, int32_t position, int32_t count) override;
  void Assign(const char* text) override;
  void AssignRepeated(char c, int32_t count) override;
  // These change nothing and answer the library's empty string.
  StrPP& operator=(double value) override;
  StrPP& operator=(float value) override;
  StrPP& operator=(int32_t value) override;
  StrPP& operator=(long value) override;
  StrPP& operator=(const StrPP& source) override;
  StrPP& operator=(const char* text) override;
  StrPP& operator=(char c) override;
  virtual void AppendChar(char c);

  ParseString& operator=(const ParseString& other);
  ParseString& operator=(ParseString&& other) noexcept = default;

  int32_t Position() const { return view_start(); }
  void Rewind();
  // No change when `position` lies outside the text.
  void SetPosition(int32_t position);
  // By `count` bytes (no change past either end), or by one character.
  void Advance(int32_t count);
  void Advance();
  void Back(int32_t count);
  void Back();
  // The byte `index` bytes past the cursor, 0 outside the view.
  char PeekAt(int32_t index) const;
};

std::ostream& operator<<(std::ostream& stream, const ParseString& text);
std::istream& operator>>(std::istream& stream, ParseString& text);
