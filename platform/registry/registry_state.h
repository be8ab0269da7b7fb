// The one registry of the process, shared by the registry functions and the file's load and
// save: the tree, the open handles, this process's changes since load and the bound file.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/registry_journal.h"
#include "platform/registry/registry_key.h"

struct RegistryHandle {
  std::shared_ptr<RegistryKey> key;  // keeps a deleted key alive while a handle names it
  REGSAM access = 0;
};

struct RegistryState {
  std::mutex mutex;       // guards everything below
  std::mutex save_mutex;  // one save at a time; taken before `mutex`, never after it
  RegistryTree tree;
  std::unordered_map<uintptr_t, RegistryHandle> handles;
  uintptr_t next_handle = 0x1000;
  std::vector<RegistryChange> changes;
  uint64_t generation = 0;  // counts loads and clears, which drop the changes
  // Counts every change of the content, volatile keys included; read without the lock.
  std::atomic<uint64_t> content_version{0};
  std::string file;
};

// Never destroyed, so that keys closed by other modules' static destructors still find it.
RegistryState& TheRegistry();
