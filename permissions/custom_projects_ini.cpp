#include "permissions/custom_projects_ini.h"

#include <cstdint>
#include <mutex>

#include "module/resource_strings.h"
#include "platform/registry/registry.h"
#include "platform/system/profile.h"
#include "resources/ids.h"

namespace {

constexpr char kProductKey[] = "SOFTWARE\\Corvel\\Tessary\\Gardix";
constexpr char kDefaultRootDir[] = "C:\\Program Files\\Quillon Brevant\\";
// A Windows path buffer: 259 characters and the terminator.
constexpr DWORD kPathBufferSize = 260;

// The "RootDir" text, empty when the key or value cannot be read or is no string.
std::string ReadRootDirValue() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kProductKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return {};
  }
  char buffer[kPathBufferSize] = {};
  DWORD type = REG_NONE;
  DWORD size = sizeof(buffer);
  const LONG result = RegQueryValueEx(key, "RootDir", nullptr, &type,
                                      reinterpret_cast<LPBYTE>(buffer), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  // The stored bytes may or may not carry their terminator.
  const std::string value(buffer, size);
  return value.substr(0, value.find('\0'));
}

}  // namespace

std::string GetRootDir() {
  // Every custom-project set looks its ini file up when it is attached, a data set's load
  // attaches one per group, and the registry rarely changes in between.
  static std::mutex mutex;
  static struct {
    bool read = false;
    uint64_t content = 0;
    std::string root;
  } kept;
  std::lock_guard lock(mutex);
  const uint64_t content = RegistryContentVersion();
  if (kept.read && kept.content == content) return kept.root;
  std::string root = ReadRootDirValue();
  // An empty value names no folder: using it would put the ini file in the current directory.
  if (root.empty()) {
    root = kDefaultRootDir;
  } else if (root.back() != '\\') {
    root += '\\';
  }
  kept = {true, content, root};
  return root;
}

std::string CustomProjectsIniPath() {
  std::string path = GetRootDir() + LoadResourceString(IDS_CPINI_FOLDER) +
                     LoadResourceString(IDS_CPINI_FILE);
  if (path.size() >= kPathBufferSize) return {};
  return path;
}

std::string ReadCustomProjectsIni(const std::string& path, const std::string& section,
                                  const std::string& key) {
  if (path.empty()) return {};
  char buffer[kPathBufferSize] = {};
  const DWORD length = GetPrivateProfileString(section.c_str(), key.c_str(), "", buffer,
                                               kPathBufferSize, path.c_str());
  return std::string(buffer, length);
}
