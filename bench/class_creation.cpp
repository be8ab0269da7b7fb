// Cost of making one of the extension's objects by class id, as its own nodes do: the
// extension registered in the registry and loaded by the COM runtime, as a host loads it.
#include <benchmark/benchmark.h>

#include "bench/registered_extension.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group_obj.h"
#include "platform/com/com_ptr.h"

namespace {

void BM_CreateGroupRecord(benchmark::State& state) {
  if (!RegisterExtension()) {
    state.SkipWithError("the extension could not be registered");
    return;
  }
  for (auto _ : state) {
    ComPtr<IZARACGroupObj> record;
    const HRESULT hr = CreateInProcess(CLSID_ZARACGroupObj, &record);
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
