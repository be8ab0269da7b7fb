#include "manager/module_values.h"

#include <atomic>

namespace {

// Built when the library is loaded and destroyed when it is unloaded, once each.
std::mutex g_module_mutex;
std::atomic<LONG> g_module_first_image{0};

}  // namespace

std::mutex& ModuleMutex() { return g_module_mutex; }

LONG ModuleFirstImage() { return g_module_first_image.load(); }

void SetModuleFirstImage(LONG first_image) { g_module_first_image.store(first_image); }
