// The project store's items and their source control, over the store database: reading and
// writing an item's documents, check-out states, check-in and undo. An item has a checked-in
// document, which everyone reads, and while someone holds it the holder's working document,
// which only the holder on the holding machine reads and commits: check-in makes the working
// document the checked-in one, undo drops it. One ProjectStore serves one host process; it
// remembers which document this process last read or wrote, so an unchanged document opens
// with S_FALSE and a document changed behind its back is not overwritten.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/store_database.h"
#include "platform/com/types.h"

struct StoreItemRecord {
  int64_t id = 0;
  std::string folder;
  std::string name;
  int64_t version = 0;  // of the checked-in document; 0 = none checked in yet
  DATE modified = 0;
  std::string modified_by;
  int64_t checked_in_version = 0;
  std::optional<std::string> holder_user;
  std::optional<std::string> holder_machine;
  DATE checked_out_at = 0;
  // The holder's working document, while there is one.
  std::optional<int64_t> working_version;
  DATE working_modified = 0;
  std::string working_modified_by;
};

struct StoredStream {
  std::string name;
  std::vector<uint8_t> data;
};

// What else a commit writes in its transaction: told before the commit of an item's document
// and after it, whether it was stored or not.
class StoreCommitCompanion {
 public:
  virtual HRESULT WriteInCommit(std::string_view folder, std::string_view name) = 0;
  virtual void CommitEnded(std::string_view folder, std::string_view name, bool stored) = 0;

 protected:
  ~StoreCommitCompanion() = default;
};

class ProjectStore {
 public:
  ProjectStore(std::shared_ptr<StoreDatabase> database, std::string user, std::string machine);

  StoreDatabase& database() { return *database_; }
  const std::string& machine() const { return machine_; }

  // 0 nobody holds the item, 1 the current user on this machine (or this process changes it in
  // one step), 2 the current user on another machine, 4 another user. User and machine names
  // compare without regard to ASCII case.
  LONG CheckOutStateOf(const StoreItemRecord& item) const;
  // Whether the current user opens the working document of the item rather than the checked-in
  // one; the version, time and author of the document the current user opens.
  bool OpensWorking(const StoreItemRecord& item) const;
  int64_t VersionSeenBy(const StoreItemRecord& item) const;
  DATE ModifiedSeenBy(const StoreItemRecord& item) const;
  const std::string& ModifiedBySeenBy(const StoreItemRecord& item) const;

  // GDX_E_ITEMNOTFOUND when there is no such item.
  HRESULT FindItem(std::string_view folder, std::string_view name, StoreItemRecord* item);
  HRESULT ListItems(std::string_view folder, std::vector<std::string>* names);

  // Reads the document the current user opens, taking the check-out first when `check_out` (in
  // the same transaction, with a working document copied from the checked-in one;
  // STG_E_ACCESSDENIED while someone else holds the item). S_FALSE when the document is the one
  // this process last read or wrote.
  HRESULT OpenDocument(std::string_view folder, std::string_view name, bool check_out,
                       std::vector<StoredStream>* streams, int64_t* version);
  // Reads the checked-in document, whoever asks (the holder's working document stays theirs).
  HRESULT ReadCheckedInDocument(std::string_view folder, std::string_view name,
                                std::vector<StoredStream>* streams, int64_t* version);
  // Starts a new document for the item. A missing item is recorded only by the commit, held by
  // the current user; an existing one must be held by the current user here, unless it has no
  // document and nobody holds it. `base_version` is what Commit expects to replace
  // (kMissingItem: that the item still does not exist).
  HRESULT CreateDocument(std::string_view folder, std::string_view name, bool fail_if_there,
                         int64_t* base_version);
  // Replaces the streams of the holder's working document in one transaction, recording a new
  // item and its hold in it; STG_E_NOTCURRENT when the document is no longer `base_version`.
  // An item this process changes in one step gets a new checked-in document instead.
  HRESULT CommitDocument(std::string_view folder, std::string_view name, int64_t base_version,
                         const std::vector<StoredStream>& streams, int64_t* new_version);

  // Check-in needs the current user here to hold the item, and STG_E_NOTCURRENT when this
  // process last saw another version of it; the working document becomes the checked-in one
  // (with `keep_checked_out` the hold stays and so does a working copy equal to it).
  HRESULT CheckIn(std::string_view folder, std::string_view name, bool keep_checked_out,
                  bool record_version);
  // Gives up a hold of any holder, dropping the holder's working document and keeping the
  // checked-in one (flags: kGdxUndoRelease | kGdxUndoKeepDocument); who may give up whose hold
  // is the caller's decision. STG_E_ACCESSDENIED when nobody holds the item. Gives the holder it
  // released, read in the same transaction.
  HRESULT UndoCheckOut(std::string_view folder, std::string_view name, LONG flags,
                       std::string* undone_holder = nullptr);

  // A change of an item that nobody holds, made in one step: until EndOneStepChange this process
  // sees the item as its own (state 1) without recording a hold, and a commit writes the
  // checked-in document directly, so a crash leaves the old or the new document and never a
  // hold. S_FALSE when the current user already holds the item here (the change then goes into
  // the working document as usual); STG_E_ACCESSDENIED while anyone else holds it.
  HRESULT BeginOneStepChange(std::string_view folder, std::string_view name);
  void EndOneStepChange(std::string_view folder, std::string_view name);

  // Whether this process took the current user's hold of the item and has committed nothing
  // into it since: a check-out of this very command.
  bool HoldFreshHere(std::string_view folder, std::string_view name) const;

  void SetCommitCompanion(StoreCommitCompanion* companion) { companion_ = companion; }

  static constexpr int64_t kMissingItem = -1;

 private:
  HRESULT FindItemNow(std::string_view folder, std::string_view name, StoreItemRecord* item);
  HRESULT CommitDocumentNow(std::string_view folder, std::string_view name, int64_t base_version,
                            const std::vector<StoredStream>& streams, int64_t* new_version);
  HRESULT FindHeldItem(std::string_view folder, std::string_view name, StoreItemRecord* item);
  HRESULT RequireHeldByMe(const StoreItemRecord& item) const;
  HRESULT RequireSeenVersion(const std::string& key, const StoreItemRecord& item) const;
  // An item without a document that nobody holds: left by stores that recorded an item before
  // its first commit, and created again like a missing one.
  static bool IsUnclaimed(const StoreItemRecord& item);
  bool InOneStepChange(const StoreItemRecord& item) const;
  // Takes the hold with a working document copied from the checked-in one.
  HRESULT TakeHold(const StoreItemRecord& item);
  // Releases the hold and drops the working document.
  HRESULT ReleaseHold(int64_t item_id);
  HRESULT ReadStreams(const char* table, int64_t item_id, std::vector<StoredStream>* streams);
  HRESULT WriteStreams(const char* table, int64_t item_id,
                       const std::vector<StoredStream>& streams);
  HRESULT CommitWorking(const StoreItemRecord& item, const std::vector<StoredStream>& streams,
                        int64_t* new_version);
  HRESULT CommitCheckedIn(const StoreItemRecord& item, const std::vector<StoredStream>& streams,
                          int64_t* new_version);
  static std::string Key(std::string_view folder, std::string_view name);

  // The document this process last saw of an item: which of the two, under which hold (a
  // working document's versions start again from the checked-in one with every new hold), and
  // its version; kMissingItem when it found no item.
  struct SeenDocument {
    bool working = false;
    DATE hold = 0;
    int64_t version = 0;
    bool operator==(const SeenDocument&) const = default;
  };
  SeenDocument SeenNow(const StoreItemRecord& item) const;
  void Remember(const std::string& key, const SeenDocument& seen) { seen_[key] = seen; }
  bool Unchanged(const std::string& key, const SeenDocument& now) const;

  std::shared_ptr<StoreDatabase> database_;
  std::string user_;
  std::string machine_;
  std::map<std::string, SeenDocument> seen_;
  std::set<std::string> one_step_changes_;
  std::set<std::string> fresh_holds_;
  StoreCommitCompanion* companion_ = nullptr;
};
