// Two ways of cutting a multibyte string into fields: NextToken walks a string token by token
// over a set of delimiter characters (the e-mail query walks its list of users with it);
// CsvLine and ParseCsvLine split one line of comma-separated values with double-quoted fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Answers the token at *position of `source` and moves *position behind the delimiter that
// ends it, or to -1 when no token is left after this one. A walk starts at 0 and stops once
// *position is -1 after a call; the token of that call still counts. Tokens are not trimmed and
// are empty between adjacent delimiters; a delimiter that ends the source ends the walk without
// an empty last token. `delimiters` is a set of single bytes; `found`, when given, receives the
// delimiter that ended the token, or 0 when the token ran to the end.
std::string NextToken(int32_t* position, std::string_view source, std::string_view delimiters,
                      char* found);

// One line of comma-separated values. A field in double quotes may hold commas but never a
// double quote: there is no doubling escape.
class CsvLine {
 public:
  virtual ~CsvLine() = default;

  // False when a quoted field is not closed; the fields found before it stay in fields().
  bool Parse(std::string_view line);
  const std::vector<std::string>& fields() const { return fields_; }

 private:
  std::vector<std::string> fields_;
};

// True with the line's fields in *fields, or false with *fields emptied.
bool ParseCsvLine(std::string_view line, std::vector<std::string>* fields);
