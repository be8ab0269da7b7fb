#include "platform/modules/module.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

struct ModuleHandle {
  void* dl = nullptr;  // null once the last counted load was freed: the handle is then inert
  std::string path;
  long loads = 0;      // LoadLibrary calls not yet freed; 0 for handles found by address
};

namespace {

// Handles are kept for the life of the process, so a stale handle never points at freed
// memory and a handle value is never given to a second module.
struct ModuleTable {
  std::mutex mutex;
  std::vector<std::unique_ptr<ModuleHandle>> entries;
};

ModuleTable& Table() {
  static ModuleTable* table = new ModuleTable;  // outlives every static destructor that frees
  return *table;
}

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return {};
  return std::string(buffer, static_cast<size_t>(length));
}

// The loader's own idea of where a module came from, made absolute when it can be.
std::string LoadedPath(void* dl) {
  link_map* map = nullptr;
  if (dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr ||
      map->l_name[0] == '\0') {
    return ExecutablePath();
  }
  char resolved[PATH_MAX];
  if (realpath(map->l_name, resolved) != nullptr) return resolved;
  return map->l_name;
}

ModuleHandle* FindLive(ModuleTable& table, void* dl, const std::string& path) {
  for (const auto& entry : table.entries) {
    if (entry->dl == dl && entry->path == path) return entry.get();
  }
  return nullptr;
}

bool IsLive(ModuleTable& table, HMODULE module) {
  for (const auto& entry : table.entries) {
    if (entry.get() == module) return entry->dl != nullptr;
  }
  return false;
}

}  // namespace

HMODULE LoadLibrary(const char* path) {
  if (path == nullptr || *path == '\0') return nullptr;
  void* dl = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (dl == nullptr) return nullptr;
  const std::string loaded = LoadedPath(dl);
  ModuleTable& table = Table();
  std::lock_guard lock(table.mutex);
  ModuleHandle* module = FindLive(table, dl, loaded);
  if (module == nullptr) {
    table.entries.push_back(std::make_unique<ModuleHandle>());
    module = table.entries.back().get();
    module->dl = dl;
    module->path = loaded;
  }
  ++module->loads;
  return module;
}

BOOL FreeLibrary(HMODULE module) {
  ModuleTable& table = Table();
  void* dl = nullptr;
  {
    std::lock_guard lock(table.mutex);
    if (!IsLive(table, module) || module->loads <= 0) return FALSE;
    dl = module->dl;
    if (--module->loads == 0) module->dl = nullptr;
  }
  // Outside the lock: the module's destructors may load or free other modules.
  return dlclose(dl) == 0 ? TRUE : FALSE;
}

void* GetProcAddress(HMODULE module, const char* name) {
  if (name == nullptr) return nullptr;
  ModuleTable& table = Table();
  void* dl = nullptr;
  {
    std::lock_guard lock(table.mutex);
    if (!IsLive(table, module)) return nullptr;
    dl = module->dl;
  }
  return dlsym(dl, name);
}

HMODULE GetModuleHandleFromAddress(const void* address) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
    return nullptr;
  }
  // RTLD_NOLOAD only finds the module already there; the extra count is given back at once,
  // because a handle found by address does not keep its module loaded.
  void* dl = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  if (dl == nullptr) {
    void* self = dlopen(nullptr, RTLD_NOW);
    if (self == nullptr) return nullptr;
    dl = self;
  }
  const std::string loaded = LoadedPath(dl);
  dlclose(dl);
  ModuleTable& table = Table();
  std::lock_guard lock(table.mutex);
  if (ModuleHandle* module = FindLive(table, dl, loaded)) return module;
  table.entries.push_back(std::make_unique<ModuleHandle>());
  ModuleHandle* module = table.entries.back().get();
  module->dl = dl;
  module->path = loaded;
  return module;
}

std::string GetModuleFilePath(HMODULE module) {
  if (module == nullptr) return ExecutablePath();
  ModuleTable& table = Table();
  std::lock_guard lock(table.mutex);
  for (const auto& entry : table.entries) {
    if (entry.get() == module) return entry->dl != nullptr ? entry->path : std::string();
  }
  return {};
}
