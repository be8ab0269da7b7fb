/*
 * Serves the registry calls from one shared in-memory key tree guarded by a single mutex. Each
 * call resolves its handle under that lock, as either a fixed root or an entry in the handle map.
 * An entry holds a shared reference to its key and the access it was opened with. The call then
 * checks that access and acts on the tree. Every change bumps a content version, and changes to
 * non-volatile keys are also appended as change records.
 */
#include "platform/registry/registry.h"

#include <cstring>

#include "platform/registry/registry_state.h"

namespace {

// Root handles run from this base up to base plus kRegistryRootCount minus one; the root index is
// the value minus the base.
constexpr uintptr_t kFirstRootHandle = 0x80000000u;

// A handle resolved under the registry's lock.
struct Opened {
  // Stays ERROR_INVALID_HANDLE when the value matches no root and no open handle.
  LONG status = ERROR_INVALID_HANDLE;
  // A shared reference, so a key the handle holds stays in memory even after the tree drops it.
  std::shared_ptr<RegistryKey> key;
  REGSAM access = 0;
  bool is_root = false;
};

Opened Resolve(RegistryState& registry, HKEY handle) {
  Opened opened;
  const auto value = reinterpret_cast<uintptr_t>(handle);
  // Root handles always carry full access, while other handles carry whatever access they were
  // opened with.
  if (value >= kFirstRootHandle && value < kFirstRootHandle + kRegistryRootCount) {
    opened.key = registry.tree.roots[value - kFirstRootHandle];
    opened.access = KEY_ALL_ACCESS;
    opened.is_root = true;
  } else {
    auto it = registry.handles.find(value);
    if (it == registry.handles.end()) return opened;
    opened.key = it->second.key;
    opened.access = it->second.access;
  }
  // A key flagged deleted while a handle still holds it answers ERROR_KEY_DELETED to every call
  // that resolves it.
  opened.status = opened.key->deleted ? ERROR_KEY_DELETED : ERROR_SUCCESS;
  return opened;
}

HKEY NewHandle(RegistryState& registry, RegistryKey* key, REGSAM access) {
  // Handles are never reused, so a closed one stays invalid.
  const uintptr_t value = registry.next_handle;
  registry.next_handle += 4;
  // The handle shares ownership of the key, taken from its root slot or its parent's subkey map.
  // The key must still be linked there, because the find is not checked.
  std::shared_ptr<RegistryKey> owner;
  if (key->parent == nullptr) {
    owner = registry.tree.roots[key->root];
  } else {
    owner = key->parent->subkeys.find(key->name)->second;
  }
  registry.handles.emplace(value, RegistryHandle{std::move(owner), access});
  return reinterpret_cast<HKEY>(value);
}

void Record(RegistryState& registry, const RegistryKey* key, RegistryChange::Kind kind,
            std::string_view value_name = {}, const RegistryValue& value = {}) {
  // The version counts every change, volatile ones included; only non-volatile keys add a record
  // with their root and path.
  registry.content_version.fetch_add(1);
  if (key->is_volatile) return;
  RegistryChange change;
  change.kind = kind;
  change.value_name = value_name;
  change.value = value;
  change.root = key->root;
  change.path = KeyPath(key);
  registry.changes.push_back(std::move(change));
}

// A null name becomes the empty name.
std::string_view NameOrDefault(LPCSTR name) { return name == nullptr ? std::string_view() : name; }

// Copies a name and its terminator into a buffer of `*size` characters.
LONG CopyName(std::string_view name, LPSTR buffer, LPDWORD size) {
  if (buffer == nullptr || size == nullptr) return ERROR_INVALID_PARAMETER;
  // Example: a 5-character name needs *size of at least 6. On success *size becomes 5, the length
  // without the terminator. On ERROR_MORE_DATA it is left unchanged.
  if (name.size() + 1 > *size) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.data(), name.size());
  buffer[name.size()] = '\0';
  *size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

LONG CopyData(const RegistryValue& value, LPDWORD type, LPBYTE data, LPDWORD size) {
  if (type != nullptr) *type = value.type;
  const auto needed = static_cast<DWORD>(value.data.size());
  // With no buffer, the call only reports the type and the byte count needed.
  if (data == nullptr) {
    if (size != nullptr) *size = needed;
    return ERROR_SUCCESS;
  }
  if (size == nullptr) return ERROR_INVALID_PARAMETER;
  // Example: a 10-byte value with *size 8 sets *size to 10 and answers ERROR_MORE_DATA, copying
  // nothing.
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (needed > 0) std::memcpy(data, value.data.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

// Either create-subkey or delete access is enough to remove keys below a handle.
bool CanChangeSubkeys(REGSAM access) { return (access & (KEY_CREATE_SUB_KEY | DELETE)) != 0; }

}  // namespace

RegistryState& TheRegistry() {
  // Never destroyed, so calls made during static destruction still find it.
  static RegistryState* registry = new RegistryState;
  return *registry;
}

// Two readings that differ show that something changed in between.
uint64_t RegistryContentVersion() { return TheRegistry().content_version.load(); }

// The options argument is ignored, and the desired access is stored as asked without being checked
// against the parent handle's access.
LONG RegOpenKeyEx(HKEY handle, LPCSTR sub_key, DWORD, REGSAM desired, PHKEY result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  RegistryState& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const Opened opened = Resolve(registry, handle);
  if (opened.status != ERROR_SUCCESS) return opened.status;
  std::vector<std::string> names;
  // A malformed path is reported as not found.
  if (!SplitKeyPath(NameOrDefault(sub_key), &names)) return ERROR_FILE_NOT_FOUND;
  RegistryKey* key = FindPath(opened.key.get(), names);
  if (key == nullptr) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(registry, key, desired);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY handle, LPCSTR sub_key, DWORD, LPSTR, DWORD options, REGSAM desired,
                    const SECURITY_ATTRIBUTES*, PHKEY result, LPDWORD disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  RegistryState& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const Opened opened = Resolve(registry, handle);
  if (opened.status != ERROR_SUCCESS) return opened.status;
  std::vector<std::string> names;
  if (!SplitKeyPath(NameOrDefault(sub_key), &names)) return ERROR_INVALID_PARAMETER;
  // The handle key's depth plus the new levels may not exceed kMaxKeyDepth, even when the key
  // already exists.
  if (KeyDepth(opened.key.get()) + names.size() > kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
  RegistryKey* key = FindPath(opened.key.get(), names);
  const bool exists = key != nullptr;
  if (!exists) {
    // Opening an existing key needs no access on the parent handle; only creating one does.
    if ((opened.access & KEY_CREATE_SUB_KEY) == 0) return ERROR_ACCESS_DENIED;
    key = CreatePath(opened.key.get(), names, (options & REG_OPTION_VOLATILE) != 0, nullptr);
    // One kCreateKey record is made for the deepest key, however many levels CreatePath added.
    Record(registry, key, RegistryChange::kCreateKey);
  }
  if (disposition != nullptr) *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = NewHandle(registry, key, desired);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY handle) {
  RegistryState& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const auto value = reinterpret_cast<uintptr_t>(handle);
  // Closing a root succeeds and does nothing. A map handle can be closed once; a second close
  // answers ERROR_INVALID_HANDLE.
  if (value >= kFirstRootHandle && value < kFirstRootHandle + kRegistryRootCount) {
    return ERROR_SUCCESS;
  }
  return registry.handles.erase(value) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY handle, LPCSTR value_name, LPDWORD, LPDWORD type, LPBYTE data,
                     LPDWORD size) {
  RegistryState& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const Opened opened = Resolve(registry, handle);
  if (opened.status != ERROR_SUCCESS) return opened.status;
  // Access is checked on the handle, so a key opened without KEY_QUERY_VALUE can't be read even
  // though it exists.
  if ((opened.access & KEY_QUERY_VALUE) == 0) return ERROR_ACCESS_DENIED;
  auto it = opened.key->values.find(NameOrDefault(value_name));
  if (it == opened.key->values.end()) return ERROR_FILE_NOT_FOUND;
  return CopyData(it->second, type, data, size);
}

LONG RegSetValueEx(HKEY handle, LPCSTR value_name, DWORD, DWORD type, const BYTE* data,
                   DWORD size) {
  const std::string_view name = NameOrDefault(value_name);
  RegistryValue value;
  // The name and data are checked, and the stored value is built, before the lock is taken.
  if (!IsValidValueName(name) || !MakeRegistryValue(type, data, size, &value)) {
    return ERROR_INVALID_PARAMETER;
  }
  RegistryState& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const Opened opened = Resolve(registry, handle);
  if (opened.status != ERROR_SUCCESS) return opened.status;
  if ((opened.access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
  auto& values = opened.key->values;
  auto it = values.find(name);
  // Whether inserting or overwriting, one kSetValue record carries the new value.
  if (it == values.end()) {
    values.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
  Record(registry, opened.key.get(), RegistryChange::kSetValue, name, value);
  return ERROR_SUCCESS;
}

LONG RegDeleteValue(HKEY handle, LPCSTR value_name) {
  const std::string_view name = NameOrDefault(value_name);
  RegistryState& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const Opened opened = Resolve(registry, handle);
  if (opened.status != ERROR_SUCCESS) return opened.status;
  // Deleting a value needs KEY_SET_VALUE, the same access as setting one.
  if ((opened.access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
  auto it = opened.key->values.find(name);
  if (it == opened.key->values.end()) return ERROR_FILE_NOT_FOUND;
  opened.key->values.erase(it);
  Record(registry, opened.key.get(), RegistryChange::kDeleteValue, name);
  return ERROR_SUCCESS;
}

namespace {

// Finds the key that a delete names: `sub_key` below the handle's key, or that key itself.
LONG FindForDelete(RegistryState& registry, HKEY handle, LPCSTR sub_key, RegistryKey** key) {
  const Opened opened = Resolve(registry, handle);
  if (opened.status != ERROR_SUCCESS) return opened.status;
  // Access is checked on the handle given, not on the key being deleted.
  if (!CanChangeSubkeys(opened.access)) return ERROR_ACCESS_DENIED;
  std::vector<std::string> names;
  // A malformed path is reported as not found, not as invalid.
  if (!SplitKeyPath(NameOrDefault(sub_key), &names)) return ERROR_FILE_NOT_FOUND;
  *key = FindPath(opened.key.get(), names);
  if (*key == nullptr) return ERROR_FILE_NOT_FOUND;
  if ((*key)->parent == nullptr) return ERROR_ACCESS_DENIED;  // a root
  return ERROR_SUCCESS;
}

void DeleteKeyRecorded(RegistryState& registry, RegistryKey* key, RegistryChange::Kind kind) {
  // RemoveSubkey may free the key when no handle shares it, so the record must be made first, and
  // the key is not touched afterwards.
  Record(registry, key, kind);
  RemoveSubkey(key->parent, key->name);
}

}  // namespace

LONG RegDeleteKey(HKEY handle, LPCSTR sub_key) {
  RegistryState& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  RegistryKey* key = nullptr;
  if (LONG status = FindForDelete(registry, handle, sub_key, &key); status != ERROR_SUCCESS) {
    return status;
  }
  // A key that still has subkeys is refused here; RegDeleteTree removes them along with it.
  if (!key->subkeys.empty()) return ERROR_ACCESS_DENIED;
  DeleteKeyRecorded(registry, key, RegistryChange::kDeleteKey);
  return ERROR_SUCCESS;
}

LONG RegDeleteTree(HKEY handle, LPCSTR sub_key) {
  RegistryState& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // A null sub_key clears the handle's own key in place instead of deleting it, so a root handle
  // is allowed here.
  if (sub_key == nullptr) {
    const Opened opened = Resolve(registry, handle);
    if (opened.status != ERROR_SUCCESS) return opened.status;
    if (!CanChangeSubkeys(opened.access)) return ERROR_ACCESS_DENIED;
    Record(registry, opened.key.get(), RegistryChange::kClearKey);
    ClearKey(opened.key.get());
    return ERROR_SUCCESS;
  }
  RegistryKey* key = nullptr;
  if (LONG status = FindForDelete(registry, handle, sub_key, &key); status != ERROR_SUCCESS) {
    return status;
  }
  DeleteKeyRecorded(registry, key, RegistryChange::kDeleteTree);
  return ERROR_SUCCESS;
}

LONG RegEnumKeyEx(HKEY handle, DWORD index, LPSTR name, LPDWORD name_size, LPDWORD, LPSTR key_class,
                  LPDWORD class_size, PFILETIME last_write_time) {
  RegistryState& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const Opened opened = Resolve(registry, handle);
  if (opened.status != ERROR_SUCCESS) return opened.status;
  if ((opened.access & KEY_ENUMERATE_SUB_KEYS) == 0) return ERROR_ACCESS_DENIED;
  const auto& subkeys = opened.key->subkeys;
  // Walks the subkey map from its start in map order, so each call costs time linear in index.
  // Counting up from 0 until ERROR_NO_MORE_ITEMS visits each key once if nothing changes between
  // calls.
  if (index >= subkeys.size()) return ERROR_NO_MORE_ITEMS;
  const RegistryKey& found = *std::next(subkeys.begin(), index)->second;
  if (LONG status = CopyName(found.name, name, name_size); status != ERROR_SUCCESS) return status;
  // Keys have no class here, so a nonempty class buffer receives an empty string and a size of 0.
  if (key_class != nullptr && class_size != nullptr && *class_size > 0) {
    key_class[0] = '\0';
    *class_size = 0;
  }
  // No write times are kept, so callers get zero.
  if (last_write_time != nullptr) *last_write_time = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

LONG RegEnumValue(HKEY handle, DWORD index, LPSTR value_name, LPDWORD value_name_size, LPDWORD,
                  LPDWORD type, LPBYTE data, LPDWORD data_size) {
  RegistryState& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  const Opened opened = Resolve(registry, handle);
  if (opened.status != ERROR_SUCCESS) return opened.status;
  if ((opened.access & KEY_QUERY_VALUE) == 0) return ERROR_ACCESS_DENIED;
  const auto& values = opened.key->values;
  // Values are enumerated the same way as subkeys: map order and a linear walk to index.
  if (index >= values.size()) return ERROR_NO_MORE_ITEMS;
  const auto& [name, value] = *std::next(values.begin(), index);
  // The name is copied first; if it does not fit, the data outputs are left untouched.
  if (LONG status = CopyName(name, value_name, value_name_size); status != ERROR_SUCCESS) {
    return status;
  }
  return CopyData(value, type, data, data_size);
}

