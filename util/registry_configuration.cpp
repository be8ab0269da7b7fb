/*
 * Reads configuration and product values under the product's machine-wide keys, turning any read
 * that gives nothing into empty text, and writes the two backup folder values. It also tells
 * whether the installation is a server one.
 */
#include "util/registry_configuration.h"

#include "util/machine_registry_text.h"

namespace {

// Buffer sizes passed to the reader: 500 bytes for general values, 260 for folder values.
constexpr size_t kValueBuffer = 500;
constexpr size_t kFolderBuffer = 260;
constexpr DWORD kServerInstallation = 2;

std::string FolderValue(const char* value_name) {
  return ReadMachineText(kConfigurationKey, value_name, kFolderBuffer).value_or("");
}

// A null folder writes empty text. The helper's bool becomes TRUE or FALSE.
BOOL SetFolderValue(const char* value_name, const char* folder) {
  return WriteMachineText(kConfigurationKey, value_name, folder != nullptr ? folder : "") ? TRUE
                                                                                         : FALSE;
}

}  // namespace

void ReadConfigurationValue(const char* value_name, std::string* text) {
  *text = ReadMachineText(kConfigurationKey, value_name, kValueBuffer).value_or("");
}

void ReadProductValue(const char* subkey, const char* value_name, std::string* text) {
  const std::string key = std::string(kProductKey) + "\\" + (subkey != nullptr ? subkey : "");
  *text = ReadMachineText(key, value_name, kValueBuffer).value_or("");
}

// Only the value 2 counts as a server installation.
BOOL IsServerConfiguration() {
  return ReadMachineDword(kConfigurationKey, "Server") == kServerInstallation ? TRUE : FALSE;
}

std::string GetBackupFolder() { return FolderValue("Backup"); }
std::string GetLastBackupFolder() { return FolderValue("Last Backup Dir"); }
BOOL SetBackupFolder(const char* folder) { return SetFolderValue("Backup", folder); }
BOOL SetLastBackupFolder(const char* folder) { return SetFolderValue("Last Backup Dir", folder); }
