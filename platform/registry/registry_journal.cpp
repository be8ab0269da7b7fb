/*
 * Applies one process's recorded registry changes, in the order recorded, to a tree that holds the
 * file's current content. ReplayRegistryChanges walks the list, and Replay picks each change's
 * edit by its kind and uses the shared key-tree edits.
 */
#include "platform/registry/registry_journal.h"

namespace {

void Replay(const RegistryChange& change, RegistryTree* tree) {
  RegistryKey* root = tree->roots[change.root].get();
  switch (change.kind) {
    case RegistryChange::kCreateKey:
      CreatePath(root, change.path, false, nullptr);
      return;
    case RegistryChange::kSetValue: {
      // A set recreates every key on its path that is now missing. Keys made here are never
      // volatile, whatever the key was when the change was recorded.
      RegistryKey* key = CreatePath(root, change.path, false, nullptr);
      auto it = key->values.find(change.value_name);
      if (it == key->values.end()) {
        key->values.emplace(change.value_name, change.value);
      } else {
        it->second = change.value;
      }
      return;
    }
    case RegistryChange::kDeleteValue:
      if (RegistryKey* key = FindPath(root, change.path)) key->values.erase(change.value_name);
      return;
    case RegistryChange::kDeleteKey:
    case RegistryChange::kDeleteTree: {
      if (change.path.empty()) return;  // roots are never deleted
      // The parent is looked up apart from the key so the key can be unlinked by name: for the
      // path a, b it finds a and removes b from it.
      const std::vector<std::string> parent_path(change.path.begin(), change.path.end() - 1);
      RegistryKey* parent = FindPath(root, parent_path);
      if (parent == nullptr) return;
      RegistryKey* key = FindSubkey(parent, change.path.back());
      if (key == nullptr) return;
      if (change.kind == RegistryChange::kDeleteKey && !key->subkeys.empty()) return;
      RemoveSubkey(parent, change.path.back());
      return;
    }
    case RegistryChange::kClearKey:
      if (RegistryKey* key = FindPath(root, change.path)) ClearKey(key);
      return;
  }
}

}  // namespace

void ReplayRegistryChanges(const std::vector<RegistryChange>& changes, RegistryTree* tree) {
  for (const auto& change : changes) Replay(change, tree);
}
