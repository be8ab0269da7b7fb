// What a fuzz target that drives the extension's own classes needs for a whole run: every class
// of the object map registered in this process as a host registers them, the language library
// beside the target as the extension's resources, and the extension's debug output kept out of
// the fuzzer's; and a list's stream read from and written to memory.
#pragma once

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "module/extension_module.h"
#include "platform/com/module_counts.h"
#include "platform/modules/module.h"
#include "platform/storage/memory_stream.h"
#include "platform/system/trace.h"
#include "tests/support/extension_classes.h"

inline void FuzzCheck(bool condition) {
  if (!condition) __builtin_trap();
}

inline void PrepareExtensionInProcess() {
  static ExtensionClasses classes;
  static const bool quiet = (SetTraceSink([](std::string_view) {}), true);
  (void)quiet;
  static HMODULE language = [] {
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    const std::string exe(path, length > 0 ? static_cast<size_t>(length) : 0);
    HMODULE library = LoadLibrary((exe.substr(0, exe.rfind('/')) + "/Gatrix.ENU").c_str());
    ExtensionModuleState()->resource_handle = library;
    return library;
  }();
  FuzzCheck(language != nullptr);
}

// The bytes a list's stream writer (`save`, e.g. SaveGroups) writes.
template <typename List>
std::vector<uint8_t> SavedListStream(List* list, HRESULT (List::*save)(IStream*)) {
  ComPtr<IStream> out;
  FuzzCheck(CreateMemoryStream(nullptr, 0, out.GetAddressOf()) == S_OK);
  FuzzCheck((list->*save)(out.Get()) == S_OK);
  std::vector<uint8_t> bytes;
  FuzzCheck(GetMemoryStreamBytes(out.Get(), &bytes) == S_OK);
  return bytes;
}

// What a list's stream reader (`load`, e.g. LoadGroups) answers to `size` bytes at `data`.
template <typename List>
HRESULT LoadListStream(List* list, HRESULT (List::*load)(IStream*), const uint8_t* data,
                       size_t size) {
  ComPtr<IStream> stream;
  FuzzCheck(CreateMemoryStream(data, size, stream.GetAddressOf()) == S_OK);
  return (list->*load)(stream.Get());
}

// What one input may do to a list kept for a host that counts bad-file reports: a load that
// fails must have reported the data set bad, and one that loaded without damage saves bytes that
// load into a new list (from `new_list`) and save to the same bytes.
template <typename List, typename Host, typename NewList>
void CheckListStreamLoad(HRESULT loaded, Host* host, List* list, NewList new_list,
                         HRESULT (List::*load)(IStream*), HRESULT (List::*save)(IStream*)) {
  if (FAILED(loaded)) FuzzCheck(host->bad_file > 0);
  if (loaded != S_OK || host->bad_file != 0) return;
  const std::vector<uint8_t> saved = SavedListStream(list, save);
  auto again = new_list(host);
  FuzzCheck(LoadListStream(again.Get(), load, saved.data(), saved.size()) == S_OK);
  FuzzCheck(host->bad_file == 0);
  FuzzCheck(SavedListStream(again.Get(), save) == saved);
  again->Shutdown();
}

// Fails the run when the extension's or the platform's objects created during it outlive it.
class ObjectsBalanced {
 public:
  ObjectsBalanced()
      : objects_(ThisModule().objects.load()), platform_(PlatformModuleCounts().objects.load()) {}
  ~ObjectsBalanced() {
    FuzzCheck(ThisModule().objects.load() == objects_);
    FuzzCheck(PlatformModuleCounts().objects.load() == platform_);
  }
  ObjectsBalanced(const ObjectsBalanced&) = delete;
  ObjectsBalanced& operator=(const ObjectsBalanced&) = delete;

 private:
  const long objects_;
  const long platform_;
};
