#include "settings/settings_text_cleaning.h"


#include "platform/ui/dialog_control.h"

namespace {

constexpr std::string_view kLineBreak = "\r\n";

bool IsAsciiBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view TrimAsciiBlanks(std::string_view text) {
  while (!text.empty() && IsAsciiBlank(text.back())) text.remove_suffix(1);
  while (!text.empty() && IsAsciiBlank(text.front())) text.remove_prefix(1);
  return text;
}

// Calls `line` for each line of `text`, trimmed and cut to `most` characters; `*cut` is set
// when one was longer. Text after the last line break is a line only when there is some, so a
// list ending in a line break has no empty line after it.
template <typename Line>
void ForEachCleanLine(std::string_view text, size_t most, bool* cut, Line line) {
  while (!text.empty()) {
    const size_t end = text.find(kLineBreak);
    const std::string_view trimmed = TrimAsciiBlanks(text.substr(0, end));
    const std::string_view kept = CutToCharacters(trimmed, most);
    if (kept.size() != trimmed.size()) *cut = true;
    line(kept);
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + kLineBreak.size());
  }
}

}  // namespace

CleanedAuditList CleanAuditList(std::string_view text) {
  CleanedAuditList cleaned;
  ForEachCleanLine(text, kAuditLineMostCharacters, &cleaned.cut, [&](std::string_view line) {
    if (!line.empty()) cleaned.text.append(line).append(kLineBreak);
  });
  return cleaned;
}

CleanedPlantAreas CleanPlantAreas(std::string_view text) {
  CleanedPlantAreas cleaned;
  ForEachCleanLine(text, kPlantAreaMostCharacters, &cleaned.cut, [&](std::string_view line) {
    if (!line.empty()) cleaned.names.Add(std::string(line));
    cleaned.text.append(line).append(kLineBreak);
  });
  return cleaned;
}

std::string SortedPlantAreas(StringList names) {
  names.SortNoCase(true);
  std::string result;
  for (const std::string& name : names.names()) result.append(name).append(kLineBreak);
  return result;
}
