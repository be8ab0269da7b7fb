// Reading helpers shared by the parsers of the string table and the menu/dialog script: line
// splitting, ids, escapes and UTF-8 checks, each reporting faults as file:line errors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SourceLine {
  int number = 0;
  std::string text;
};

// The file's lines without their line ends; throws SourceError when it cannot be read.
std::vector<SourceLine> ReadSourceLines(const std::string& file);

// A resource id: decimal, 1 to 65535.
uint32_t ParseId(std::string_view text, const std::string& file, int line);

// Replaces \n \t \\ \" and rejects any other escape, a lone backslash at the end and text that
// is not well-formed UTF-8 or holds a control character.
std::string Unescape(std::string_view text, const std::string& file, int line);

// Splits a script line into words and quoted texts (returned unescaped, flagged as quoted).
struct Token {
  std::string text;
  bool quoted = false;
};
std::vector<Token> Tokenize(std::string_view line, const std::string& file, int number);
