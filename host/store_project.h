// The project store's items and their source control, over the store database: reading and
// writing an item's document, check-out states, check-in and undo. One ProjectStore serves one
// host process; it remembers which document version this process last read or wrote, so an
// unchanged document opens with S_FALSE and a document changed behind its back is not
// overwritten.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/store_database.h"
#include "platform/com/types.h"

struct StoreItemRecord {
  int64_t id = 0;
  std::string folder;
  std::string name;
  int64_t version = 0;  // commits of the document; 0 = no committed document
  DATE modified = 0;
  std::string modified_by;
  int64_t checked_in_version = 0;
  std::optional<std::string> holder_user;
  std::optional<std::string> holder_machine;
};

struct StoredStream {
  std::string name;
  std::vector<uint8_t> data;
};

class ProjectStore {
 public:
  ProjectStore(std::shared_ptr<StoreDatabase> database, std::string user, std::string machine);

  StoreDatabase& database() { return *database_; }
  const std::string& user() const { return user_; }
  const std::string& machine() const { return machine_; }

  // 0 nobody holds the item, 1 the current user on this machine, 2 another user, 4 the current
  // user on another machine. User and machine names compare without regard to ASCII case.
  LONG CheckOutStateOf(const StoreItemRecord& item) const;

  // GDX_E_ITEMNOTFOUND when there is no such item.
  HRESULT FindItem(std::string_view folder, std::string_view name, StoreItemRecord* item);
  HRESULT ListItems(std::string_view folder, std::vector<std::string>* names);

  // Reads the committed document, taking the check-out first when `check_out` (in the same
  // transaction; STG_E_ACCESSDENIED while someone else holds the item). S_FALSE when the
  // document is the version this process last read or wrote.
  HRESULT OpenDocument(std::string_view folder, std::string_view name, bool check_out,
                       std::vector<StoredStream>* streams, int64_t* version);
  // Starts a new document for the item. A missing item is recorded only by the commit, held by
  // the current user; an existing one must be held by the current user here, unless it has no
  // document and nobody holds it. `base_version` is what Commit expects to replace
  // (kMissingItem: that the item still does not exist).
  HRESULT CreateDocument(std::string_view folder, std::string_view name, bool fail_if_there,
                         int64_t* base_version);
  // Replaces the item's streams in one transaction, recording a new item and its hold in it;
  // STG_E_NOTCURRENT when the document is no longer `base_version`.
  HRESULT CommitDocument(std::string_view folder, std::string_view name, int64_t base_version,
                         const std::vector<StoredStream>& streams, int64_t* new_version);

  // Check-in and undo need the current user here to hold the item, and STG_E_NOTCURRENT when
  // this process last saw another version of it. The undo gives the holder it released, read
  // in its own transaction.
  HRESULT CheckIn(std::string_view folder, std::string_view name, bool keep_checked_out,
                  bool record_version);
  HRESULT UndoCheckOut(std::string_view folder, std::string_view name, LONG flags,
                       std::string* undone_holder = nullptr);

  static constexpr int64_t kMissingItem = -1;

 private:
  HRESULT FindItemNow(std::string_view folder, std::string_view name, StoreItemRecord* item);
  HRESULT FindHeldItem(std::string_view folder, std::string_view name, StoreItemRecord* item);
  HRESULT RequireHeldByMe(const StoreItemRecord& item) const;
  HRESULT RequireSeenVersion(const std::string& key, const StoreItemRecord& item) const;
  // An item without a document that nobody holds: left by stores that recorded an item before
  // its first commit, and created again like a missing one.
  static bool IsUnclaimed(const StoreItemRecord& item);
  HRESULT TakeHold(int64_t item_id);
  HRESULT ReleaseHold(int64_t item_id);
  static std::string Key(std::string_view folder, std::string_view name);

  std::shared_ptr<StoreDatabase> database_;
  std::string user_;
  std::string machine_;
  // Document version this process last saw per item; kMissingItem when it found none.
  std::map<std::string, int64_t> seen_;
};
