// The children of one navigator node, or the roots of one tab, in the order the tree shows
// them. Each child knows its slot in the list, so that removing one costs no search: taking
// apart a node with tens of thousands of children, one child at a time, stays linear.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/com/types.h"

// What a node of the tree keeps of its own place among its siblings.
struct ChildSlot {
  static constexpr uint32_t kNoSlot = UINT32_MAX;
  LONG id = 0;
  uint32_t slot = kNoSlot;
};

class NavigatorChildren {
 public:
  // The children's ids in order.
  std::vector<LONG> Ids() const;
  bool empty() const { return entries_.size() == removed_; }

  void Append(ChildSlot* child);
  void InsertFirst(ChildSlot* child);
  // Right after the child `after`; at the end when there is none such.
  void InsertAfter(LONG after, ChildSlot* child);
  // After the last child that is not greater, as an upper bound in a list sorted by `less`.
  template <typename Less>
  void InsertSorted(ChildSlot* child, Less less);
  // A child that is not in the list is left alone.
  void Remove(ChildSlot* child);
  // Empties the list; answers the children's ids in order, none of them in a list any more.
  std::vector<LONG> TakeAll();
  template <typename Less>
  void StableSort(Less less);

  // The navigator's refresh generation in which every child was last known to be read; the
  // navigator keeps it.
  uint32_t read_in = 0;

 private:
  void Insert(uint32_t at, ChildSlot* child);
  void Compact();
  void Renumber();

  // A removed child leaves a null here until the next compaction.
  std::vector<ChildSlot*> entries_;
  uint32_t removed_ = 0;
  // False after an insertion before the end or a sort: the slots are numbered again before the
  // next removal needs them.
  bool slots_current_ = true;
};

template <typename Less>
void NavigatorChildren::InsertSorted(ChildSlot* child, Less less) {
  Compact();
  const auto at = std::upper_bound(entries_.begin(), entries_.end(), child, less);
  Insert(static_cast<uint32_t>(at - entries_.begin()), child);
}

template <typename Less>
void NavigatorChildren::StableSort(Less less) {
  Compact();
  std::stable_sort(entries_.begin(), entries_.end(), less);
  slots_current_ = false;
}
