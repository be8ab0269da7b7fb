// The tree behind the registry: keys with case-insensitive subkeys and values, the rules for
// names, and the edits that the registry functions, the file reader and the journal replay
// share. No locking here: the owner of a tree serialises access to it.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/types.h"

// Orders names by their bytes with ASCII letters folded to lower case.
struct FoldedLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};
bool FoldedEqual(std::string_view a, std::string_view b);

struct RegistryValue {
  DWORD type = 0;
  std::vector<uint8_t> data;  // strings hold their UTF-8 bytes and one terminating NUL

  bool operator==(const RegistryValue&) const = default;
};

struct RegistryKey {
  std::string name;
  RegistryKey* parent = nullptr;  // null for a root and for a key that was deleted
  int root = 0;                   // index of the root the key lies under
  bool is_volatile = false;
  bool deleted = false;
  std::map<std::string, std::shared_ptr<RegistryKey>, FoldedLess> subkeys;
  std::map<std::string, RegistryValue, FoldedLess> values;
};

// Roots in the order the file lists them.
inline constexpr int kRegistryRootCount = 3;
inline constexpr std::array<std::string_view, kRegistryRootCount> kRegistryRootNames = {
    "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};

struct RegistryTree {
  RegistryTree();
  std::array<std::shared_ptr<RegistryKey>, kRegistryRootCount> roots;
};

inline constexpr size_t kMaxKeyNameLength = 255;
// Levels of keys below a root. Keeps every key's full path, and the recursion that writes the
// file, bounded however the keys were made.
inline constexpr size_t kMaxKeyDepth = 512;
inline constexpr size_t kMaxValueNameLength = 16383;

// Well-formed UTF-8 without NUL, CR or LF (a name must fit on one line of the file).
bool IsValidValueName(std::string_view name);
// A valid value name that is not empty, holds no "\" and has at most 255 bytes.
bool IsValidKeyName(std::string_view name);
// Splits "a\b\c" into its names; false when any of them is not a valid key name.
bool SplitKeyPath(std::string_view path, std::vector<std::string>* names);

// Checks a value as RegSetValueEx gets it and brings it to its stored form (strings cut at
// their first NUL and given exactly one). False when the data does not suit the type.
bool MakeRegistryValue(DWORD type, const uint8_t* data, size_t size, RegistryValue* value);

RegistryKey* FindSubkey(RegistryKey* key, std::string_view name);
RegistryKey* FindPath(RegistryKey* key, const std::vector<std::string>& names);
// Creates what is missing of the path below `key`; `created` tells whether the last key is new.
// Keys below a volatile key are volatile.
RegistryKey* CreatePath(RegistryKey* key, const std::vector<std::string>& names, bool is_volatile,
                        bool* created);
// Unlinks a subkey and marks it and everything below it deleted.
void RemoveSubkey(RegistryKey* key, std::string_view name);
// Removes every subkey and value of `key`.
void ClearKey(RegistryKey* key);
// Moves the content of `from` into `to` (both roots), dropping what `to` held.
void ReplaceKeyContent(RegistryKey* to, RegistryKey* from);
// Levels of `key` below its root (0 for a root).
size_t KeyDepth(const RegistryKey* key);
// The names from the root down to `key` (empty for a root).
std::vector<std::string> KeyPath(const RegistryKey* key);
