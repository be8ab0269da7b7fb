// Loads arbitrary bytes as the "Groups" stream into a group list whose groups, Permissions nodes
// and sets are the extension's own classes, registered in this process as a host registers
// them. The first byte picks the list's start: empty, or holding the two default groups, which
// a stream without them deletes as stale. Besides no crash and no leak: a load that fails marks
// the data set bad, and a list that loaded without damage saves a stream that loads again into
// a new list and saves to the same bytes.
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "module/extension_module.h"
#include "platform/com/module_counts.h"
#include "platform/modules/module.h"
#include "platform/storage/memory_stream.h"
#include "platform/system/trace.h"
#include "tests/support/bad_file_manager.h"
#include "tests/support/extension_classes.h"
#include "users_groups/group_list.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::string BinFolder() {
  char path[PATH_MAX] = {};
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  const std::string exe(path, length > 0 ? static_cast<size_t>(length) : 0);
  return exe.substr(0, exe.rfind('/'));
}

// The classes and the language library, in place for the whole run; the sets' load messages
// are not wanted in the fuzzer's output.
void Prepare() {
  static ExtensionClasses classes;
  static const bool quiet = (SetTraceSink([](std::string_view) {}), true);
  (void)quiet;
  static HMODULE language = [] {
    HMODULE library = LoadLibrary((BinFolder() + "/Gatrix.ENU").c_str());
    ExtensionModuleState()->resource_handle = library;
    return library;
  }();
  Check(language != nullptr);
}

ComPtr<ZARACGroupList> NewList(BadFileManager* host) {
  ComPtr<ZARACGroupList> list;
  Check(ZARACGroupList::CreateObject(&list) == S_OK);
  Check(list->Initialize(nullptr, nullptr, host->extensions(), nullptr) == S_OK);
  return list;
}

std::vector<uint8_t> Saved(ZARACGroupList* list) {
  ComPtr<IStream> out;
  Check(CreateMemoryStream(nullptr, 0, out.GetAddressOf()) == S_OK);
  Check(list->SaveGroups(out.Get()) == S_OK);
  std::vector<uint8_t> bytes;
  Check(GetMemoryStreamBytes(out.Get(), &bytes) == S_OK);
  return bytes;
}

HRESULT Load(ZARACGroupList* list, const uint8_t* data, size_t size) {
  ComPtr<IStream> stream;
  Check(CreateMemoryStream(data, size, stream.GetAddressOf()) == S_OK);
  return list->LoadGroups(stream.Get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Prepare();
  const bool with_defaults = (data[0] & 1) != 0;
  ++data;
  --size;
  const long objects = ThisModule().objects.load();
  const long streams = PlatformModuleCounts().objects.load();
  {
    ComPtr<BadFileManager> host;
    Check(BadFileManager::CreateObject(&host) == S_OK);
    ComPtr<ZARACGroupList> list = NewList(host.Get());
    if (with_defaults) Check(list->CreateDefaultGroups() == S_OK);
    const HRESULT loaded = Load(list.Get(), data, size);
    if (FAILED(loaded)) Check(host->bad_file > 0);
    if (loaded == S_OK && host->bad_file == 0) {
      const std::vector<uint8_t> saved = Saved(list.Get());
      ComPtr<ZARACGroupList> again = NewList(host.Get());
      Check(Load(again.Get(), saved.data(), saved.size()) == S_OK);
      Check(host->bad_file == 0);
      Check(Saved(again.Get()) == saved);
      again->Shutdown();
    }
    list->Shutdown();
  }
  Check(ThisModule().objects.load() == objects);
  Check(PlatformModuleCounts().objects.load() == streams);
  return 0;
}
