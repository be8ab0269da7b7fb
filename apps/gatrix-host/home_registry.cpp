/*
 * Prepares the home's registry for a manager start-up. It sets the drive root under the home and
 * loads HOME/registry.reg. When the manager class has no in-process server entry, it runs the
 * extension's DllRegisterServer and saves the registry file afterwards only for kSaved.
 */
#include "apps/gatrix-host/home_registry.h"

#include "idl/gatrix_classes.h"
#include "platform/com/guid.h"
#include "platform/modules/module.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_file.h"
#include "platform/system/drive_paths.h"

namespace {

bool ManagerIsRegistered() {
  // Only whether the InprocServer32 subkey exists is checked; its value is not read.
  const std::string key = "CLSID\\" + FormatGuid(CLSID_ZARGatrix) + "\\InprocServer32";
  HKEY opened = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(opened);
  return true;
}

// Registers the extension without listing what it registered, so that the command's own lines
// stay the only output.
bool RegisterQuietly(const HostOptions& options, std::string* error) {
  HMODULE module = LoadLibrary(options.extension.c_str());
  if (module == nullptr) {
    *error = "cannot load " + options.extension;
    return false;
  }
  using EntryPoint = HRESULT (*)();
  auto entry = reinterpret_cast<EntryPoint>(GetProcAddress(module, "DllRegisterServer"));
  // A library without DllRegisterServer counts as a failed registration, through E_FAIL.
  const HRESULT hr = entry != nullptr ? entry() : E_FAIL;
  FreeLibrary(module);
  if (FAILED(hr)) {
    *error = "registration of " + options.extension + " failed";
    return false;
  }
  return true;
}

}  // namespace

bool LoadHomeRegistry(const HostOptions& options, RegistrationKept kept, std::string* error) {
  SetDriveRoot(options.home + "/drives");
  RegistryFileError file_error;
  if (RegistryLoadFile(options.home + "/registry.reg", &file_error) != ERROR_SUCCESS) {
    *error = file_error.message;
    return false;
  }
  // An existing registration returns early, so the extension is not registered again and the file
  // is not saved.
  if (ManagerIsRegistered()) return true;
  if (!RegisterQuietly(options, error)) return false;
  // With kInMemory the new registration stays in memory only, and the registry file is left as it
  // was.
  if (kept == RegistrationKept::kSaved && RegistrySaveFile(&file_error) != ERROR_SUCCESS) {
    *error = file_error.message;
    return false;
  }
  return true;
}
