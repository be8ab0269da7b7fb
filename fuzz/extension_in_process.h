// What a fuzz target that drives the extension's own classes needs for a whole run: every class
// of the object map registered in this process as a host registers them, the language library
// beside the target as the extension's resources, and the extension's debug output kept out of
// the fuzzer's; a list's stream read from and written to memory; and the one input of a target
// that loads a list's stream, with the round trip and the object count it checks.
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

// A target that loads a list's stream: how it makes a list for its host (a ComObject class that
// counts SetBadFile in `bad_file`), the list's reader and writer, what gives the list its start
// when an input asks for one, and what it checks further after each load (may be null).
template <typename Host, typename List>
struct ListStreamTarget {
  ComPtr<List> (*new_list)(Host* host);
  HRESULT (List::*load)(IStream*);
  HRESULT (List::*save)(IStream*);
  void (*fill)(List* list);
  void (*check_loaded)(List* list) = nullptr;
};

// What a new list of the target saves after loading `saved`, which must load without damage.
template <typename Host, typename List>
std::vector<uint8_t> ReloadedListStream(const ListStreamTarget<Host, List>& target, Host* host,
                                        const std::vector<uint8_t>& saved) {
  ComPtr<List> list = target.new_list(host);
  FuzzCheck(LoadListStream(list.Get(), target.load, saved.data(), saved.size()) == S_OK);
  FuzzCheck(host->bad_file == 0);
  std::vector<uint8_t> again = SavedListStream(list.Get(), target.save);
  list->Shutdown();
  return again;
}

// One input of such a target: the low bit of the first byte asks for the list's start, the
// other bytes are the stream. Besides no crash: a load that fails must have reported the data
// set bad; a list that loaded without damage saves bytes of the same length that load into a
// new list, whose save loads and saves to the same bytes; and no object made for the input
// outlives it.
template <typename Host, typename List>
void RunListStreamInput(const ListStreamTarget<Host, List>& target, const uint8_t* data,
                        size_t size) {
  if (size < 1) return;
  PrepareExtensionInProcess();
  const bool filled = (data[0] & 1) != 0;
  ObjectsBalanced balanced;
  ComPtr<Host> host;
  FuzzCheck(Host::CreateObject(&host) == S_OK);
  ComPtr<List> list = target.new_list(host.Get());
  if (filled) target.fill(list.Get());
  const HRESULT loaded = LoadListStream(list.Get(), target.load, data + 1, size - 1);
  if (target.check_loaded != nullptr) target.check_loaded(list.Get());
  if (FAILED(loaded)) FuzzCheck(host->bad_file > 0);
  if (loaded == S_OK && host->bad_file == 0) {
    // Some rights are cleared by every load, also after they were set and saved, so the first
    // save may differ from what its load saves in those values; from there on a save is a fixed
    // point.
    const std::vector<uint8_t> first = SavedListStream(list.Get(), target.save);
    const std::vector<uint8_t> second = ReloadedListStream(target, host.Get(), first);
    FuzzCheck(second.size() == first.size());
    FuzzCheck(ReloadedListStream(target, host.Get(), second) == second);
  }
  list->Shutdown();
}
