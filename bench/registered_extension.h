// The extension registered in this process's registry and loaded by the COM runtime from the
// build's bin folder, as a host loads it; shared by the benchmarks.
#pragma once

#include <unistd.h>

#include <climits>
#include <string>

#include "module/create_in_process.h"
#include "platform/modules/module.h"

inline std::string BenchBinFolder() {
  char path[PATH_MAX] = {};
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  std::string exe(path, length > 0 ? static_cast<size_t>(length) : 0);
  return exe.substr(0, exe.rfind('/'));
}

// Writes the extension's classes into this process's registry; false when it cannot.
inline bool RegisterExtension() {
  HMODULE module = LoadLibrary((BenchBinFolder() + "/Gatrix.so").c_str());
  if (module == nullptr) return false;
  using EntryPoint = HRESULT (*)();
  auto entry = reinterpret_cast<EntryPoint>(GetProcAddress(module, "DllRegisterServer"));
  const HRESULT hr = entry != nullptr ? entry() : E_FAIL;
  FreeLibrary(module);
  return SUCCEEDED(hr);
}
