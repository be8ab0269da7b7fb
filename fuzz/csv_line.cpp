// Feeds arbitrary text to the token walk and the CSV line parser. Besides no crash: a walk ends
// within one step per byte and its tokens and delimiters give back the source, and every field
// of a parsed line is a piece of the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/token_splitter.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte says how many of the following bytes are the delimiter set.
  const size_t delimiter_count = data[0] % 4;
  if (size < 1 + delimiter_count) return 0;
  const std::string_view delimiters(reinterpret_cast<const char*>(data + 1), delimiter_count);
  const std::string_view source(reinterpret_cast<const char*>(data + 1 + delimiter_count),
                                size - 1 - delimiter_count);

  std::string rebuilt;
  int32_t position = 0;
  size_t steps = 0;
  do {
    char found = 0;
    const std::string token = NextToken(&position, source, delimiters, &found);
    Check(++steps <= source.size() + 1);
    rebuilt += token;
    if (found != 0) rebuilt.push_back(found);
  } while (position != -1);
  // A delimiter that is the zero byte cannot be told from "none found".
  if (delimiters.find('\0') == std::string_view::npos) Check(rebuilt == source);

  std::vector<std::string> fields;
  const bool parsed = ParseCsvLine(source, &fields);
  if (!parsed) Check(fields.empty());
  for (const std::string& field : fields) {
    Check(field.size() <= source.size());
    Check(source.find(field) != std::string_view::npos);
  }
  return 0;
}
