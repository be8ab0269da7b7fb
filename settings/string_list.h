// A list of names that sorts ignoring ASCII letter case and can drop the names that differ only
// in case, keeping the first one given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class StringList {
 public:
  void Add(std::string name) { names_.push_back(std::move(name)); }
  int GetSize() const { return static_cast<int>(names_.size()); }
  const std::vector<std::string>& names() const { return names_; }

  // A stable sort, so names that compare equal keep their order; with `remove_duplicates` only
  // the first of them stays.
  void SortNoCase(bool remove_duplicates);
  // Swaps names i and i + 1 when the first is the greater; answers whether it swapped. False
  // for an index without a successor.
  bool SwapIfGreaterNoCase(int index);

  // Negative, zero or positive as `a` orders before, with or after `b`: bytes compared with
  // ASCII letters folded to lower case, so "_" orders before the letters.
  static int CompareNoCase(std::string_view a, std::string_view b);

 private:
  std::vector<std::string> names_;
};
