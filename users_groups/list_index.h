// The indexes a list of nodes keeps beside its entries: the entries in list order (keyed by the
// order of appending), each findable by its GUID and by its folded name. Where names repeat, the
// first in list order answers, as a scan would. The list decides what a name folds to and
// re-indexes an entry whenever the entry's name or GUID may have changed.
//
//   struct Entry : IndexKeys<std::u16string> { ComPtr<Link> link; };
//   ListIndex<Entry, std::u16string> index;
//   Entry entry;
//   entry.link = link;
//   const uint64_t order = index.Append(std::move(entry));
//   index.Index(order, &guid, Folded(name));
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/hresult.h"
#include "platform/com/types.h"
#include "platform/com/guid.h"

// The pointer an object's QueryInterface gives for IUnknown: the same for every interface of one
// object, so a list can find a node by it. Not counted; null when there is none.
inline IUnknown* IdentityOf(IUnknown* object) {
  ComPtr<IUnknown> unknown;
  if (object == nullptr || FAILED(ComQuery(object, &unknown))) return nullptr;
  return unknown.Get();
}

// What an entry was last indexed under; an entry type derives from it. The identity, when the
// entry has one, is its node's IUnknown (not counted: the entry holds the node).
template <typename Key>
struct IndexKeys {
  IUnknown* identity = nullptr;
  GUID guid{};
  bool has_guid = false;  // false also when another entry held the GUID first
  bool has_name = false;
  Key folded_name{};
};

template <typename Entry, typename Key>
class ListIndex {
 public:
  using Entries = std::map<uint64_t, Entry>;

  // Appends an entry that only its identity indexes yet; its order, which is its place in the
  // list.
  uint64_t Append(Entry entry) {
    const uint64_t order = next_order_++;
    if (entry.identity != nullptr) by_identity_[entry.identity].insert(order);
    entries_.emplace(order, std::move(entry));
    return order;
  }

  // Indexes the entry under `guid` (null: none) and `folded_name` (null: none), in place of what
  // it was indexed under before. A GUID another entry holds stays that entry's.
  void Index(uint64_t order, const GUID* guid, const Key* folded_name) {
    auto found = entries_.find(order);
    if (found == entries_.end()) return;
    Unindex(order);
    Entry& entry = found->second;
    if (guid != nullptr) {
      entry.guid = *guid;
      entry.has_guid = by_guid_.emplace(*guid, order).second;
    }
    if (folded_name != nullptr) {
      entry.folded_name = *folded_name;
      entry.has_name = true;
      by_name_[entry.folded_name].insert(order);
    }
  }

  // The same with the GUID as a getter answered: none unless it succeeded.
  void Index(uint64_t order, HRESULT got_guid, const GUID& guid, const Key& folded_name) {
    Index(order, SUCCEEDED(got_guid) ? &guid : nullptr, &folded_name);
  }

  // The entry a notice about `object` renames: a change of the property `name_id`, or of all
  // properties (-1), of an entry's GUID. Null for any other notice.
  const uint64_t* RenamedBy(const GUID* object, LONG property_id, LONG name_id) const {
    if (object == nullptr || (property_id != name_id && property_id != -1)) return nullptr;
    return OrderOfGuid(*object);
  }

  void Unindex(uint64_t order) {
    auto found = entries_.find(order);
    if (found == entries_.end()) return;
    Entry& entry = found->second;
    if (entry.has_guid) {
      auto guid = by_guid_.find(entry.guid);
      if (guid != by_guid_.end() && guid->second == order) by_guid_.erase(guid);
      entry.has_guid = false;
    }
    if (entry.has_name) {
      auto name = by_name_.find(entry.folded_name);
      if (name != by_name_.end()) {
        name->second.erase(order);
        if (name->second.empty()) by_name_.erase(name);
      }
      entry.has_name = false;
      entry.folded_name = Key{};
    }
  }

  // Takes the entry out of the list and the indexes; false when it was gone already.
  bool Erase(uint64_t order, Entry* taken) {
    auto found = entries_.find(order);
    if (found == entries_.end()) return false;
    Unindex(order);
    auto identity = by_identity_.find(found->second.identity);
    if (identity != by_identity_.end()) {
      identity->second.erase(order);
      if (identity->second.empty()) by_identity_.erase(identity);
    }
    if (taken != nullptr) *taken = std::move(found->second);
    entries_.erase(found);
    return true;
  }

  void Clear() {
    entries_.clear();
    by_identity_.clear();
    by_guid_.clear();
    by_name_.clear();
    renamed_.clear();
  }

  // Notes that the entry holding `guid` may have taken another name that nobody announces;
  // TakeRenamed hands out the orders of the entries noted since it was last called.
  void NoteRenamed(const GUID& guid) { renamed_.insert(guid); }
  std::vector<uint64_t> TakeRenamed() {
    std::vector<uint64_t> orders;
    for (const GUID& guid : renamed_) {
      if (const uint64_t* order = OrderOfGuid(guid)) orders.push_back(*order);
    }
    renamed_.clear();
    return orders;
  }

  // The entries' links in list order, each counted: a snapshot to walk while the list changes.
  auto Links() const {
    std::vector<decltype(std::declval<Entry>().link)> links;
    links.reserve(entries_.size());
    for (const auto& [order, entry] : entries_) links.push_back(entry.link);
    return links;
  }

  // The first entry in list order whose node is `identity`, or null.
  const uint64_t* OrderOfIdentity(IUnknown* identity) const {
    auto found = identity != nullptr ? by_identity_.find(identity) : by_identity_.end();
    return found == by_identity_.end() || found->second.empty() ? nullptr
                                                               : &*found->second.begin();
  }

  // The order of the entry that holds `guid`, or null.
  const uint64_t* OrderOfGuid(const GUID& guid) const {
    auto found = by_guid_.find(guid);
    return found == by_guid_.end() ? nullptr : &found->second;
  }
  Entry* FindByGuid(const GUID& guid) {
    const uint64_t* order = OrderOfGuid(guid);
    return order == nullptr ? nullptr : &entries_.at(*order);
  }
  // The orders of the entries indexed under `folded_name`, in list order; null for none.
  const std::set<uint64_t>* OrdersNamed(const Key& folded_name) const {
    auto found = by_name_.find(folded_name);
    return found == by_name_.end() ? nullptr : &found->second;
  }
  Entry* FirstNamed(const Key& folded_name) {
    const std::set<uint64_t>* orders = OrdersNamed(folded_name);
    return orders == nullptr || orders->empty() ? nullptr : &entries_.at(*orders->begin());
  }

  Entry* Find(uint64_t order) {
    auto found = entries_.find(order);
    return found == entries_.end() ? nullptr : &found->second;
  }
  Entry& at(uint64_t order) { return entries_.at(order); }
  const Entry& at(uint64_t order) const { return entries_.at(order); }
  bool contains(uint64_t order) const { return entries_.count(order) != 0; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  typename Entries::const_iterator begin() const { return entries_.begin(); }
  typename Entries::const_iterator end() const { return entries_.end(); }

 private:
  Entries entries_;
  uint64_t next_order_ = 0;
  std::unordered_map<IUnknown*, std::set<uint64_t>> by_identity_;
  std::unordered_map<GUID, uint64_t> by_guid_;
  std::unordered_map<Key, std::set<uint64_t>> by_name_;
  std::unordered_set<GUID> renamed_;
};
