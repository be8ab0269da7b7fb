// Cost of the union that a permission query forms: a clone of the first group's set and the
// sets of the other groups merged into it, for sets that differ (every other group grants).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/registered_extension.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_obj.h"
#include "platform/com/com_ptr.h"

namespace {

void BM_CloneAndMerge(benchmark::State& state) {
  if (!RegisterExtension()) {
    state.SkipWithError("the extension could not be registered");
    return;
  }
  const int groups = static_cast<int>(state.range(0));
  std::vector<ComPtr<IZARACPermsObj>> sets(static_cast<size_t>(groups));
  for (int i = 0; i < groups; ++i) {
    if (FAILED(CreateInProcess(CLSID_ZARACPermsLMManager, &sets[static_cast<size_t>(i)]))) {
      state.SkipWithError("no set");
      return;
    }
    sets[static_cast<size_t>(i)]->Reset(i % 2 == 0 ? ertEveryone : ertAdmin);
  }
  for (auto _ : state) {
    ComPtr<IZARACPermsObj> merged;
    sets[0]->Clone(merged.GetAddressOf());
    for (int i = 1; i < groups; ++i) sets[static_cast<size_t>(i)]->Merge(merged.Get());
    benchmark::DoNotOptimize(merged.Get());
  }
  state.SetComplexityN(groups);
}
BENCHMARK(BM_CloneAndMerge)->Arg(1)->Arg(5)->Arg(25)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
