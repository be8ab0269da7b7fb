// Cost of reading and writing the "Groups" stream of 1,024 and 4,096 groups, each with a set of
// every product area: the group list made by the extension loaded through the registry, as a
// host loads it, over memory streams. Four times the groups should cost four times the time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/registered_extension.h"
#include "bench/stream_copies.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group.h"
#include "idl/zar_ac_group_list.h"
#include "idl/zar_guid_identification.h"
#include "platform/storage/memory_stream.h"
#include "platform/system/trace.h"
#include "tests/support/bad_file_manager.h"

namespace {

ComPtr<IZARACGroupList_Priv> NewList(BadFileManager* host) {
  ComPtr<IZARACGroupList_Priv> list;
  if (FAILED(CreateInProcess(CLSID_ZARACGroupList, &list)) ||
      FAILED(list->Initialize(nullptr, nullptr, host->extensions(), nullptr))) {
    return nullptr;
  }
  return list;
}

bool Save(IZARACGroupList_Priv* list, std::vector<uint8_t>* bytes) {
  ComPtr<IStream> stream = EmptyStream();
  return list->SaveGroups(stream.Get()) == S_OK &&
         SUCCEEDED(GetMemoryStreamBytes(stream.Get(), bytes));
}

// The "Groups" stream of `count` groups: one group made through the list and its record copied.
bool MakeStream(BadFileManager* host, int count, std::vector<uint8_t>* bytes) {
  ComPtr<IZARACGroupList_Priv> list = NewList(host);
  if (!list) return false;
  const std::u16string name = NumberedName(u"G", 0);
  Bstr group(name);
  ComPtr<IUnknown> record;
  ComPtr<IZARGUIDIdentification> identity;
  GUID guid{};
  std::vector<uint8_t> one;
  const bool made = SUCCEEDED(list->AddGroupInternal(group.Get(), record.GetAddressOf())) &&
                    SUCCEEDED(ComQuery(record.Get(), &identity)) &&
                    SUCCEEDED(identity->GetGUID(&guid)) && Save(list.Get(), &one) &&
                    one.size() > 4;
  list->Shutdown();
  if (!made) return false;
  one.erase(one.begin(), one.begin() + 4);
  bytes->clear();
  AppendU32(bytes, static_cast<uint32_t>(count));
  for (int i = 0; i < count; ++i) {
    if (!AppendCopy(bytes, one, guid, name, 2, NewGuid(), NumberedName(u"G", i))) return false;
  }
  return true;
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

// A list loaded from the stream of state.range(0) groups; null after a skip.
ComPtr<IZARACGroupList_Priv> LoadedList(BadFileManager* host, const std::vector<uint8_t>& bytes,
                                        benchmark::State& state) {
  ComPtr<IZARACGroupList_Priv> list = NewList(host);
  if (!list || list->LoadGroups(StreamOf(bytes).Get()) != S_OK || host->bad_file != 0) {
    if (list) list->Shutdown();
    state.SkipWithError("the load failed or marked damage");
    return nullptr;
  }
  return list;
}

void BM_SaveGroups(benchmark::State& state) {
  ScopedTraceSink quiet([](std::string_view) {});
  ComPtr<BadFileManager> host = StartHost(state);
  if (!host) return;
  std::vector<uint8_t> bytes;
  if (!MakeStream(host.Get(), static_cast<int>(state.range(0)), &bytes)) {
    state.SkipWithError("the stream could not be made");
    return;
  }
  ComPtr<IZARACGroupList_Priv> list = LoadedList(host.Get(), bytes, state);
  if (!list) return;
  size_t written = 0;
  for (auto _ : state) {
    ComPtr<IStream> stream = EmptyStream();
    if (list->SaveGroups(stream.Get()) != S_OK) {
      state.SkipWithError("the save failed");
      break;
    }
    ULARGE_INTEGER end{};
    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &end);
    written = end.QuadPart;
  }
  state.counters["stream_bytes"] = static_cast<double>(written);
  list->Shutdown();
}
BENCHMARK(BM_SaveGroups)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_LoadGroups(benchmark::State& state) {
  // The sets' load messages would be measured too.
  ScopedTraceSink quiet([](std::string_view) {});
  ComPtr<BadFileManager> host = StartHost(state);
  if (!host) return;
  std::vector<uint8_t> bytes;
  if (!MakeStream(host.Get(), static_cast<int>(state.range(0)), &bytes)) {
    state.SkipWithError("the stream could not be made");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    ComPtr<IZARACGroupList_Priv> list = NewList(host.Get());
    ComPtr<IStream> stream = StreamOf(bytes);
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
BENCHMARK(BM_LoadGroups)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
