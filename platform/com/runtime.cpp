/*
 * Implements in-process class activation. CoGetClassObject answers first from factories registered
 * in this process, then looks up the class's InprocServer32 path under HKEY_CLASSES_ROOT, loads
 * that shared object with dlopen and calls its DllGetClassObject. All state lives in one
 * never-destroyed Runtime guarded by a recursive mutex: the registered factories with their
 * ProgIDs, the loaded modules, and a path cache that is dropped whenever the registry's content
 * version moves. The ProgID conversions consult registered classes before the registry, and
 * CoFreeUnusedLibraries unloads modules whose DllCanUnloadNow answers S_OK.
 */
#include "platform/com/runtime.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"
#include "platform/com/task_memory.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_key.h"
#include "platform/text/ascii_case.h"

namespace {

using GetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);
using CanUnloadNowFunction = HRESULT (*)();

// A factory added by RegisterClassFactory; an empty prog_id means the class has none, and both
// ProgID lookups skip it.
struct OwnClass {
  ComPtr<IClassFactory> factory;
  std::string prog_id;
};

// One entry per dlopen handle; `path` is the first path the file was loaded under.
struct LoadedModule {
  std::string path;
  void* handle = nullptr;
  GetClassObjectFunction get_class_object = nullptr;
  CanUnloadNowFunction can_unload_now = nullptr;  // null: the module stays loaded
};

// Recursive, because a module's entry points may themselves create objects by CLSID.
struct Runtime {
  std::recursive_mutex mutex;
  std::unordered_map<CLSID, OwnClass> classes;
  // Held by value, so a push_back may move the entries and invalidate LoadedModule pointers taken
  // earlier.
  std::vector<LoadedModule> modules;
  // InprocServer32 paths looked up (nullopt: not registered), valid while the registry's
  // content version is `paths_version`: objects made by class id by the thousand would
  // otherwise each walk the registry.
  std::unordered_map<CLSID, std::optional<std::string>> paths;
  uint64_t paths_version = 0;
};

// Never destroyed: modules unloaded at exit must not find it gone.
Runtime& TheRuntime() {
  static Runtime* runtime = new Runtime;
  return *runtime;
}

// The default value of a key under HKEY_CLASSES_ROOT, when it is a string.
std::optional<std::string> ReadClassesText(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::optional<std::string> text;
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueEx(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      (type == REG_SZ || type == REG_EXPAND_SZ)) {
    // The first query only sizes the value; this second one fills it.
    std::string buffer(size, '\0');
    if (RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                        &size) == ERROR_SUCCESS) {
      // Cuts at the first NUL, dropping the stored terminator and anything after it; nothing here
      // expands a REG_EXPAND_SZ value.
      buffer.resize(std::strlen(buffer.c_str()));
      text = std::move(buffer);
    }
  }
  RegCloseKey(key);
  return text;
}

std::string ClassKey(REFCLSID clsid, const char* subkey) {
  // Example: ClassKey(id, "ProgID") gives CLSID\{...}\ProgID, with the id in FormatGuid's
  // upper-case braced form.
  return "CLSID\\" + FormatGuid(clsid) + "\\" + subkey;
}

// Finds or loads the module; the caller holds the runtime's lock.
HRESULT LoadModule(Runtime& runtime, const std::string& path, LoadedModule** module) {
  auto same_path = [&](const LoadedModule& m) { return m.path == path; };
  // A path string already loaded is reused without another dlopen.
  if (auto it = std::find_if(runtime.modules.begin(), runtime.modules.end(), same_path);
      it != runtime.modules.end()) {
    *module = &*it;
    return S_OK;
  }
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return CO_E_DLLNOTFOUND;
  // Another path to a file already loaded: keep one entry, so that it is unloaded only once.
  for (LoadedModule& loaded : runtime.modules) {
    if (loaded.handle == handle) {
      // dlclose drops only the extra reference this dlopen took; the existing entry's handle stays
      // open.
      dlclose(handle);
      *module = &loaded;
      return S_OK;
    }
  }
  LoadedModule loaded;
  loaded.path = path;
  loaded.handle = handle;
  loaded.get_class_object =
      reinterpret_cast<GetClassObjectFunction>(dlsym(handle, "DllGetClassObject"));
  loaded.can_unload_now = reinterpret_cast<CanUnloadNowFunction>(dlsym(handle, "DllCanUnloadNow"));
  // DllCanUnloadNow is optional but DllGetClassObject is not: without it the module is closed
  // again and CO_E_ERRORINDLL answered.
  if (loaded.get_class_object == nullptr) {
    dlclose(handle);
    return CO_E_ERRORINDLL;
  }
  runtime.modules.push_back(std::move(loaded));
  *module = &runtime.modules.back();
  return S_OK;
}

std::string Fold(std::string_view text) {
  // ASCII-only lowering, so ProgIDs match case-insensitively for A to Z alone.
  return LowerAscii(text);
}

HRESULT ToTaskMemory(std::string_view text, LPOLESTR* out) {
  const std::u16string wide = Utf8ToUtf16(text);
  // The caller owns the CoTaskMemAlloc block; on failure *out is left as it was.
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
  if (copy == nullptr) return E_OUTOFMEMORY;
  std::copy(wide.begin(), wide.end(), copy);
  copy[wide.size()] = u'\0';
  *out = copy;
  return S_OK;
}

}  // namespace

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID riid, void** object) {
  if (object == nullptr) return E_INVALIDARG;
  *object = nullptr;
  // Only in-process servers are served here; a context with no in-process bit fails as not
  // registered.
  if ((context & CLSCTX_INPROC) == 0) return REGDB_E_CLASSNOTREG;
  Runtime& runtime = TheRuntime();
  std::lock_guard lock(runtime.mutex);
  // A registered factory wins over the registry for the same CLSID.
  if (auto it = runtime.classes.find(clsid); it != runtime.classes.end()) {
    return it->second.factory->QueryInterface(riid, object);
  }
  const uint64_t version = RegistryContentVersion();
  // Any registry change since the last lookup drops every cached path, cached misses included.
  if (version != runtime.paths_version) {
    runtime.paths.clear();
    runtime.paths_version = version;
  }
  auto cached = runtime.paths.find(clsid);
  if (cached == runtime.paths.end()) {
    // Misses are cached too, as nullopt, so an unregistered class costs one registry read per
    // content version.
    cached = runtime.paths.emplace(clsid, ReadClassesText(ClassKey(clsid, "InprocServer32"))).first;
  }
  // A copy, so it stays valid if a re-entrant call under the same lock clears `paths`.
  const std::optional<std::string> path = cached->second;
  if (!path) return REGDB_E_CLASSNOTREG;
  // A registered but empty path is reported as a missing file, not a missing class.
  if (path->empty()) return CO_E_DLLNOTFOUND;
  LoadedModule* module = nullptr;
  if (HRESULT hr = LoadModule(runtime, *path, &module); FAILED(hr)) return hr;
  // Copied first: a module that loads another one while it answers moves the table.
  const GetClassObjectFunction get_class_object = module->get_class_object;
  return get_class_object(clsid, riid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid,
                         void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  // The factory's reference keeps its module loaded while it creates, so the runtime's lock is
  // not held across the creation itself.
  ComPtr<IClassFactory> factory;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory,
                                factory.ReleaseAndGetVoidAddress());
  if (FAILED(hr)) return hr;
  return factory->CreateInstance(outer, riid, object);
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* prog_id) {
  if (prog_id == nullptr) return E_INVALIDARG;
  *prog_id = nullptr;
  {
    Runtime& runtime = TheRuntime();
    std::lock_guard lock(runtime.mutex);
    auto it = runtime.classes.find(clsid);
    // A registered class with an empty ProgID falls through to the registry.
    if (it != runtime.classes.end() && !it->second.prog_id.empty()) {
      return ToTaskMemory(it->second.prog_id, prog_id);
    }
  }
  const std::optional<std::string> text = ReadClassesText(ClassKey(clsid, "ProgID"));
  // An absent value and an empty one both count as not registered.
  if (!text || text->empty()) return REGDB_E_CLASSNOTREG;
  return ToTaskMemory(*text, prog_id);
}

HRESULT CLSIDFromProgID(LPCOLESTR prog_id, CLSID* clsid) {
  if (prog_id == nullptr || clsid == nullptr) return E_INVALIDARG;
  *clsid = GUID_NULL;
  const std::optional<std::string> name = Utf16ToUtf8Strict(prog_id);
  // The strict conversion rejects ill-formed UTF-16, and the key-name check runs before the name
  // is joined into any registry path.
  if (!name || !IsValidKeyName(*name)) return CO_E_CLASSSTRING;
  {
    Runtime& runtime = TheRuntime();
    std::lock_guard lock(runtime.mutex);
    const std::string folded = Fold(*name);
    // A linear scan, since `classes` is keyed by CLSID; if two classes share a folded ProgID,
    // whichever the unordered map yields first wins.
    for (const auto& [id, own] : runtime.classes) {
      if (!own.prog_id.empty() && Fold(own.prog_id) == folded) {
        *clsid = id;
        return S_OK;
      }
    }
  }
  std::optional<std::string> text = ReadClassesText(*name + "\\CLSID");
  if (!text) {
    // A version-independent ProgID may name its current version instead of a class.
    const std::optional<std::string> current = ReadClassesText(*name + "\\CurVer");
    // One level only: CurVer must name a ProgID that itself has a CLSID key.
    if (current && IsValidKeyName(*current)) text = ReadClassesText(*current + "\\CLSID");
  }
  if (!text) return CO_E_CLASSSTRING;
  // The value must be the exact 38-character braced form; surrounding spaces or missing braces
  // fail.
  const std::optional<GUID> parsed = ParseGuid(*text);
  if (!parsed) return CO_E_CLASSSTRING;
  *clsid = *parsed;
  return S_OK;
}

HRESULT RegisterClassFactory(REFCLSID clsid, IClassFactory* factory, const char* prog_id) {
  if (factory == nullptr) return E_INVALIDARG;
  Runtime& runtime = TheRuntime();
  std::lock_guard lock(runtime.mutex);
  // A CLSID holds one factory; a second registration fails until RevokeClassFactory removes the
  // first.
  if (runtime.classes.count(clsid) != 0) return CO_E_OBJISREG;
  runtime.classes.emplace(clsid, OwnClass{ComPtr<IClassFactory>(factory),
                                          prog_id == nullptr ? std::string() : prog_id});
  return S_OK;
}

HRESULT RevokeClassFactory(REFCLSID clsid) {
  ComPtr<IClassFactory> factory;  // released after the lock, in case its release calls back
  {
    Runtime& runtime = TheRuntime();
    std::lock_guard lock(runtime.mutex);
    auto it = runtime.classes.find(clsid);
    // Revoking a CLSID that is not registered is an error, not a no-op.
    if (it == runtime.classes.end()) return E_INVALIDARG;
    factory = std::move(it->second.factory);
    runtime.classes.erase(it);
  }
  return S_OK;
}

void CoFreeUnusedLibraries() {
  Runtime& runtime = TheRuntime();
  std::lock_guard lock(runtime.mutex);
  for (size_t i = 0; i < runtime.modules.size();) {
    LoadedModule& module = runtime.modules[i];
    // DllCanUnloadNow runs with the lock held; the recursive mutex lets it call back into this
    // runtime.
    if (module.can_unload_now != nullptr && module.can_unload_now() == S_OK) {
      void* handle = module.handle;
      // Erased before dlclose, with i not advanced, so the next module slides into slot i.
      runtime.modules.erase(runtime.modules.begin() + static_cast<ptrdiff_t>(i));
      dlclose(handle);
    } else {
      ++i;
    }
  }
}

std::vector<std::string> CoLoadedModulePaths() {
  Runtime& runtime = TheRuntime();
  std::lock_guard lock(runtime.mutex);
  std::vector<std::string> paths;
  // A copy taken under the lock, in load order.
  for (const LoadedModule& module : runtime.modules) paths.push_back(module.path);
  return paths;
}
