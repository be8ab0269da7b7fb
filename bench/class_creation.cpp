// Cost of making one of the extension's objects by class id, as its own nodes do: the
// extension registered in the registry and loaded by the COM runtime, as a host loads it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group_obj.h"
#include "platform/com/com_ptr.h"
#include "platform/com/runtime.h"
#include "platform/modules/module.h"

namespace {

std::string BinFolder() {
  char path[PATH_MAX] = {};
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  std::string exe(path, length > 0 ? static_cast<size_t>(length) : 0);
  return exe.substr(0, exe.rfind('/'));
}

// Writes the extension's classes into this process's registry.
bool RegisterExtension() {
  HMODULE module = LoadLibrary((BinFolder() + "/Gatrix.so").c_str());
  if (module == nullptr) return false;
  using EntryPoint = HRESULT (*)();
  auto entry = reinterpret_cast<EntryPoint>(GetProcAddress(module, "DllRegisterServer"));
  const HRESULT hr = entry != nullptr ? entry() : E_FAIL;
  FreeLibrary(module);
  return SUCCEEDED(hr);
}

void BM_CreateGroupRecord(benchmark::State& state) {
  if (!RegisterExtension()) {
    state.SkipWithError("the extension could not be registered");
    return;
  }
  for (auto _ : state) {
    ComPtr<IZARACGroupObj> record;
    const HRESULT hr = CoCreateInstance(CLSID_ZARACGroupObj, nullptr, CLSCTX_INPROC_SERVER,
                                        IidOf<IZARACGroupObj>(), record.ReleaseAndGetVoidAddress());
    if (FAILED(hr)) {
      state.SkipWithError("creation failed");
      break;
    }
    benchmark::DoNotOptimize(record.Get());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreateGroupRecord);

}  // namespace

BENCHMARK_MAIN();
