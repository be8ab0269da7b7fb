/*
 * Keeps one list of children as pointers in display order, each child holding its index so that
 * Remove nulls its entry without a search or a shift. Nulls pile up until Compact drops them and
 * Renumber rewrites every index. An insertion before the end, or a sort, only marks the indices
 * stale; they are renumbered before the next removal reads them.
 */
#include "host/navigator_children.h"

std::vector<LONG> NavigatorChildren::Ids() const {
  std::vector<LONG> ids;
  ids.reserve(entries_.size() - removed_);
  for (const ChildSlot* child : entries_) {
    if (child != nullptr) ids.push_back(child->id);
  }
  return ids;
}

void NavigatorChildren::Append(ChildSlot* child) {
  Insert(static_cast<uint32_t>(entries_.size()), child);
}

void NavigatorChildren::InsertFirst(ChildSlot* child) {
  Compact();
  Insert(0, child);
}

void NavigatorChildren::InsertAfter(LONG after, ChildSlot* child) {
  Compact();
  // Compacted first because the search reads each entry's id, and a removed entry is null.
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [after](const ChildSlot* entry) { return entry->id == after; });
  Insert(static_cast<uint32_t>(found - entries_.begin()) + (found == entries_.end() ? 0 : 1),
         child);
}

void NavigatorChildren::Insert(uint32_t at, ChildSlot* child) {
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), child);
  child->slot = at;
  // Every entry after `at` moved up one, so their slots are stale; an append leaves them current.
  if (at + 1 != entries_.size()) slots_current_ = false;
}

void NavigatorChildren::Remove(ChildSlot* child) {
  if (!slots_current_) Renumber();
  // A child already removed, or one belonging to another list, fails this check and is left alone.
  if (child->slot >= entries_.size() || entries_[child->slot] != child) return;
  entries_[child->slot] = nullptr;
  child->slot = ChildSlot::kNoSlot;
  ++removed_;
  // Compacted once half the entries are gone, so every removal costs a constant on average.
  if (removed_ * 2 > entries_.size()) Compact();
}

std::vector<LONG> NavigatorChildren::TakeAll() {
  std::vector<LONG> ids = Ids();
  for (ChildSlot* child : entries_) {
    if (child != nullptr) child->slot = ChildSlot::kNoSlot;
  }
  entries_.clear();
  removed_ = 0;
  slots_current_ = true;
  return ids;
}

void NavigatorChildren::Compact() {
  if (removed_ == 0) return;
  entries_.erase(std::remove(entries_.begin(), entries_.end(), nullptr), entries_.end());
  removed_ = 0;
  Renumber();
}

void NavigatorChildren::Renumber() {
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i] != nullptr) entries_[i]->slot = i;
  }
  slots_current_ = true;
}
