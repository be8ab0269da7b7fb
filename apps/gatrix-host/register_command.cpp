// `register` and `unregister`: load the extension by path, run its registration entry point
// against the registry of the home folder, save the registry and show the extension's keys.
#include <cstdio>
#include <string>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "platform/com/hresult.h"
#include "platform/modules/module.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_file.h"
#include "platform/system/drive_paths.h"

namespace {

using EntryPoint = HRESULT (*)();

// The default value of HKEY_CLASSES_ROOT\<path>, empty when there is none.
std::string ClassesDefault(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  // A value longer than the buffer makes RegQueryValueEx fail, and this function then answers
  // empty.
  char value[4096] = {};
  DWORD size = sizeof value;
  DWORD type = REG_NONE;
  LONG error = RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  // Only REG_SZ counts; an expandable or binary default also answers empty.
  if (error != ERROR_SUCCESS || type != REG_SZ) return {};
  // RegQueryValueEx does not promise a terminating null when the string fills the buffer, so the
  // last byte is forced to one.
  value[sizeof value - 1] = '\0';
  return value;
}

std::vector<std::string> SubkeyNames(const char* path) {
  std::vector<std::string> names;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  for (DWORD i = 0;; ++i) {
    char name[256];
    DWORD size = sizeof name;
    // The walk stops at the first error, normally the end of the subkeys; a name longer than 255
    // characters also ends it early.
    if (RegEnumKeyEx(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      break;
    }
    // After the call, `size` holds the name's length without its null.
    names.emplace_back(name, size);
  }
  RegCloseKey(key);
  return names;
}

// Lists the classes and type libraries whose server is `module_path`; answers the class count.
int PrintRegisteredClasses(const std::string& module_path) {
  int classes = 0;
  for (const std::string& clsid : SubkeyNames("CLSID")) {
    const std::string key = "CLSID\\" + clsid;
    // The match is an exact string comparison with the loaded module's path, so a registration
    // written with another spelling of the path is not listed.
    if (ClassesDefault(key + "\\InprocServer32") != module_path) continue;
    std::printf("  class    %s  %-46s %s\n", EscapeField(clsid).c_str(),
                EscapeField(ClassesDefault(key + "\\ProgID")).c_str(),
                EscapeField(ClassesDefault(key)).c_str());
    ++classes;
  }
  for (const std::string& libid : SubkeyNames("TypeLib")) {
    const std::string library = "TypeLib\\" + libid;
    for (const std::string& version : SubkeyNames(library.c_str())) {
      const std::string key = library + "\\" + version;
      // Type libraries are matched on their "0\linux" server entry and are printed but not counted
      // in the answer.
      if (ClassesDefault(key + "\\0\\linux") != module_path) continue;
      std::printf("  typelib  %s  %-46s %s\n", EscapeField(libid).c_str(),
                  EscapeField(version).c_str(), EscapeField(ClassesDefault(key)).c_str());
    }
  }
  return classes;
}

int RunRegistration(const HostOptions& options, bool do_register) {
  const char* command = do_register ? "register" : "unregister";
  std::string home_error;
  if (!EnsureHomeFolder(options, &home_error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", home_error.c_str());
    return kExitFailed;
  }
  // The drive root and the registry file are set up before the module is loaded, so the entry
  // point's registry writes go into the loaded registry.
  SetDriveRoot(options.home + "/drives");

  const std::string registry_path = options.home + "/registry.reg";
  RegistryFileError file_error;
  if (RegistryLoadFile(registry_path, &file_error) != ERROR_SUCCESS) {
    std::fprintf(stderr, "gatrix-host: %s\n", file_error.message.c_str());
    return kExitFailed;
  }
  HMODULE module = LoadLibrary(options.extension.c_str());
  if (module == nullptr) {
    std::fprintf(stderr, "gatrix-host: cannot load %s\n", options.extension.c_str());
    return kExitFailed;
  }
  // The loaded file's path, not the --extension text, is what PrintRegisteredClasses compares
  // registrations against.
  const std::string module_path = GetModuleFilePath(module);
  auto entry = reinterpret_cast<EntryPoint>(
      GetProcAddress(module, do_register ? "DllRegisterServer" : "DllUnregisterServer"));
  if (entry == nullptr) {
    std::fprintf(stderr, "gatrix-host: %s has no %s entry point\n", module_path.c_str(),
                 do_register ? "DllRegisterServer" : "DllUnregisterServer");
    FreeLibrary(module);
    return kExitFailed;
  }
  const HRESULT hr = entry();
  // The module is freed before the result is checked; the listing below reads only the registry.
  FreeLibrary(module);
  // On failure the registry file is not saved, so the file on disk keeps its earlier content.
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: %s of %s failed: %s\n", command,
                 EscapeField(module_path).c_str(), ResultText(hr).c_str());
    return kExitFailed;
  }
  if (RegistrySaveFile(&file_error) != ERROR_SUCCESS) {
    std::fprintf(stderr, "gatrix-host: %s\n", file_error.message.c_str());
    return kExitFailed;
  }
  std::printf("%s %s\nregistry: %s\n", do_register ? "registered" : "unregistered",
              EscapeField(module_path).c_str(), EscapeField(registry_path).c_str());
  // After unregister, any class still listed is one the entry point left in place.
  const int classes = PrintRegisteredClasses(module_path);
  std::printf("%d class(es) registered for this module\n", classes);
  return kExitDone;
}

}  // namespace

int RunRegisterCommand(const HostOptions& options, const CommandArgs&) {
  // The command takes no arguments; both commands share RunRegistration.
  return RunRegistration(options, true);
}

int RunUnregisterCommand(const HostOptions& options, const CommandArgs&) {
  return RunRegistration(options, false);
}
