// The live-object and server-lock counts of one module (the executable or one shared object),
// behind that module's DllCanUnloadNow and the leak checks of its tests. The variable is hidden,
// so each module that includes this header keeps its own counts even though the platform
// library is shared by all of them.
#pragma once

#include <atomic>

struct ModuleCounts {
  std::atomic<long> objects{0};
  std::atomic<long> locks{0};

  bool CanUnload() const { return objects.load() == 0 && locks.load() == 0; }
};

__attribute__((visibility("hidden"))) inline ModuleCounts g_this_module_counts;

__attribute__((visibility("hidden"))) inline ModuleCounts& ThisModule() {
  return g_this_module_counts;
}

// The counts of the platform library itself (its memory streams and other objects), for leak
// checks in the executables that use it.
ModuleCounts& PlatformModuleCounts();
