// The date a user last connected, kept beside the data set for each computer and server in the
// current user's registry, so that connections through another data set are counted too.
#include <cstring>
#include <optional>
#include <string>

#include "module/extension_module.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/registry/registry.h"
#include "platform/system/computer_name.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"
#include "users_groups/user_obj.h"
#include "util/coding.h"

namespace {

// The key of the date, or nothing when it cannot be named: without a computer name, or when a
// name holds the registry's path separator and so would name another key.
std::optional<std::string> LastConnectionKey(BSTR server, BSTR user) {
  const std::string computer = GetComputerName();
  const std::string server_name = Utf8FromBstr(server);
  const std::string user_name = Utf8FromBstr(user);
  if (computer.empty()) return std::nullopt;
  for (const std::string* name : {&computer, &server_name, &user_name}) {
    if (name->find('\\') != std::string::npos) return std::nullopt;
  }
  return FormatResourceText(LoadResourceString(IDS_LAST_CONNECTION_KEY),
                            {computer, server_name, user_name});
}

}  // namespace

HRESULT ZARACUserObj::GetLastDateConnected(BSTR server, DATE* date) {
  ModuleStateScope scope(ExtensionModuleState());
  if (date == nullptr) return E_POINTER;
  const std::optional<std::string> key_name =
      LastConnectionKey(server, fields_.texts[Text::kName].Get());
  HKEY key = nullptr;
  if (key_name && RegOpenKeyEx(HKEY_CURRENT_USER, key_name->c_str(), 0, KEY_READ, &key) ==
                      ERROR_SUCCESS) {
    uint8_t bytes[sizeof(DATE)] = {};
    DWORD type = REG_NONE;
    DWORD size = sizeof bytes;
    if (RegQueryValueEx(key, LoadResourceString(IDS_LAST_CONNECTION_VALUE).c_str(), nullptr,
                        &type, bytes, &size) == ERROR_SUCCESS &&
        type == REG_BINARY && size == sizeof bytes) {
      const uint64_t bits = DecodeFixed64(bytes);
      DATE stored = 0.0;
      std::memcpy(&stored, &bits, sizeof stored);
      // The later of the two wins; the record itself is not marked changed.
      if (stored > fields_.last_date_connected) fields_.last_date_connected = stored;
    }
    RegCloseKey(key);
  }
  *date = fields_.last_date_connected;
  return S_OK;
}

HRESULT ZARACUserObj::PutLastDateConnected(BSTR server, DATE date) {
  ModuleStateScope scope(ExtensionModuleState());
  fields_.last_date_connected = date;
  const std::optional<std::string> key_name =
      LastConnectionKey(server, fields_.texts[Text::kName].Get());
  HKEY key = nullptr;
  // Registry failures cost only the copy beside the data set.
  if (key_name && RegCreateKeyEx(HKEY_CURRENT_USER, key_name->c_str(), 0, nullptr,
                                 REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                                 nullptr) == ERROR_SUCCESS) {
    uint64_t bits = 0;
    std::memcpy(&bits, &date, sizeof bits);
    uint8_t bytes[sizeof(DATE)];
    EncodeFixed64(bytes, bits);
    RegSetValueEx(key, LoadResourceString(IDS_LAST_CONNECTION_VALUE).c_str(), 0, REG_BINARY,
                  bytes, sizeof bytes);
    RegCloseKey(key);
  }
  return S_OK;
}
