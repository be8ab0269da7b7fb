/*
 * Carries out ProjectStore over four tables of the store database: items, working_documents,
 * items' checked-in streams and working_streams. Most public operations open the database, start a
 * StoreTransaction, reread the item with FindItemNow and let CheckOutStateOf and VersionSeenBy
 * decide which document applies. A hold lives in items' holder columns; taking it copies the
 * checked-in row and streams into the working tables, check-in copies them back, and release
 * deletes the working row. Three process-local sets keyed by Key hold state across calls. seen_
 * lets OpenDocument answer S_FALSE and lets writers refuse with STG_E_NOTCURRENT;
 * one_step_changes_ marks direct checked-in writes; fresh_holds_ marks holds OpenDocument took
 * that have had no commit yet. CreateDocument hands out the base version that CommitDocument later
 * checks.
 */
#include "host/store_project.h"

#include <algorithm>
#include <new>
#include <utility>

#include "host/store_test_hooks.h"
#include "hostapi/gdx_storage.h"
#include "platform/system/clock.h"

namespace {

// FindItemNow reads these columns by index 0 to 12, so their order here is part of its contract.
// The LEFT JOIN still yields the item's row when it has no working document, with the w columns
// NULL.
constexpr const char* kSelectItem =
    "SELECT i.id, i.folder, i.name, i.version, i.modified, i.modified_by, i.checked_in_version,"
    " i.holder_user, i.holder_machine, i.checked_out_at, w.version, w.modified, w.modified_by"
    " FROM items i LEFT JOIN working_documents w ON w.item_id = i.id"
    " WHERE i.folder = ? AND i.name = ?";

// The two documents' stream tables. Table names cannot be bound; these are the only two.
constexpr const char* kCheckedInStreams = "streams";
constexpr const char* kWorkingStreams = "working_streams";

}  // namespace

ProjectStore::ProjectStore(std::shared_ptr<StoreDatabase> database, std::string user,
                           std::string machine)
    : database_(std::move(database)), user_(std::move(user)), machine_(std::move(machine)) {}

// The folded folder, a NUL byte and the folded name. The separator keeps ("ab","c") and ("a","bc")
// apart, and names that FoldStoreName maps alike share one entry in all three sets.
std::string ProjectStore::Key(std::string_view folder, std::string_view name) {
  std::string key = FoldStoreName(folder);
  key.push_back('\0');
  key += FoldStoreName(name);
  return key;
}

// A hold recorded in the database takes precedence: once holder_user is set, the one-step mark no
// longer counts.
bool ProjectStore::InOneStepChange(const StoreItemRecord& item) const {
  return !item.holder_user && one_step_changes_.count(Key(item.folder, item.name)) != 0;
}

// Checked in this order: no holder (0, or 1 during a one-step change), another user (4), another
// machine (2), else 1. A missing holder_machine compares as the empty string. For example, a hold
// by this user on a different machine gives kGdxCheckedOutByMeElsewhere.
LONG ProjectStore::CheckOutStateOf(const StoreItemRecord& item) const {
  if (!item.holder_user) return InOneStepChange(item) ? kGdxCheckedOutByMe : kGdxNotCheckedOut;
  if (FoldStoreName(*item.holder_user) != FoldStoreName(user_)) return kGdxCheckedOutByOther;
  if (FoldStoreName(item.holder_machine.value_or("")) != FoldStoreName(machine_)) {
    return kGdxCheckedOutByMeElsewhere;
  }
  return kGdxCheckedOutByMe;
}

// Both a working row and a hold by this user on this machine are needed; a one-step change has no
// working row, so it reads the checked-in document.
bool ProjectStore::OpensWorking(const StoreItemRecord& item) const {
  return item.working_version.has_value() && CheckOutStateOf(item) == kGdxCheckedOutByMe;
}

int64_t ProjectStore::VersionSeenBy(const StoreItemRecord& item) const {
  return OpensWorking(item) ? *item.working_version : item.version;
}

DATE ProjectStore::ModifiedSeenBy(const StoreItemRecord& item) const {
  return OpensWorking(item) ? item.working_modified : item.modified;
}

const std::string& ProjectStore::ModifiedBySeenBy(const StoreItemRecord& item) const {
  return OpensWorking(item) ? item.working_modified_by : item.modified_by;
}

// checked_out_at serves as the hold's identity. Working versions restart from the checked-in
// version with each hold, so version alone could repeat: checked-in 3, take hold, commit gives
// working 4; release, hold again, commit gives working 4 again, under a different time.
ProjectStore::SeenDocument ProjectStore::SeenNow(const StoreItemRecord& item) const {
  // A working document of the checked-in version is a copy nobody committed into yet (commits
  // raise its version): the same document as the checked-in one.
  const bool working = OpensWorking(item) && *item.working_version != item.version;
  return {working, working ? item.checked_out_at : 0, VersionSeenBy(item)};
}

// With nothing remembered for the key the answer is false, so a first open returns S_OK.
bool ProjectStore::Unchanged(const std::string& key, const SeenDocument& now) const {
  auto last = seen_.find(key);
  return last != seen_.end() && last->second == now;
}

// The public entry point opens the database itself. Internal callers that already did, and run
// inside a transaction, use FindItemNow.
HRESULT ProjectStore::FindItem(std::string_view folder, std::string_view name,
                               StoreItemRecord* item) {
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  return FindItemNow(folder, name, item);
}

HRESULT ProjectStore::FindItemNow(std::string_view folder, std::string_view name,
                                  StoreItemRecord* item) {
  StoreStatement query(*database_, kSelectItem);
  query.Bind(folder).Bind(name);
  // Step is false both for "no row" and for an error; the statement's result tells them apart, and
  // only a clean end becomes GDX_E_ITEMNOTFOUND.
  if (!query.Step()) return FAILED(query.result()) ? query.result() : GDX_E_ITEMNOTFOUND;
  item->id = query.Int(0);
  item->folder = query.Text(1);
  item->name = query.Text(2);
  item->version = query.Int(3);
  item->modified = query.IsNull(4) ? 0 : query.Real(4);
  item->modified_by = query.Text(5);
  item->checked_in_version = query.Int(6);
  // The optionals are reset explicitly because callers reuse one record across lookups, such as
  // the reread after TakeHold; stale holder or working values would otherwise survive.
  item->holder_user.reset();
  item->holder_machine.reset();
  if (!query.IsNull(7)) item->holder_user = query.Text(7);
  if (!query.IsNull(8)) item->holder_machine = query.Text(8);
  item->checked_out_at = query.IsNull(9) ? 0 : query.Real(9);
  item->working_version.reset();
  if (!query.IsNull(10)) item->working_version = query.Int(10);
  // These working columns are NULL when the join found no working document; the time then reads as
  // 0.
  item->working_modified = query.IsNull(11) ? 0 : query.Real(11);
  item->working_modified_by = query.Text(12);
  return S_OK;
}

HRESULT ProjectStore::ListItems(std::string_view folder, std::vector<std::string>* names) {
  names->clear();
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  StoreStatement query(*database_, "SELECT name FROM items WHERE folder = ? ORDER BY name");
  query.Bind(folder);
  while (query.Step()) names->push_back(query.Text(0));
  // The statement's final result, so a failed step reports its error instead of S_OK.
  return query.result();
}

HRESULT ProjectStore::RequireHeldByMe(const StoreItemRecord& item) const {
  // Only state 1 passes, which includes an item this process is changing in one step.
  return CheckOutStateOf(item) == kGdxCheckedOutByMe ? S_OK : STG_E_ACCESSDENIED;
}

// With no memory of the item there is no view to contradict, so it passes. Otherwise the document
// now seen must equal the remembered one in kind, hold and version.
HRESULT ProjectStore::RequireSeenVersion(const std::string& key,
                                         const StoreItemRecord& item) const {
  return seen_.count(key) == 0 || Unchanged(key, SeenNow(item)) ? S_OK : STG_E_NOTCURRENT;
}

bool ProjectStore::IsUnclaimed(const StoreItemRecord& item) {
  return item.version == 0 && !item.holder_user && !item.working_version;
}

// The caller must already be inside a transaction that may write. The hold is set first, then any
// leftover working row is deleted before the copy. The upsert in CommitWorking shows item_id is
// unique in working_documents, so a leftover row would make the copy fail.
HRESULT ProjectStore::TakeHold(const StoreItemRecord& item) {
  StoreStatement take(*database_,
                      "UPDATE items SET holder_user = ?, holder_machine = ?,"
                      " checked_out_at = ? WHERE id = ?");
  // The current time becomes checked_out_at, which SeenNow uses as the hold's identity.
  if (HRESULT hr = take.Bind(user_).Bind(machine_).Bind(CurrentLocalTime()).Bind(item.id).Run();
      FAILED(hr)) {
    return hr;
  }
  // The working document starts as a copy of the checked-in one, under its version.
  StoreStatement stale(*database_, "DELETE FROM working_documents WHERE item_id = ?");
  if (HRESULT hr = stale.Bind(item.id).Run(); FAILED(hr)) return hr;
  StoreStatement copy(*database_,
                      "INSERT INTO working_documents (item_id, version, modified, modified_by)"
                      " SELECT id, version, modified, modified_by FROM items WHERE id = ?");
  if (HRESULT hr = copy.Bind(item.id).Run(); FAILED(hr)) return hr;
  StoreStatement streams(*database_,
                         "INSERT INTO working_streams (item_id, name, position, data)"
                         " SELECT item_id, name, position, data FROM streams WHERE item_id = ?");
  return streams.Bind(item.id).Run();
}

HRESULT ProjectStore::ReleaseHold(int64_t item_id) {
  // Dropping the working document drops its streams with it.
  StoreStatement drop(*database_, "DELETE FROM working_documents WHERE item_id = ?");
  if (HRESULT hr = drop.Bind(item_id).Run(); FAILED(hr)) return hr;
  CountStreamWriteForTests();
  StoreStatement release(*database_,
                         "UPDATE items SET holder_user = NULL, holder_machine = NULL,"
                         " checked_out_at = NULL WHERE id = ?");
  return release.Bind(item_id).Run();
}

// `table` is spliced into the SQL text and must be one of the two stream-table constants. Rows
// arrive in any order and are stable-sorted by position, so equal positions keep their read order.
HRESULT ProjectStore::ReadStreams(const char* table, int64_t item_id,
                                  std::vector<StoredStream>* streams) {
  // Put in order here rather than by ORDER BY, whose sorter would copy every stream's bytes
  // once more: a data set's streams run to megabytes.
  const std::string sql =
      std::string("SELECT position, name, data FROM ") + table + " WHERE item_id = ?";
  StoreStatement read(*database_, sql.c_str());
  read.Bind(item_id);
  std::vector<std::pair<int64_t, StoredStream>> read_streams;
  try {
    while (read.Step()) {
      StoredStream stream{read.Text(1), read.Blob(2)};
      read_streams.emplace_back(read.Int(0), std::move(stream));
    }
    std::stable_sort(read_streams.begin(), read_streams.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    streams->reserve(read_streams.size());
    for (auto& [position, stream] : read_streams) streams->push_back(std::move(stream));
  } catch (const std::bad_alloc&) {
    streams->clear();
    return STG_E_INSUFFICIENTMEMORY;
  }
  // A step error can end the loop after some rows were collected; those are discarded so the
  // caller never sees a partial document.
  if (FAILED(read.result())) streams->clear();
  return read.result();
}

// All of the item's rows in the table are replaced: the delete runs first, then one insert per
// stream with positions 0, 1, 2, … in vector order. An empty vector leaves the item with no
// streams.
HRESULT ProjectStore::WriteStreams(const char* table, int64_t item_id,
                                   const std::vector<StoredStream>& streams) {
  const std::string clear_sql = std::string("DELETE FROM ") + table + " WHERE item_id = ?";
  StoreStatement clear(*database_, clear_sql.c_str());
  if (HRESULT hr = clear.Bind(item_id).Run(); FAILED(hr)) return hr;
  const std::string insert_sql =
      std::string("INSERT INTO ") + table + " (item_id, name, position, data) VALUES (?, ?, ?, ?)";
  int64_t position = 0;
  for (const StoredStream& stream : streams) {
    StoreStatement insert(*database_, insert_sql.c_str());
    if (HRESULT hr =
            insert.Bind(item_id).Bind(stream.name).Bind(position++).BindBlob(stream.data).Run();
        FAILED(hr)) {
      return hr;
    }
    CountStreamWriteForTests();
  }
  return S_OK;
}

// The transaction may write only when a check-out may be taken. The outputs are cleared first, so
// every failure leaves them empty and at 0.
HRESULT ProjectStore::OpenDocument(std::string_view folder, std::string_view name, bool check_out,
                                   std::vector<StoredStream>* streams, int64_t* version) {
  streams->clear();
  *version = 0;
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  StoreTransaction transaction(*database_, check_out ? StoreAccess::kWrite : StoreAccess::kRead);
  if (FAILED(transaction.result())) return transaction.result();

  const std::string key = Key(folder, name);
  StoreItemRecord item;
  if (HRESULT hr = FindItemNow(folder, name, &item); FAILED(hr)) {
    // Remembering "missing" lets a later CreateDocument or commit notice that another process
    // created the item meanwhile: {false, 0, kMissingItem} no longer equals what it then sees.
    if (hr == GDX_E_ITEMNOTFOUND) Remember(key, {false, 0, kMissingItem});
    return hr;
  }
  const LONG state = CheckOutStateOf(item);
  // States 2 and 4 refuse a check-out; plain reads are allowed whoever holds the item.
  if (check_out && state != kGdxNotCheckedOut && state != kGdxCheckedOutByMe) {
    return STG_E_ACCESSDENIED;
  }
  // An item that was created but never committed has no document. The check-out is not taken
  // then: the transaction is rolled back with everything else.
  if (VersionSeenBy(item) == 0) {
    // The empty state is remembered so a later create compares against it.
    Remember(key, SeenNow(item));
    return STG_E_FILENOTFOUND;
  }
  // A hold is taken only when nobody has one. Reopening an item already held here reads the
  // existing working document instead of copying over its commits.
  const bool taking = check_out && state == kGdxNotCheckedOut;
  if (taking) {
    if (HRESULT hr = TakeHold(item); FAILED(hr)) return hr;
    // The item is reread so that working_version and checked_out_at reflect the new hold;
    // OpensWorking then picks the working streams.
    if (HRESULT hr = FindItemNow(folder, name, &item); FAILED(hr)) return hr;
  }
  if (HRESULT hr =
          ReadStreams(OpensWorking(item) ? kWorkingStreams : kCheckedInStreams, item.id, streams);
      FAILED(hr)) {
    return hr;
  }
  // Process memory is updated only after the commit succeeds, so a failed commit leaves seen_ and
  // fresh_holds_ as they were.
  if (HRESULT hr = transaction.Commit(); FAILED(hr)) {
    streams->clear();
    return hr;
  }
  if (taking) fresh_holds_.insert(key);
  const SeenDocument now = SeenNow(item);
  // Compared before Remember overwrites it: two opens with nothing changed in between give S_OK,
  // then S_FALSE.
  const bool unchanged = Unchanged(key, now);
  Remember(key, now);
  *version = now.version;
  return unchanged ? S_FALSE : S_OK;
}

bool ProjectStore::HoldFreshHere(std::string_view folder, std::string_view name) const {
  return fresh_holds_.count(Key(folder, name)) != 0;
}

// Reads without touching seen_, fresh_holds_ or any hold, so it cannot affect later S_FALSE or
// STG_E_NOTCURRENT answers.
HRESULT ProjectStore::ReadCheckedInDocument(std::string_view folder, std::string_view name,
                                            std::vector<StoredStream>* streams,
                                            int64_t* version) {
  streams->clear();
  *version = 0;
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  StoreTransaction transaction(*database_, StoreAccess::kRead);
  if (FAILED(transaction.result())) return transaction.result();
  StoreItemRecord item;
  if (HRESULT hr = FindItemNow(folder, name, &item); FAILED(hr)) return hr;
  if (item.version == 0) return STG_E_FILENOTFOUND;
  if (HRESULT hr = ReadStreams(kCheckedInStreams, item.id, streams); FAILED(hr)) return hr;
  *version = item.version;
  return S_OK;
}

// Only reads; nothing is written until CommitDocument. The base version it returns is what that
// commit later checks.
HRESULT ProjectStore::CreateDocument(std::string_view folder, std::string_view name,
                                     bool fail_if_there, int64_t* base_version) {
  *base_version = kMissingItem;
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  StoreTransaction transaction(*database_, StoreAccess::kRead);
  if (FAILED(transaction.result())) return transaction.result();

  const std::string key = Key(folder, name);
  StoreItemRecord item;
  HRESULT hr = FindItemNow(folder, name, &item);
  // A missing item is recorded, with its hold, only by the commit: a document that is never
  // committed leaves nothing behind that could block the next create.
  if (hr == GDX_E_ITEMNOTFOUND) {
    Remember(key, {false, 0, kMissingItem});
    return S_OK;
  }
  if (FAILED(hr)) return hr;
  // Anyone may start a document for an unclaimed item; any other existing item needs state 1.
  if (!IsUnclaimed(item)) {
    if (hr = RequireHeldByMe(item); FAILED(hr)) return hr;
  }
  const int64_t current = VersionSeenBy(item);
  // `current` is the version the current user would open, so a held working document counts as
  // "there" too.
  if (fail_if_there && current != 0) return STG_E_FILEALREADYEXISTS;
  // This process saw another state of the item (missing, or an older document): another
  // process created or changed it meanwhile, and writing now would silently replace that.
  if (HRESULT seen = RequireSeenVersion(key, item); FAILED(seen)) return seen;
  *base_version = current;
  // The item is remembered as seen now, so the commit that follows passes RequireSeenVersion.
  Remember(key, SeenNow(item));
  return S_OK;
}

// The new version is one past the document this user sees. For a new item with no working row that
// is 0 + 1 = 1, and the upsert inserts the row. Otherwise it updates the row TakeHold copied.
HRESULT ProjectStore::CommitWorking(const StoreItemRecord& item,
                                    const std::vector<StoredStream>& streams,
                                    int64_t* new_version) {
  const int64_t version = VersionSeenBy(item) + 1;
  StoreStatement stamp(*database_,
                       "INSERT INTO working_documents (item_id, version, modified, modified_by)"
                       " VALUES (?, ?, ?, ?) ON CONFLICT (item_id) DO UPDATE SET"
                       " version = excluded.version, modified = excluded.modified,"
                       " modified_by = excluded.modified_by");
  if (HRESULT hr = stamp.Bind(item.id).Bind(version).Bind(CurrentLocalTime()).Bind(user_).Run();
      FAILED(hr)) {
    return hr;
  }
  if (HRESULT hr = WriteStreams(kWorkingStreams, item.id, streams); FAILED(hr)) return hr;
  *new_version = version;
  return S_OK;
}

// Streams are written first, then both version columns move together. SET expressions use the
// row's old values, so with version 4 both become 5, matching the returned item.version + 1.
HRESULT ProjectStore::CommitCheckedIn(const StoreItemRecord& item,
                                      const std::vector<StoredStream>& streams,
                                      int64_t* new_version) {
  if (HRESULT hr = WriteStreams(kCheckedInStreams, item.id, streams); FAILED(hr)) return hr;
  StoreStatement stamp(*database_,
                       "UPDATE items SET version = version + 1, checked_in_version = version + 1,"
                       " modified = ?, modified_by = ? WHERE id = ?");
  if (HRESULT hr = stamp.Bind(CurrentLocalTime()).Bind(user_).Bind(item.id).Run(); FAILED(hr)) {
    return hr;
  }
  *new_version = item.version + 1;
  return S_OK;
}

// The wrapper lets the companion hear CommitEnded after every attempt, including the early returns
// inside CommitDocumentNow.
HRESULT ProjectStore::CommitDocument(std::string_view folder, std::string_view name,
                                     int64_t base_version, const std::vector<StoredStream>& streams,
                                     int64_t* new_version) {
  const HRESULT hr = CommitDocumentNow(folder, name, base_version, streams, new_version);
  if (companion_ != nullptr) companion_->CommitEnded(folder, name, SUCCEEDED(hr));
  return hr;
}

HRESULT ProjectStore::CommitDocumentNow(std::string_view folder, std::string_view name,
                                        int64_t base_version,
                                        const std::vector<StoredStream>& streams,
                                        int64_t* new_version) {
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  StoreTransaction transaction(*database_);
  if (FAILED(transaction.result())) return transaction.result();

  const std::string key = Key(folder, name);
  // Read from the set directly because there may be no item record yet for InOneStepChange to
  // check.
  const bool one_step = one_step_changes_.count(key) != 0;
  StoreItemRecord item;
  HRESULT hr = FindItemNow(folder, name, &item);
  if (hr == GDX_E_ITEMNOTFOUND) {
    // The caller's create saw an existing item, which has vanished since.
    if (base_version != kMissingItem) return STG_E_NOTCURRENT;
    // A change in one step records the item checked in; any other is held by its author.
    StoreStatement insert(*database_,
                          one_step ? "INSERT INTO items (folder, name) VALUES (?, ?)"
                                   : "INSERT INTO items (folder, name, holder_user, holder_machine,"
                                     " checked_out_at) VALUES (?, ?, ?, ?, ?)");
    insert.Bind(folder).Bind(name);
    if (!one_step) insert.Bind(user_).Bind(machine_).Bind(CurrentLocalTime());
    hr = insert.Run();
    if (SUCCEEDED(hr)) hr = FindItemNow(folder, name, &item);
    if (FAILED(hr)) return hr;
  } else if (FAILED(hr)) {
    return hr;
  } else if (IsUnclaimed(item) && base_version == 0 && !one_step) {
    if (hr = TakeHold(item); FAILED(hr)) return hr;
    if (hr = FindItemNow(folder, name, &item); FAILED(hr)) return hr;
  } else {
    if (hr = RequireHeldByMe(item); FAILED(hr)) return hr;
    // For example, create saw version 4 but another commit of this user raised it to 5: the commit
    // is refused rather than overwriting 5.
    if (VersionSeenBy(item) != base_version) return STG_E_NOTCURRENT;
  }

  hr = InOneStepChange(item) ? CommitCheckedIn(item, streams, new_version)
                             : CommitWorking(item, streams, new_version);
  if (FAILED(hr)) return hr;
  if (companion_ != nullptr) {
    // The companion writes in the same transaction, so its failure rolls back the document as
    // well.
    if (hr = companion_->WriteInCommit(folder, name); FAILED(hr)) return hr;
  }
  if (hr = transaction.Commit(); FAILED(hr)) return hr;
  fresh_holds_.erase(key);
  // The commit is already durable, so a failed reread only skips updating seen_ and still reports
  // success.
  if (HRESULT reread = FindItemNow(folder, name, &item); SUCCEEDED(reread)) {
    Remember(key, SeenNow(item));
  }
  return S_OK;
}

HRESULT ProjectStore::FindHeldItem(std::string_view folder, std::string_view name,
                                   StoreItemRecord* item) {
  if (HRESULT hr = FindItemNow(folder, name, item); FAILED(hr)) return hr;
  if (HRESULT hr = RequireHeldByMe(*item); FAILED(hr)) return hr;
  // Source control cannot tell two processes of one user apart: one that last saw another
  // version (or no item at all) would release a hold that another process took for a commit
  // this one never saw.
  return RequireSeenVersion(Key(folder, name), *item);
}

// The transaction covers the hold check, the copy back and the release, so they take effect
// together or not at all.
HRESULT ProjectStore::CheckIn(std::string_view folder, std::string_view name, bool keep_checked_out,
                              bool record_version) {
  StartStreamWriteCountForTests();
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  StoreTransaction transaction(*database_);
  if (FAILED(transaction.result())) return transaction.result();
  StoreItemRecord item;
  if (HRESULT hr = FindHeldItem(folder, name, &item); FAILED(hr)) return hr;
  const std::string key = Key(folder, name);
  // Returning here drops the transaction uncommitted; nothing in the database was changed by this
  // call.
  if (InOneStepChange(item)) {
    // Its commits were checked in as they were made.
    one_step_changes_.erase(key);
    return S_OK;
  }
  // The working row's version, time and author replace the checked-in ones, then the checked-in
  // streams are replaced by copies of the working streams.
  if (item.working_version) {
    StoreStatement promote(*database_,
                           "UPDATE items SET (version, modified, modified_by) ="
                           " (SELECT version, modified, modified_by FROM working_documents"
                           " WHERE item_id = ?) WHERE id = ?");
    if (HRESULT hr = promote.Bind(item.id).Bind(item.id).Run(); FAILED(hr)) return hr;
    StoreStatement clear(*database_, "DELETE FROM streams WHERE item_id = ?");
    if (HRESULT hr = clear.Bind(item.id).Run(); FAILED(hr)) return hr;
    CountStreamWriteForTests();
    StoreStatement copy(*database_,
                        "INSERT INTO streams (item_id, name, position, data)"
                        " SELECT item_id, name, position, data FROM working_streams"
                        " WHERE item_id = ?");
    if (HRESULT hr = copy.Bind(item.id).Run(); FAILED(hr)) return hr;
    CountStreamWriteForTests();
  }
  if (record_version) {
    // Runs after the copy back, so it records the version just checked in.
    StoreStatement mark(*database_, "UPDATE items SET checked_in_version = version WHERE id = ?");
    if (HRESULT hr = mark.Bind(item.id).Run(); FAILED(hr)) return hr;
  }
  // With the hold kept, the working document is left as it is, now equal to the checked-in one.
  if (!keep_checked_out) {
    if (HRESULT hr = ReleaseHold(item.id); FAILED(hr)) return hr;
  }
  if (HRESULT hr = transaction.Commit(); FAILED(hr)) return hr;
  if (!keep_checked_out) fresh_holds_.erase(key);
  // What this process saw is now what everyone reads.
  if (SUCCEEDED(FindItemNow(folder, name, &item))) Remember(key, SeenNow(item));
  return S_OK;
}

HRESULT ProjectStore::UndoCheckOut(std::string_view folder, std::string_view name, LONG flags,
                                   std::string* undone_holder) {
  if (undone_holder != nullptr) undone_holder->clear();
  // The checked-in document is always kept: the store has no older one to go back to.
  if (flags != (kGdxUndoRelease | kGdxUndoKeepDocument)) return STG_E_INVALIDFLAG;
  StartStreamWriteCountForTests();
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  StoreTransaction transaction(*database_);
  if (FAILED(transaction.result())) return transaction.result();
  StoreItemRecord item;
  if (HRESULT hr = FindItemNow(folder, name, &item); FAILED(hr)) return hr;
  const std::string key = Key(folder, name);
  const LONG state = CheckOutStateOf(item);
  if (state == kGdxNotCheckedOut) return STG_E_ACCESSDENIED;
  if (InOneStepChange(item)) {
    one_step_changes_.erase(key);
    return S_OK;
  }
  // The holder here may only give up the working document this process last saw: another
  // process of the same user may have committed into it since.
  if (state == kGdxCheckedOutByMe) {
    if (HRESULT hr = RequireSeenVersion(key, item); FAILED(hr)) return hr;
  }
  if (HRESULT hr = ReleaseHold(item.id); FAILED(hr)) return hr;
  if (HRESULT hr = transaction.Commit(); FAILED(hr)) return hr;
  fresh_holds_.erase(key);
  // The holder comes from the record read before the release, within the same transaction.
  if (undone_holder != nullptr) *undone_holder = item.holder_user.value_or("");
  return S_OK;
}

// There is no transaction here. ON CONFLICT DO NOTHING makes a concurrent insert of the same item
// harmless, and the reread finds whichever row exists.
HRESULT ProjectStore::BeginOneStepChange(std::string_view folder, std::string_view name) {
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  StoreItemRecord item;
  HRESULT hr = FindItemNow(folder, name, &item);
  if (hr == GDX_E_ITEMNOTFOUND) {
    // The item is recorded without a document or a hold, so that the change can ask for it
    // like any other; a crash leaves an item that is created again like a missing one.
    StoreStatement insert(*database_,
                          "INSERT INTO items (folder, name) VALUES (?, ?) ON CONFLICT DO NOTHING");
    hr = insert.Bind(folder).Bind(name).Run();
    if (SUCCEEDED(hr)) hr = FindItemNow(folder, name, &item);
  }
  if (FAILED(hr)) return hr;
  // A hold here gives S_FALSE without marking the item, so its commits still go to the working
  // document. A hold elsewhere, even by this user, is refused.
  if (item.holder_user) {
    return CheckOutStateOf(item) == kGdxCheckedOutByMe ? S_FALSE : STG_E_ACCESSDENIED;
  }
  try {
    one_step_changes_.insert(Key(folder, name));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

void ProjectStore::EndOneStepChange(std::string_view folder, std::string_view name) {
  // Erasing a key that was never marked does nothing.
  one_step_changes_.erase(Key(folder, name));
}
