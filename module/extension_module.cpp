#include "module/extension_module.h"

#include <mutex>

#include "module/language_library.h"
#include "platform/com/com_ptr.h"
#include "platform/com/runtime.h"
#include "platform/com/task_memory.h"
#include "util/double_format.h"
#include "util/pattern_string.h"
#include "util/str_pp.h"
#include "util/storage_file_openers.h"

namespace {

// Lives as long as the module: its destructor is the extension's exit, run when the host
// unloads the module (or the process ends).
class Extension {
 public:
  ~Extension() { Exit(); }

  HRESULT EnsureStarted() {
    std::call_once(once_, [this] { result_ = StartUp(); });
    return result_;
  }
  bool StartupFailed() const { return result_ == E_FAIL; }
  IHostFramework* host_framework() const { return host_framework_.Get(); }

 private:
  HRESULT StartUp() {
    // The library's shared objects, made in this order before anything uses them; they are
    // destroyed in the reverse order when the module goes.
    EmptyString();
    DefaultDoubleFormat();
    BlanksPattern();
    TouchStorageOptions();
    CreateHostFramework();
    HINSTANCE language = LoadLanguageLibrary(ExtensionInstance(), kLanguageLibraryBaseName,
                                             kLanguageErrorCaption, true);
    if (language == nullptr) {
      host_framework_.Reset();
      return E_FAIL;
    }
    // Every template, menu, bitmap and text of the extension comes from the language library.
    ExtensionModuleState()->resource_handle = language;
    return S_OK;
  }

  // Only a registered class is created: a host without one gives the extension no framework
  // object, and every user of it goes without the service it would give.
  void CreateHostFramework() {
    LPOLESTR prog_id = nullptr;
    if (FAILED(ProgIDFromCLSID(CLSID_HostFramework, &prog_id))) return;
    CoTaskMemFree(prog_id);
    IHostFramework* framework = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_HostFramework, nullptr, CLSCTX_INPROC_SERVER,
                                   IHostFramework::kIID, reinterpret_cast<void**>(&framework)))) {
      host_framework_.Attach(framework);
    }
  }

  void Exit() { host_framework_.Reset(); }

  std::once_flag once_;
  HRESULT result_ = S_FALSE;
  ComPtr<IHostFramework> host_framework_;
};

Extension g_extension;

// An address inside this module, to find the module's own handle.
const char kModuleAnchor = 0;

}  // namespace

HRESULT EnsureExtensionStarted() { return g_extension.EnsureStarted(); }

bool ExtensionStartupFailed() { return g_extension.StartupFailed(); }

IHostFramework* ExtensionHostFramework() { return g_extension.host_framework(); }

HINSTANCE ExtensionInstance() { return GetModuleHandleFromAddress(&kModuleAnchor); }

std::string ExtensionModulePath() { return GetModuleFilePath(ExtensionInstance()); }
