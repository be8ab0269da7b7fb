// PatternString: a regular expression, its pattern text held as a ParseString and compiled into
// a byte program. An empty program means no valid pattern: it never matches.
//
// Syntax: alternatives separated by '|', each non-empty and optionally starting with '^';
// atoms '.', '$' (the end of the subject wherever it stands), '(' pattern ')' (grouping only),
// '[' class ']' and single bytes, each followed by at most one of '*', '+', '?'. Escapes: \b
// backspace, \f, \n, \r, \t, one to three octal digits (modulo 256), any other character
// itself. A class may start with '^' (negation) and holds single bytes and ranges a-b, at most
// 255 member bytes; a ']' first closes it (an empty class), a '-' first or last is literal.
// Groups nest at most 100 deep; a quantified atom compiles to at most 253 bytes and the whole
// program to at most 1024.
#pragma once

#include <string>

#include "util/parse_string.h"
#include "util/regex_program.h"

class PatternString : public ParseString {
 public:
  PatternString() = default;
  explicit PatternString(const StrPP& pattern);
  explicit PatternString(const char* pattern);

  // The compiled program's code, empty when the pattern is not valid.
  const std::string& SetPattern(const char* pattern);
  const std::string& SetPattern(const StrPP& pattern);
  const std::string& Compile();

  const RegexProgram& program() const { return program_; }

 private:
  RegexProgram program_;
};

// The library's pattern for runs of blanks and tabs, "[ \t]+".
const PatternString& BlanksPattern();
