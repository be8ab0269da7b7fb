/*
 * Implements the key tree's name rules and edits. The subkey and value maps order by FoldedLess,
 * so look-ups and enumeration ignore ASCII case. Paths are split and checked before FindPath or
 * CreatePath walk them one name at a time. Every removal goes through MarkDeleted, so a key still
 * held elsewhere carries the deleted flag and no parent.
 */
#include "platform/registry/registry_key.h"

#include <algorithm>

#include "platform/automation/utf.h"
#include "platform/registry/registry.h"
#include "platform/text/ascii_case.h"

namespace {

// With the parent cleared, KeyDepth and KeyPath of a removed key stop at it, as they would at a
// root.
void MarkDeleted(RegistryKey* key) {
  key->deleted = true;
  key->parent = nullptr;
  for (auto& [name, child] : key->subkeys) MarkDeleted(child.get());
}

}  // namespace

// Folded bytes are compared over the common prefix, and the shorter name sorts first on a tie. So
// "Ab" sorts before "abc", and "AB" and "ab" are equivalent.
bool FoldedLess::operator()(std::string_view a, std::string_view b) const {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(FoldAsciiLower(a[i]));
    const auto y = static_cast<unsigned char>(FoldAsciiLower(b[i]));
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

bool FoldedEqual(std::string_view a, std::string_view b) { return EqualsIgnoringAsciiCase(a, b); }

RegistryTree::RegistryTree() {
  for (int i = 0; i < kRegistryRootCount; ++i) {
    roots[i] = std::make_shared<RegistryKey>();
    roots[i]->name = kRegistryRootNames[i];
    roots[i]->root = i;
  }
}

bool IsValidValueName(std::string_view name) {
  if (name.size() > kMaxValueNameLength) return false;
  // The view is built with an explicit length of 3 so that it keeps the embedded NUL.
  if (name.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos) return false;
  return Utf8ToUtf16Strict(name).has_value();
}

bool IsValidKeyName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxKeyNameLength &&
         name.find('\\') == std::string_view::npos && IsValidValueName(name);
}

bool SplitKeyPath(std::string_view path, std::vector<std::string>* names) {
  names->clear();
  // An empty path gives no names and so means the key itself. A doubled or trailing backslash
  // yields an empty name, which fails.
  if (path.empty()) return true;
  size_t start = 0;
  while (true) {
    const size_t end = path.find('\\', start);
    std::string_view name =
        path.substr(start, end == std::string_view::npos ? path.npos : end - start);
    if (!IsValidKeyName(name)) return false;
    names->emplace_back(name);
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

bool MakeRegistryValue(DWORD type, const uint8_t* data, size_t size, RegistryValue* value) {
  if (data == nullptr && size != 0) return false;
  value->type = type;
  value->data.assign(data, data + size);
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
      // Data is cut at its first NUL, checked as UTF-8, then given one NUL. For example "ab\0x" of
      // size 4 is stored as a, b, NUL, with size 3.
      auto nul = std::find(value->data.begin(), value->data.end(), 0);
      value->data.erase(nul, value->data.end());
      const std::string_view text(reinterpret_cast<const char*>(value->data.data()),
                                  value->data.size());
      if (!Utf8ToUtf16Strict(text)) return false;
      value->data.push_back(0);
      return true;
    }
    case REG_DWORD:
      return size == 4;
    case REG_QWORD:
      return size == 8;
    default:
      return true;
  }
}

RegistryKey* FindSubkey(RegistryKey* key, std::string_view name) {
  auto it = key->subkeys.find(name);
  return it == key->subkeys.end() ? nullptr : it->second.get();
}

RegistryKey* FindPath(RegistryKey* key, const std::vector<std::string>& names) {
  for (const auto& name : names) {
    key = FindSubkey(key, name);
    if (key == nullptr) return nullptr;
  }
  return key;
}

RegistryKey* CreatePath(RegistryKey* key, const std::vector<std::string>& names, bool is_volatile,
                        bool* created) {
  bool made = false;
  for (const auto& name : names) {
    RegistryKey* next = FindSubkey(key, name);
    // Only the last name decides `made`, so `created` reports whether the final key is new even
    // when ancestors were made too. An empty path leaves it false.
    made = next == nullptr;
    if (made) {
      auto child = std::make_shared<RegistryKey>();
      child->name = name;
      child->parent = key;
      child->root = key->root;
      child->is_volatile = is_volatile || key->is_volatile;
      next = child.get();
      key->subkeys.emplace(name, std::move(child));
    }
    key = next;
  }
  if (created != nullptr) *created = made;
  return key;
}

void RemoveSubkey(RegistryKey* key, std::string_view name) {
  auto it = key->subkeys.find(name);
  if (it == key->subkeys.end()) return;
  MarkDeleted(it->second.get());
  key->subkeys.erase(it);
}

void ClearKey(RegistryKey* key) {
  for (auto& [name, child] : key->subkeys) MarkDeleted(child.get());
  key->subkeys.clear();
  key->values.clear();
}

void ReplaceKeyContent(RegistryKey* to, RegistryKey* from) {
  ClearKey(to);
  // The children move over rather than being copied. `from` is then cleared so that it is surely
  // empty, and the loop points each child's parent at `to`.
  to->subkeys = std::move(from->subkeys);
  to->values = std::move(from->values);
  from->subkeys.clear();
  from->values.clear();
  for (auto& [name, child] : to->subkeys) child->parent = to;
}

size_t KeyDepth(const RegistryKey* key) {
  size_t depth = 0;
  // A root gives 0, and a key three levels below its root gives 3.
  for (; key != nullptr && key->parent != nullptr; key = key->parent) ++depth;
  return depth;
}

std::vector<std::string> KeyPath(const RegistryKey* key) {
  std::vector<std::string> names;
  for (; key != nullptr && key->parent != nullptr; key = key->parent) names.push_back(key->name);
  std::reverse(names.begin(), names.end());
  return names;
}
