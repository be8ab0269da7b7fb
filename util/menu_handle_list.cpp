/*
 * Keeps menu handles in a hand-grown array so that a menu tree can be gathered and destroyed as
 * one.
 */
#include "util/menu_handle_list.h"

#include <algorithm>

void MenuHandleList::SetSize(size_t size) {
  if (size > capacity_) {
    size_t step = grow_by_;
    // Example: when an empty list takes its first element, the step 0/8 clamps to 4, so the
    // capacity becomes max(0+4, 1) = 4.
    if (step == 0) step = std::clamp<size_t>(size_ / 8, 4, 1024);
    const size_t capacity = std::max(capacity_ + step, size);
    auto data = std::make_unique<HMENU[]>(capacity);  // value-initialised: null handles
    std::copy(data_.get(), data_.get() + size_, data.get());
    data_ = std::move(data);
    capacity_ = capacity;
  } else if (size > size_) {
    std::fill(data_.get() + size_, data_.get() + size, nullptr);
  }
  size_ = size;
}

void MenuHandleList::Add(HMENU menu) {
  const size_t index = size_;
  // The index is taken before SetSize moves size_.
  SetSize(size_ + 1);
  data_[index] = menu;
}

void MenuHandleList::AddMenuTree(HMENU menu) {
  if (menu == nullptr || !IsMenu(menu)) return;
  Add(menu);
  const int count = GetMenuItemCount(menu);
  for (int position = 0; position < count; ++position) {
    AddMenuTree(GetSubMenu(menu, position));
  }
}

void MenuHandleList::DestroyMenus() {
  // AddMenuTree puts each parent before its sub-menus, so this reverse order reaches the sub-menus
  // first.
  for (size_t i = size_; i-- > 0;) {
    if (data_[i] != nullptr && IsMenu(data_[i])) DestroyMenu(data_[i]);
    data_[i] = nullptr;
  }
  data_.reset();
  size_ = 0;
  capacity_ = 0;
}
