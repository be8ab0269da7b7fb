// Cost of reading and writing the "Groups" stream of a data set that holds the most groups a
// list takes (1,024), each with a set of every product area: the group list made by the
// extension loaded through the registry, as a host loads it, over memory streams.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/registered_extension.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group.h"
#include "idl/zar_ac_group_list.h"
#include "platform/storage/memory_stream.h"
#include "platform/system/trace.h"
#include "tests/support/bad_file_manager.h"

namespace {

constexpr int kGroups = 1024;

ComPtr<IZARACGroupList_Priv> NewList(BadFileManager* host) {
  ComPtr<IZARACGroupList_Priv> list;
  if (FAILED(CreateInProcess(CLSID_ZARACGroupList, &list)) ||
      FAILED(list->Initialize(nullptr, nullptr, host->extensions(), nullptr))) {
    return nullptr;
  }
  return list;
}

// A list of kGroups groups, whose sets alternate between everyone's and the administrators'.
ComPtr<IZARACGroupList_Priv> FullList(BadFileManager* host) {
  ComPtr<IZARACGroupList_Priv> list = NewList(host);
  if (!list) return nullptr;
  for (int i = 0; i < kGroups; ++i) {
    std::u16string name = u"Group";
    for (char digit : std::to_string(i)) name += static_cast<char16_t>(digit);
    Bstr group(name);
    ComPtr<IUnknown> record;
    ComPtr<IZARACGroup_Priv> node;
    if (FAILED(list->AddGroupInternal(group.Get(), record.GetAddressOf())) ||
        list->GetGroupPriv(group.Get(), node.GetAddressOf()) != S_OK ||
        FAILED(node->Reset(i % 2 == 0 ? ertEveryone : ertAdmin))) {
      list->Shutdown();
      return nullptr;
    }
  }
  return list;
}

// The extension registered, and the manager a list finds, which counts SetBadFile: a load
// that marks damage would not measure the whole read. Null after a skip.
ComPtr<BadFileManager> StartHost(benchmark::State& state) {
  ComPtr<BadFileManager> host;
  if (!RegisterExtension() || FAILED(BadFileManager::CreateObject(&host))) {
    state.SkipWithError("the extension could not be registered");
    return nullptr;
  }
  return host;
}

bool Save(IZARACGroupList_Priv* list, std::vector<uint8_t>* bytes) {
  ComPtr<IStream> stream;
  return SUCCEEDED(CreateMemoryStream(nullptr, 0, stream.GetAddressOf())) &&
         list->SaveGroups(stream.Get()) == S_OK &&
         SUCCEEDED(GetMemoryStreamBytes(stream.Get(), bytes));
}

void BM_SaveGroups(benchmark::State& state) {
  ScopedTraceSink quiet([](std::string_view) {});
  ComPtr<BadFileManager> host = StartHost(state);
  if (!host) return;
  ComPtr<IZARACGroupList_Priv> list = FullList(host.Get());
  if (!list) {
    state.SkipWithError("the groups could not be made");
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    ComPtr<IStream> stream;
    CreateMemoryStream(nullptr, 0, stream.GetAddressOf());
    if (list->SaveGroups(stream.Get()) != S_OK) {
      state.SkipWithError("the save failed");
      break;
    }
    ULARGE_INTEGER end{};
    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &end);
    bytes = end.QuadPart;
  }
  state.counters["stream_bytes"] = static_cast<double>(bytes);
  list->Shutdown();
}
BENCHMARK(BM_SaveGroups)->Unit(benchmark::kMillisecond);

void BM_LoadGroups(benchmark::State& state) {
  // The sets' load messages would be measured too.
  ScopedTraceSink quiet([](std::string_view) {});
  ComPtr<BadFileManager> host = StartHost(state);
  if (!host) return;
  std::vector<uint8_t> bytes;
  {
    ComPtr<IZARACGroupList_Priv> full = FullList(host.Get());
    const bool saved = full && Save(full.Get(), &bytes);
    if (full) full->Shutdown();
    if (!saved) {
      state.SkipWithError("the stream could not be made");
      return;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    ComPtr<IZARACGroupList_Priv> list = NewList(host.Get());
    ComPtr<IStream> stream;
    CreateMemoryStream(bytes.data(), bytes.size(), stream.GetAddressOf());
    state.ResumeTiming();
    const HRESULT loaded = list ? list->LoadGroups(stream.Get()) : E_FAIL;
    state.PauseTiming();
    if (list) list->Shutdown();
    list.Reset();
    state.ResumeTiming();
    if (loaded != S_OK || host->bad_file != 0) {
      state.SkipWithError("the load failed or marked damage");
      break;
    }
  }
  state.counters["stream_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadGroups)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
