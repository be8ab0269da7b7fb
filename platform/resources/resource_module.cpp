#include "platform/resources/resource_module.h"

#include <algorithm>

#include "platform/resources/module_state.h"

namespace {

template <typename T>
const T* FindById(const T* items, size_t count, UINT id) {
  if (items == nullptr) return nullptr;
  for (size_t i = 0; i < count; ++i) {
    if (items[i].id == id) return &items[i];
  }
  return nullptr;
}

}  // namespace

const ResourceTable* GetResourceTable(HINSTANCE module) {
  if (module == nullptr) module = AfxGetResourceHandle();
  if (module == nullptr) return nullptr;
  const auto* table = static_cast<const ResourceTable*>(GetProcAddress(module, kResourceTableSymbol));
  if (table == nullptr || table->version != kResourceTableVersion) return nullptr;
  return table;
}

const StringResource* FindStringResource(HINSTANCE module, UINT id) {
  const ResourceTable* table = GetResourceTable(module);
  if (table == nullptr || table->strings == nullptr) return nullptr;
  // The generator writes the strings sorted by id, and a node's label or a name test looks one
  // up for every object a large data set loads: searched by halves first. A table written in
  // another order still finds its ids by the scan after a miss.
  const StringResource* end = table->strings + table->string_count;
  const StringResource* found = std::lower_bound(
      table->strings, end, id, [](const StringResource& s, UINT wanted) { return s.id < wanted; });
  if (found != end && found->id == id) return found;
  return FindById(table->strings, table->string_count, id);
}

const MenuResource* FindMenuResource(HINSTANCE module, UINT id) {
  const ResourceTable* table = GetResourceTable(module);
  return table != nullptr ? FindById(table->menus, table->menu_count, id) : nullptr;
}

const BitmapResource* FindBitmapResource(HINSTANCE module, UINT id) {
  const ResourceTable* table = GetResourceTable(module);
  return table != nullptr ? FindById(table->bitmaps, table->bitmap_count, id) : nullptr;
}

const DialogResource* FindDialogResource(HINSTANCE module, UINT id) {
  const ResourceTable* table = GetResourceTable(module);
  return table != nullptr ? FindById(table->dialogs, table->dialog_count, id) : nullptr;
}
