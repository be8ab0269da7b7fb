// The changes one process made to its registry since it was loaded or last saved. Saving
// replays them onto the file's current content, so changes of other processes survive.
#pragma once

#include <string>
#include <vector>

#include "platform/registry/registry_key.h"

struct RegistryChange {
  enum Kind { kCreateKey, kSetValue, kDeleteValue, kDeleteKey, kDeleteTree, kClearKey };
  Kind kind = kCreateKey;
  int root = 0;
  std::vector<std::string> path;  // key names below the root
  std::string value_name;         // kSetValue, kDeleteValue
  RegistryValue value;            // kSetValue
};

// Each change is applied as its registry function would apply it now: a set creates the keys
// it needs, a delete of something already gone does nothing, and a key that has gained subkeys
// meanwhile is not deleted by kDeleteKey (only kDeleteTree removes a whole subtree).
void ReplayRegistryChanges(const std::vector<RegistryChange>& changes, RegistryTree* tree);
