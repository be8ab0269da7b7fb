/*
 * Reads and writes values of HKEY_LOCAL_MACHINE keys. Each call opens the key with only the access
 * it needs through OpenKey, which closes it on every return path.
 */
#include "util/machine_registry_text.h"

#include <cstring>
#include <vector>

#include "platform/registry/registry.h"

namespace {

// Closes the key when the scope ends.
class OpenKey {
 public:
  OpenKey(const std::string& path, REGSAM access) {
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, &key_) != ERROR_SUCCESS) {
      // A failed open leaves the handle null, which get() answers and the destructor skips.
      key_ = nullptr;
    }
  }
  ~OpenKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

std::optional<std::string> ReadMachineText(const std::string& key, const char* value,
                                           size_t buffer_size) {
  OpenKey open(key, KEY_READ);
  if (open.get() == nullptr) return std::nullopt;
  // RegQueryValueEx fails rather than truncates when the value exceeds the buffer, so an overlong
  // value gives none.
  std::vector<BYTE> buffer(buffer_size);
  DWORD size = static_cast<DWORD>(buffer.size());
  DWORD type = REG_NONE;
  if (RegQueryValueEx(open.get(), value, nullptr, &type, buffer.data(), &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return std::nullopt;
  }
  const auto* text = reinterpret_cast<const char*>(buffer.data());
  // The stored text may lack its terminator, so the length stops at the first null or at the bytes
  // returned.
  return std::string(text, strnlen(text, size));
}

bool WriteMachineText(const std::string& key, const char* value, const std::string& text) {
  OpenKey open(key, KEY_SET_VALUE);
  if (open.get() == nullptr) return false;
  // The size counts the terminator, so readers find a null at the end.
  return RegSetValueEx(open.get(), value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

std::optional<DWORD> ReadMachineDword(const std::string& key, const char* value) {
  OpenKey open(key, KEY_READ);
  if (open.get() == nullptr) return std::nullopt;
  DWORD data = 0;
  DWORD size = sizeof data;
  DWORD type = REG_NONE;
  if (RegQueryValueEx(open.get(), value, nullptr, &type, reinterpret_cast<BYTE*>(&data),
                      &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof data) {
    return std::nullopt;
  }
  return data;
}
