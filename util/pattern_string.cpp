/*
 * Compiles pattern text into the program that searches use. The constructors compile only a
 * non-empty pattern. SetPattern replaces the text and recompiles, and Compile rewinds the parse
 * position and then compiles the whole text.
 */
#include "util/pattern_string.h"

PatternString::PatternString(const StrPP& pattern) : ParseString(pattern) {
  if (Length() > 0) Compile();
}

PatternString::PatternString(const char* pattern) : ParseString(pattern) {
  if (Length() > 0) Compile();
}

const std::string& PatternString::SetPattern(const char* pattern) {
  Assign(pattern);
  return Compile();
}

const std::string& PatternString::SetPattern(const StrPP& pattern) {
  Assign(pattern);
  return Compile();
}

const std::string& PatternString::Compile() {
  Rewind();
  program_ = CompileRegex(View());
  return program_.code;
}

const PatternString& BlanksPattern() {
  // Built once, on the first call.
  static const PatternString blanks("[ \t]+");
  return blanks;
}
