#include "apps/gatrix-host/manager_session.h"

#include <cstdio>
#include <memory>
#include <string>

#include "apps/gatrix-host/host_store.h"
#include "apps/gatrix-host/result_text.h"
#include "host/framework.h"
#include "host/gdx_local.h"
#include "hostapi/gdx_extension.h"
#include "idl/gatrix_classes.h"
#include "platform/com/runtime.h"
#include "platform/modules/module.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_file.h"
#include "platform/system/drive_paths.h"

namespace {

bool ManagerIsRegistered() {
  const std::string key = "CLSID\\" + FormatGuid(CLSID_ZARGatrix) + "\\InprocServer32";
  HKEY opened = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(opened);
  return true;
}

// Registers the extension into the home's registry without listing what it registered, so
// that the command's own lines stay the only output.
bool RegisterQuietly(const HostOptions& options, std::string* error) {
  HMODULE module = LoadLibrary(options.extension.c_str());
  if (module == nullptr) {
    *error = "cannot load " + options.extension;
    return false;
  }
  using EntryPoint = HRESULT (*)();
  auto entry = reinterpret_cast<EntryPoint>(GetProcAddress(module, "DllRegisterServer"));
  const HRESULT hr = entry != nullptr ? entry() : E_FAIL;
  FreeLibrary(module);
  if (FAILED(hr)) {
    *error = "registration of " + options.extension + " failed";
    return false;
  }
  RegistryFileError file_error;
  if (RegistrySaveFile(&file_error) != ERROR_SUCCESS) {
    *error = file_error.message;
    return false;
  }
  return true;
}

// Starts the manager the way the host's mode asks; answers the start-up's result.
HRESULT StartManager(const HostOptions& options, IUnknown* manager, GdxLocal* local,
                     Framework* framework, bool* active) {
  if (options.standalone) {
    ComPtr<IGdxExtensionNoTQ> extension;
    if (FAILED(ComQuery(manager, &extension))) return E_NOINTERFACE;
    const HRESULT hr = extension->Initialize(static_cast<IGdxConnect*>(local));
    if (FAILED(hr)) return hr;
    *active = hr == S_OK;
    return extension->Initialize2();
  }
  ComPtr<IGdxExtension> extension;
  if (FAILED(ComQuery(manager, &extension))) return E_NOINTERFACE;
  HWND window = nullptr;
  if (framework->main_window() != nullptr) framework->main_window()->GetHwnd(&window);
  const HRESULT hr = extension->Initialize(framework->sink(), static_cast<IGdxExtensions*>(local),
                                           kNavigatorTab, window);
  if (FAILED(hr)) return hr;
  // An active manager is the navigator's "Access Control" root node; an inactive one adds none.
  *active = !framework->navigator()->Children(kNavigatorTab, 0).empty();
  return extension->Initialize2();
}

int RunManager(const HostOptions& options, const ManagerJob& job) {
  GdxLocalOptions local_options;
  local_options.home = options.home;
  local_options.user = options.user;
  local_options.machine = HostMachineName();
  local_options.login_state = static_cast<LONG>(options.login_state);
  local_options.server = options.server.empty() ? local_options.machine : options.server;
  local_options.audit_enabled = options.audit;
  ComPtr<GdxLocal> local;
  if (FAILED(GdxLocal::Create(local_options, &local))) {
    std::fputs("gatrix-host: cannot create the login object\n", stderr);
    return kExitFailed;
  }
  FrameworkConfig config;
  config.gdx_local = ComPtr<IUnknown>(static_cast<IGdxConnect*>(local.Get()));
  std::unique_ptr<Framework> framework;
  if (FAILED(Framework::Create(config, &framework))) {
    std::fputs("gatrix-host: cannot create the host framework\n", stderr);
    return kExitFailed;
  }
  SetCurrentFramework(framework.get());

  int exit_code = 0;
  {
    ComPtr<IUnknown> manager;
    HRESULT hr = CoCreateInstance(CLSID_ZARGatrix, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                  manager.ReleaseAndGetVoidAddress());
    if (FAILED(hr)) {
      std::fprintf(stderr, "gatrix-host: cannot create the access-control manager: %s\n",
                   ResultText(hr).c_str());
      exit_code = 1;
    } else {
      local->AddExtension(CLSID_ZARGatrix, manager.Get());
      bool active = false;
      hr = StartManager(options, manager.Get(), local.Get(), framework.get(), &active);
      if (FAILED(hr)) {
        std::fprintf(stderr, "gatrix-host: the access-control manager did not start: %s\n",
                     ResultText(hr).c_str());
        exit_code = 1;
      } else {
        exit_code = job(manager.Get(), active);
      }
    }
    // Shuts the manager down (also after a failed start) and lets go of it.
    local->Shutdown();
  }
  framework->Shutdown();
  SetCurrentFramework(nullptr);
  framework.reset();
  local.Reset();
  CoFreeUnusedLibraries();
  return exit_code;
}

}  // namespace

int RunWithManager(const HostOptions& options, const ManagerJob& job) {
  std::string error;
  if (!EnsureHomeFolder(options, &error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return kExitFailed;
  }
  SetDriveRoot(options.home + "/drives");
  RegistryFileError file_error;
  if (RegistryLoadFile(options.home + "/registry.reg", &file_error) != ERROR_SUCCESS) {
    std::fprintf(stderr, "gatrix-host: %s\n", file_error.message.c_str());
    return kExitFailed;
  }
  if (!ManagerIsRegistered() && !RegisterQuietly(options, &error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return kExitFailed;
  }
  const int exit_code = RunManager(options, job);
  // The host keeps what the extension wrote into the machine's settings.
  if (RegistrySaveFile(&file_error) != ERROR_SUCCESS) {
    std::fprintf(stderr, "gatrix-host: %s\n", file_error.message.c_str());
    return kExitFailed;
  }
  return exit_code;
}
