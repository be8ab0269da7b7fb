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
