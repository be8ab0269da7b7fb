// The compiled form of a regular expression: a byte program and the tables the matcher reads
// beside it. Codes: 'c' b (the byte b), '.' (any byte), '$' (the end of the subject), '^' (the
// subject's first byte), '[' n m... and ']' n m... (a byte among, or not among, n members),
// '*' '+' '?' n code... (the n bytes of an atom's code repeated), '|' A 'e' (an alternative,
// A holding the rest of its scope; the last alternative follows directly) and 'e' (the end of
// an alternative's scope or of the program).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct RegexQuantifier {
  char kind = '*';
  uint16_t body_start = 0;
  uint16_t body_end = 0;
  int16_t parent = -1;  // the quantifier whose body holds this one, -1 at the top
};

struct RegexProgram {
  std::string code;  // empty: no valid pattern
  std::vector<RegexQuantifier> quantifiers;
  // Per code offset: the quantifier that starts there, or where the alternative after a '|'
  // there begins.
  std::vector<int16_t> quantifier_at;
  std::vector<uint16_t> next_alternative;
};

inline constexpr size_t kMaxRegexProgram = 1024;
inline constexpr size_t kMaxRegexClassMembers = 255;
inline constexpr size_t kMaxQuantifiedAtom = 253;
inline constexpr int kMaxRegexNesting = 100;

// The program for `pattern`, with an empty code when the pattern is not valid.
RegexProgram CompileRegex(std::string_view pattern);
