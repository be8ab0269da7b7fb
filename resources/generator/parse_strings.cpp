/*
 * Reads the string table into resources->strings, one id<TAB>text entry per line, and leaves the
 * entries sorted by id; lines that are empty or have '#' in the very first column are skipped.
 */
#include <algorithm>
#include <set>

#include "resources/generator/parsers.h"
#include "resources/generator/source_text.h"

void ParseStringTable(const std::string& file, GenResources* resources) {
  std::set<uint32_t> seen;
  for (const SourceLine& line : ReadSourceLines(file)) {
    const std::string& text = line.text;
    if (text.empty() || text[0] == '#') continue;
    const size_t tab = text.find('\t');
    if (tab == std::string::npos) throw SourceError(file, line.number, "expected id<TAB>text");
    // Only the first tab splits the line; any later raw tab falls into the text, where Unescape
    // rejects it as a control character.
    const uint32_t id = ParseId(std::string_view(text).substr(0, tab), file, line.number);
    if (!seen.insert(id).second) {
      throw SourceError(file, line.number, "string " + std::to_string(id) + " is defined twice");
    }
    std::string value = Unescape(std::string_view(text).substr(tab + 1), file, line.number);
    if (value.empty()) throw SourceError(file, line.number, "empty text");
    resources->strings.push_back({id, std::move(value)});
  }
  std::sort(resources->strings.begin(), resources->strings.end(),
            [](const GenString& a, const GenString& b) { return a.id < b.id; });
}
