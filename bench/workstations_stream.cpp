// Cost of reading and writing the "Workstations" stream: 5,000 and 20,000 workstations, once in
// one group and once ten to a group (500 and 2,000 groups), in a workstation list made by the
// extension loaded through the registry, as a host loads it, over memory streams. Four times
// the workstations should cost four times the time, however they are grouped.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/registered_extension.h"
#include "bench/stream_copies.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_workstation_list.h"
#include "platform/system/trace.h"
#include "tests/support/bad_file_manager.h"

namespace {

// A workstation list of a host without a window, whose manager counts SetBadFile.
ComPtr<IZARACWorkstationList> NewList(BadFileManager* host) {
  ComPtr<IZARACWorkstationList> list;
  if (FAILED(CreateInProcess(CLSID_ZARACWorkstationList, &list)) ||
      FAILED(list->Initialize(nullptr, host->extensions()))) {
    return nullptr;
  }
  return list;
}

// The stream of state.range(0) groups of state.range(1) workstations; empty after a skip.
std::vector<uint8_t> Prepared(benchmark::State& state, ComPtr<BadFileManager>* host) {
  if (!RegisterExtension() || FAILED(BadFileManager::CreateObject(host))) {
    state.SkipWithError("the extension could not be registered");
    return {};
  }
  return WorkstationsStream(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

void BM_LoadWorkstations(benchmark::State& state) {
  ScopedTraceSink quiet([](std::string_view) {});
  ComPtr<BadFileManager> host;
  const std::vector<uint8_t> bytes = Prepared(state, &host);
  if (bytes.empty()) return;
  for (auto _ : state) {
    state.PauseTiming();
    ComPtr<IZARACWorkstationList> list = NewList(host.Get());
    ComPtr<IStream> stream = StreamOf(bytes);
    state.ResumeTiming();
    const HRESULT loaded = list ? list->LoadWorkstations(stream.Get()) : E_FAIL;
    state.PauseTiming();
    LONG groups = 0;
    if (list) list->GetWorkstnGroupCount(&groups);
    if (list) list->Shutdown();
    list.Reset();
    state.ResumeTiming();
    if (loaded != S_OK || host->bad_file != 0 || groups != state.range(0)) {
      state.SkipWithError("the load failed or marked damage");
      break;
    }
  }
  state.counters["workstations"] = static_cast<double>(state.range(0) * state.range(1));
}

void BM_SaveWorkstations(benchmark::State& state) {
  ScopedTraceSink quiet([](std::string_view) {});
  ComPtr<BadFileManager> host;
  const std::vector<uint8_t> bytes = Prepared(state, &host);
  if (bytes.empty()) return;
  ComPtr<IZARACWorkstationList> list = NewList(host.Get());
  if (!list || list->LoadWorkstations(StreamOf(bytes).Get()) != S_OK) {
    if (list) list->Shutdown();
    state.SkipWithError("the load failed");
    return;
  }
  for (auto _ : state) {
    ComPtr<IStream> stream = EmptyStream();
    if (list->SaveWorkstations(stream.Get()) != S_OK) {
      state.SkipWithError("the save failed");
      break;
    }
  }
  list->Shutdown();
  state.counters["workstations"] = static_cast<double>(state.range(0) * state.range(1));
}

// {groups, workstations per group}
void Shapes(benchmark::internal::Benchmark* bench) {
  bench->Args({1, 5000})->Args({1, 20000})->Args({500, 10})->Args({2000, 10});
  bench->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_LoadWorkstations)->Apply(Shapes);
BENCHMARK(BM_SaveWorkstations)->Apply(Shapes);

}  // namespace

BENCHMARK_MAIN();
