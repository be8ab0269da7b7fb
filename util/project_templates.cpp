/*
 * Reads the project template list from Templates.ini, and reads and writes each template's files
 * and the default template as machine registry text under the product key's "Templates" key.
 * TemplatesIni looks up the ini path again on every call, through the "Templates Dir"
 * configuration value and MapDrivePath. GetTemplateFrom parses one numbered entry, and GetTemplate
 * and FindTemplate build on it.
 */
#include "util/project_templates.h"

#include <algorithm>
#include <optional>

#include "platform/system/drive_paths.h"
#include "platform/system/profile.h"
#include "util/machine_registry_text.h"
#include "util/registry_configuration.h"

namespace {

constexpr char kTemplatesSection[] = "Templates";
constexpr size_t kEntryBuffer = 512;
constexpr size_t kFileBuffer = 260;
constexpr size_t kDefaultTemplateBuffer = 1024;

std::string TemplatesKey() { return std::string(kProductKey) + "\\Templates"; }
std::string TemplateKey(const char* name) {
  return TemplatesKey() + "\\" + (name != nullptr ? name : "");
}

// The local path of "Templates.ini"; none without a templates folder or when the path is refused.
std::optional<std::string> TemplatesIni() {
  const std::optional<std::string> folder =
      ReadMachineText(kConfigurationKey, "Templates Dir", kFileBuffer);
  if (!folder || folder->empty()) return std::nullopt;
  std::string path = MapDrivePath(*folder + "\\Templates.ini");
  if (path.empty()) return std::nullopt;
  return path;
}

BOOL Answer(bool ok) { return ok ? TRUE : FALSE; }

BOOL GetTemplateFrom(const std::string& ini, int index, std::string* name, std::string* folder,
                     std::string* help) {
  // A missing key yields the default "", which the ";" test then rejects; longer values are cut to
  // the buffer.
  char entry[kEntryBuffer] = {};
  const std::string key = std::to_string(index);
  GetPrivateProfileStringA(kTemplatesSection, key.c_str(), "", entry, sizeof entry, ini.c_str());
  const std::string text(entry);
  const size_t first = text.find(';');
  // "Web;web" gives help NoDocumentation.htm, "Web;web;w.htm" gives help "w.htm" and "a;b;" gives
  // an empty help. "Web" and "Web;" fail, while ";web" passes with an empty name.
  if (first == std::string::npos || first + 1 == text.size()) return FALSE;
  const std::string rest = text.substr(first + 1);
  const size_t second = rest.find(';');
  *name = text.substr(0, first);
  *folder = rest.substr(0, second);
  *help = second == std::string::npos ? kNoDocumentationHelp : rest.substr(second + 1);
  return TRUE;
}

}  // namespace

BOOL GetTemplate(int index, std::string* name, std::string* folder, std::string* help) {
  name->clear();
  folder->clear();
  help->clear();
  // Template 0 is answered without reading the ini at all.
  if (index == 0) {
    *name = kBuiltInTemplateName;
    *help = kBuiltInTemplateHelp;
    return TRUE;
  }
  const std::optional<std::string> ini = TemplatesIni();
  if (!ini) return FALSE;
  return GetTemplateFrom(*ini, index, name, folder, help);
}

int FindTemplate(const char* name, std::string* folder, std::string* help) {
  folder->clear();
  help->clear();
  const std::optional<std::string> ini = TemplatesIni();
  if (!ini || name == nullptr) return -1;
  // The count is read as a signed number: a negative one lists nothing.
  const int count = std::clamp(
      static_cast<int>(GetPrivateProfileIntA(kTemplatesSection, "Count", 0, ini->c_str())), 0,
      kMaxTemplateCount);
  std::string entry_name;
  for (int i = 1; i <= count; ++i) {
    // Cleared in every round, so after a failed last entry both outputs are empty.
    folder->clear();
    help->clear();
    // The names are compared byte for byte, so case counts.
    if (GetTemplateFrom(*ini, i, &entry_name, folder, help) && entry_name == name) return i;
  }
  return -1;
}

BOOL GetTemplateFiles(const char* name, std::string* file, std::string* help) {
  file->clear();
  help->clear();
  const std::string key = TemplateKey(name);
  const std::optional<std::string> template_file = ReadMachineText(key, "Template File", kFileBuffer);
  if (!template_file) return FALSE;
  *file = *template_file;
  *help = ReadMachineText(key, "HTML File", kFileBuffer).value_or(kNoDocumentationHelp);
  return TRUE;
}

BOOL SetTemplateFiles(const char* name, const char* file, const char* help) {
  const std::string key = TemplateKey(name);
  // The second write runs only when the first one succeeds. Null texts are written as empty ones.
  return Answer(WriteMachineText(key, "Template File", file != nullptr ? file : "") &&
                WriteMachineText(key, "HTML File", help != nullptr ? help : ""));
}

BOOL GetDefaultTemplate(std::string* name) {
  const std::optional<std::string> value =
      ReadMachineText(TemplatesKey(), "Default Template", kDefaultTemplateBuffer);
  *name = value.value_or("");
  return Answer(value.has_value());
}

BOOL SetDefaultTemplate(const char* name) {
  return Answer(WriteMachineText(TemplatesKey(), "Default Template", name != nullptr ? name : ""));
}
