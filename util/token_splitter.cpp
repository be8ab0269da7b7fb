#include "util/token_splitter.h"

#include <limits>

std::string NextToken(int32_t* position, std::string_view source, std::string_view delimiters,
                      char* found) {
  const int64_t start = *position < 0 ? 0 : *position;
  const std::string_view rest =
      start >= static_cast<int64_t>(source.size()) ? std::string_view() : source.substr(start);
  const size_t i = rest.find_first_of(delimiters);
  if (i == std::string_view::npos) {
    *position = -1;
    if (found != nullptr) *found = 0;
    return std::string(rest);
  }
  if (found != nullptr) *found = rest[i];
  // The position moves from where the caller had it, even when that was negative; a source too
  // long for the 32-bit position ends the walk rather than wrapping it.
  const int64_t next = static_cast<int64_t>(*position) + static_cast<int64_t>(i) + 1;
  if (i + 1 == rest.size() || next > std::numeric_limits<int32_t>::max()) {
    *position = -1;
  } else {
    *position = static_cast<int32_t>(next);
  }
  return std::string(rest.substr(0, i));
}

bool CsvLine::Parse(std::string_view line) {
  fields_.clear();
  std::string_view rest = line;
  for (;;) {
    if (!rest.empty() && rest.front() == '"') {
      const size_t close = rest.find('"', 1);
      if (close == std::string_view::npos) return false;
      fields_.emplace_back(rest.substr(1, close - 1));
      // The character behind the closing quote is taken as the separator without looking at it.
      rest = close + 2 >= rest.size() ? std::string_view() : rest.substr(close + 2);
      continue;
    }
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos) {
      fields_.emplace_back(rest);
      return true;
    }
    fields_.emplace_back(rest.substr(0, comma));
    rest.remove_prefix(comma + 1);
  }
}

bool ParseCsvLine(std::string_view line, std::vector<std::string>* fields) {
  CsvLine parsed;
  if (!parsed.Parse(line)) {
    fields->clear();
    return false;
  }
  *fields = parsed.fields();
  return true;
}
