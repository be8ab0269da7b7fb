/*
 * Finds, loads and checks the extension's language library. LoadLanguageLibrary first records the
 * runtime locale. It then tries the user's locale abbreviation, its primary language's, and "ENU"
 * in turn, building each path with LanguageLibraryPath. When nothing loads and show_errors is set,
 * an error box names the last path tried. When a library loads with a file version different from
 * the module's, the text goes to the log file if one exists. Otherwise it goes to a warning box,
 * unless the base name is exempt or show_errors is off.
 */
#include "module/language_library.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "platform/modules/file_version.h"
#include "platform/registry/registry.h"
#include "platform/system/drive_paths.h"
#include "platform/system/locale.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"

namespace {

constexpr char kMissingText[] =
    "Unable to load language file %s.\nPlease re-install the software.";
constexpr char kVersionText[] =
    "Language file is a different version.\n\n%s:\t%s\n%s:\t%s\n\nPlease re-install the "
    "software.";

constexpr char kInstalledProductsKey[] = "SOFTWARE\\Corvel\\Tessary\\Installed Products";
constexpr char kLanguagePackValue[] = "Language Pack";
// The size of the buffer the registry value is read into, terminator included.
constexpr size_t kLanguagePackSize = 255;
constexpr size_t kVersionSize = 80;

// Host components that share the loader and must not warn about a version difference.
constexpr const char* kExemptBaseNames[] = {"Corsane", "Brindal", "ZPK"};

std::mutex g_locale_mutex;
// SetRuntimeLocale writes this and GetRuntimeLocale copies it out, both under g_locale_mutex.
RuntimeLocale g_runtime_locale;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string LocaleAbbreviation(LCID lcid) {
  char abbreviation[16] = {};
  // A failed lookup yields an empty abbreviation, which LoadLanguageLibrary skips.
  if (GetLocaleInfoA(lcid, LOCALE_SABBREVLANGNAME, abbreviation, sizeof abbreviation) <= 0) {
    return {};
  }
  return abbreviation;
}

std::string FileVersionOf(const std::string& path) {
  std::string value;
  ReadFileVersionValue(path, "FileVersion", &value);  // a missing version counts as empty
  char buffer[kVersionSize];
  // The version is cut to at most kVersionSize - 1 bytes. Two versions that differ only beyond
  // that point compare equal.
  CopyStringCut(buffer, value.c_str(), sizeof buffer);
  return buffer;
}

bool IsExempt(const char* base_name) {
  if (base_name == nullptr) return false;
  for (const char* name : kExemptBaseNames) {
    // The match is on a substring, so a base name that merely contains one of the names is exempt
    // too.
    if (std::strstr(base_name, name) != nullptr) return true;
  }
  return false;
}

// Appends the line only to a log file that is already there: a missing file means nobody asked
// for the log, and a link in its place is not followed.
bool AppendToLogFile(const std::string& text) {
  const std::string path = MapDrivePath(kLanguageLogFile);
  if (path.empty()) return false;
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  const std::string line = text + "\n";
  size_t written = 0;
  while (written < line.size()) {
    ssize_t n = write(fd, line.data() + written, line.size() - written);
    // A write error or a zero-byte write stops the loop. The line may then be only partly written,
    // yet true is still returned because the file was there, and no box is shown.
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  close(fd);
  return true;
}

}  // namespace

std::string LanguageLibraryPath(const std::string& module_path, const char* base_name,
                                const std::string& abbreviation) {
  // Without a base name, the abbreviation replaces the module's extension: "/opt/x/Gatrix.so" with
  // "ENU" gives "/opt/x/Gatrix.ENU". A dot that occurs only in a directory is no extension, so
  // "/opt/a.b/mod" gives "/opt/a.b/mod.ENU".
  if (base_name == nullptr || *base_name == '\0') {
    const size_t slash = module_path.rfind('/');
    const size_t dot = module_path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
      return module_path + "." + abbreviation;
    }
    return module_path.substr(0, dot + 1) + abbreviation;
  }
  const char* rest = base_name;
  int levels = 0;
  // Leading dots and separators are skipped, and each separator among them counts one directory
  // up. For example, "..\Lang" gives levels 1 and rest "Lang".
  while (*rest == '.' || IsSeparator(*rest)) {
    if (IsSeparator(*rest)) ++levels;
    ++rest;
  }
  // The boundary is the separator that ends the module's directory, `levels` directories up.
  size_t boundary = module_path.size();
  // With "/opt/app/bin/Gatrix.so" and "..\Lang", the loop runs twice, stops at the slash before
  // "bin", and the result is "/opt/app/Lang.ENU". Climbing above the root answers an empty path.
  for (int i = 0; i <= levels; ++i) {
    if (boundary == 0) return {};
    boundary = module_path.rfind('/', boundary - 1);
    if (boundary == std::string::npos) return {};
  }
  std::string path = module_path.substr(0, boundary + 1);
  // Backslashes in the rest become slashes, so a base name written with either separator gives the
  // same path.
  for (const char* c = rest; *c != '\0'; ++c) path += *c == '\\' ? '/' : *c;
  return path + "." + abbreviation;
}

void CopyStringCut(char* buffer, const char* text, size_t size) {
  if (buffer == nullptr || size == 0) return;
  if (text == nullptr) text = "";
  size_t length = std::strlen(text);
  // A text that fits is copied whole, with its terminator.
  if (length < size) {
    std::memcpy(buffer, text, length + 1);
    return;
  }
  length = size - 1;
  // When the first byte left out continues a character, that character does not fit whole:
  // drop its bytes that were kept too.
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

void SetRuntimeLocale() {
  std::lock_guard lock(g_locale_mutex);
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kInstalledProductsKey, 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    // Without the key, all categories become English. With the key but no usable string value, the
    // earlier setting is kept.
    g_runtime_locale.all_categories = "English";
  } else {
    char value[kLanguagePackSize] = {};
    DWORD size = sizeof value;
    DWORD type = REG_NONE;
    if (RegQueryValueExA(key, kLanguagePackValue, nullptr, &type, reinterpret_cast<BYTE*>(value),
                         &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
      // A registry string need not be terminated, so the last byte is forced to zero.
      value[kLanguagePackSize - 1] = '\0';
      g_runtime_locale.all_categories = value;
    }
    RegCloseKey(key);
  }
  // Numbers always follow English conventions, whatever the language pack.
  g_runtime_locale.numeric = "English";
}

RuntimeLocale GetRuntimeLocale() {
  std::lock_guard lock(g_locale_mutex);
  return g_runtime_locale;
}

HINSTANCE LoadLanguageLibrary(HINSTANCE module, const char* base_name, const char* caption,
                              bool show_errors) {
  const std::string module_path = GetModuleFilePath(module);
  SetRuntimeLocale();

  // The abbreviations are tried in order: the user's locale, then its primary language, then the
  // fixed fallback.
  const std::string tries[] = {
      LocaleAbbreviation(LOCALE_USER_DEFAULT),
      LocaleAbbreviation(PrimaryLanguageLcid(GetUserDefaultLCID())),
      "ENU",
  };
  HINSTANCE library = nullptr;
  std::string path;
  for (const std::string& abbreviation : tries) {
    path = LanguageLibraryPath(module_path, base_name, abbreviation);
    // A try with an empty path or abbreviation is skipped. Its path still stays in path, and the
    // error box reports it if nothing later loads.
    if (path.empty() || abbreviation.empty()) continue;
    library = LoadLibrary(path.c_str());
    if (library != nullptr) break;
  }
  if (library == nullptr) {
    if (show_errors) {
      // When the last path is empty, the base name is shown instead.
      const std::string& shown = path.empty() ? std::string(base_name ? base_name : "") : path;
      MessageBox(nullptr, FormatResourceText(kMissingText, {shown}), caption,
                 MB_OK | MB_ICONERROR);
    }
    return nullptr;
  }

  const std::string module_version = FileVersionOf(module_path);
  const std::string library_version = FileVersionOf(path);
  // Versions are compared ignoring case. Two files that both lack a version read empty and count
  // as equal.
  if (strcasecmp(module_version.c_str(), library_version.c_str()) != 0) {
    const std::string text =
        FormatResourceText(kVersionText, {module_path, module_version, path, library_version});
    // When the log file took the text, no box is shown, even for a name that is not exempt.
    if (AppendToLogFile(text)) return library;
    if (!IsExempt(base_name) && show_errors) {
      MessageBox(nullptr, text, caption, MB_OK | MB_ICONWARNING);
    }
  }
  // The loaded library is returned whether or not its version matched.
  return library;
}
