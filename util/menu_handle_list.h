// A growable list of menu handles that collects a menu with all its sub-menus and destroys them
// together. Growth follows the rule of the utility library's arrays: a step of size/8 between 4
// and 1024 unless a step is set, so tests can pin the capacity it reaches.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/resources/menu.h"

class MenuHandleList {
 public:
  MenuHandleList() = default;
  ~MenuHandleList() = default;
  MenuHandleList(const MenuHandleList&) = delete;
  MenuHandleList& operator=(const MenuHandleList&) = delete;

  // Appends the menu, then each popup item's sub-menu tree, depth first in item order. A null
  // handle or one that is not a menu adds nothing.
  void AddMenuTree(HMENU menu);

  // Destroys, from the last element to the first, each handle that is still a menu (one
  // destroyed with its parent is skipped), then frees the array.
  void DestroyMenus();

  // 0 chooses the step from the size at each growth.
  void SetGrowBy(size_t step) { grow_by_ = step; }
  // Resizes the array; new elements are null.
  void SetSize(size_t size);
  void Add(HMENU menu);

  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  HMENU operator[](size_t index) const { return data_[index]; }

 private:
  std::unique_ptr<HMENU[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
  size_t grow_by_ = 0;
};
