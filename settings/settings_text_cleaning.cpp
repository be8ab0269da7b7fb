#include "settings/settings_text_cleaning.h"

#include <utility>

#include "platform/ui/dialog_control.h"

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// Calls `line` for each line of `text`; text after the last line break is a line only when
// there is some, so a list ending in a line break has no empty line after it.
template <typename Line>
void ForEachLine(std::string_view text, Line line) {
  while (!text.empty()) {
    const size_t end = text.find(kLineBreak);
    line(text.substr(0, end));
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + kLineBreak.size());
  }
}

// `line` cut to `most` characters; `*cut` set when it was longer.
std::string_view Bounded(std::string_view line, size_t most, bool* cut) {
  const std::string_view kept = CutToCharacters(line, most);
  if (kept.size() != line.size()) *cut = true;
  return kept;
}

}  // namespace

bool IsAsciiBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view TrimAsciiBlanksLeft(std::string_view text) {
  while (!text.empty() && IsAsciiBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimAsciiBlanksRight(std::string_view text) {
  while (!text.empty() && IsAsciiBlank(text.back())) text.remove_suffix(1);
  return text;
}

CleanedAuditList CleanAuditList(std::string_view text) {
  CleanedAuditList cleaned;
  ForEachLine(text, [&](std::string_view line) {
    line = Bounded(TrimAsciiBlanksLeft(TrimAsciiBlanksRight(line)), kAuditLineMostCharacters,
                   &cleaned.cut);
    if (line.empty()) return;
    cleaned.text.append(line).append(kLineBreak);
  });
  return cleaned;
}

CleanedPlantAreas CleanPlantAreas(std::string_view text) {
  CleanedPlantAreas cleaned;
  ForEachLine(text, [&](std::string_view line) {
    line = Bounded(TrimAsciiBlanksLeft(TrimAsciiBlanksRight(line)), kPlantAreaMostCharacters,
                   &cleaned.cut);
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
