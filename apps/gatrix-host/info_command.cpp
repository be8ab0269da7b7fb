// gatrix-host info: loads the extension by path and lists its entry points without running its
// registration.
#include <dlfcn.h>
#include <stdlib.h>

#include <climits>
#include <cstdio>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/record_text.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"

namespace {

// hr is printed as eight hex digits, so S_OK reads 0x00000000; note follows with no space of its
// own.
void PrintResult(const char* name, HRESULT hr, const char* note) {
  std::printf("  %-20s 0x%08X%s\n", name, static_cast<unsigned>(hr), note);
}

}  // namespace

int RunInfoCommand(const HostOptions& options, const CommandArgs&) {
  const std::string& path = options.extension;
  // RTLD_NOW resolves every symbol at load, so an extension with an unresolved dependency fails
  // here rather than at a later call; RTLD_LOCAL keeps its symbols from later loads.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    std::fprintf(stderr, "gatrix-host: cannot load %s: %s\n", EscapeField(path).c_str(),
                 EscapeField(std::string_view(dlerror())).c_str());
    return kExitFailed;
  }
  char resolved[PATH_MAX];
  std::printf("extension: %s\n",
              EscapeField(realpath(path.c_str(), resolved) ? resolved : path.c_str()).c_str());

  using GetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
  using NoArgs = HRESULT (*)();
  int missing = 0;
  // Looks up an entry point, printing "missing" and counting it when absent; callers run or list
  // only what it finds.
  auto find = [&](const char* name) {
    void* symbol = dlsym(module, name);
    if (symbol == nullptr) {
      std::printf("  %-20s missing\n", name);
      ++missing;
    }
    return symbol;
  };
  if (void* s = find("DllGetClassObject")) {
    void* object = nullptr;
    // GUID_NULL names no class, so this only shows what the entry point answers; any object it
    // still hands back is released.
    HRESULT hr = reinterpret_cast<GetClassObject>(s)(GUID_NULL, IID_IClassFactory, &object);
    PrintResult("DllGetClassObject", hr, " (for GUID_NULL)");
    if (object != nullptr) static_cast<IUnknown*>(object)->Release();
  }
  if (void* s = find("DllCanUnloadNow")) {
    PrintResult("DllCanUnloadNow", reinterpret_cast<NoArgs>(s)(), "");
  }
  // Registration is not run here: it would change the registry this job does not own.
  for (const char* name : {"DllRegisterServer", "DllUnregisterServer"}) {
    if (find(name) != nullptr) std::printf("  %-20s present\n", name);
  }
  dlclose(module);
  // Fails when any of the four entry points is missing, even if every call that ran succeeded.
  return missing == 0 ? kExitDone : kExitFailed;
}
