#include "host/store_project.h"

#include "host/store_test_hooks.h"
#include "hostapi/gdx_storage.h"
#include "platform/system/clock.h"

namespace {

constexpr const char* kSelectItem =
    "SELECT id, folder, name, version, modified, modified_by, checked_in_version, holder_user,"
    " holder_machine FROM items WHERE folder = ? AND name = ?";

}  // namespace

ProjectStore::ProjectStore(std::shared_ptr<StoreDatabase> database, std::string user,
                           std::string machine)
    : database_(std::move(database)), user_(std::move(user)), machine_(std::move(machine)) {}

LONG ProjectStore::CheckOutStateOf(const StoreItemRecord& item) const {
  if (!item.holder_user) return kGdxNotCheckedOut;
  if (FoldStoreName(*item.holder_user) != FoldStoreName(user_)) return kGdxCheckedOutByOther;
  if (FoldStoreName(item.holder_machine.value_or("")) != FoldStoreName(machine_)) {
    return kGdxCheckedOutByMeElsewhere;
  }
  return kGdxCheckedOutByMe;
}

std::string ProjectStore::Key(std::string_view folder, std::string_view name) {
  std::string key = FoldStoreName(folder);
  key.push_back('\0');
  key += FoldStoreName(name);
  return key;
}

HRESULT ProjectStore::FindItem(std::string_view folder, std::string_view name,
                               StoreItemRecord* item) {
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  return FindItemNow(folder, name, item);
}

HRESULT ProjectStore::FindItemNow(std::string_view folder, std::string_view name,
                                  StoreItemRecord* item) {
  StoreStatement query(*database_, kSelectItem);
  query.Bind(folder).Bind(name);
  if (!query.Step()) return FAILED(query.result()) ? query.result() : GDX_E_ITEMNOTFOUND;
  item->id = query.Int(0);
  item->folder = query.Text(1);
  item->name = query.Text(2);
  item->version = query.Int(3);
  item->modified = query.IsNull(4) ? 0 : query.Real(4);
  item->modified_by = query.Text(5);
  item->checked_in_version = query.Int(6);
  item->holder_user.reset();
  item->holder_machine.reset();
  if (!query.IsNull(7)) item->holder_user = query.Text(7);
  if (!query.IsNull(8)) item->holder_machine = query.Text(8);
  return S_OK;
}

HRESULT ProjectStore::ListItems(std::string_view folder, std::vector<std::string>* names) {
  names->clear();
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  StoreStatement query(*database_, "SELECT name FROM items WHERE folder = ? ORDER BY name");
  query.Bind(folder);
  while (query.Step()) names->push_back(query.Text(0));
  return query.result();
}

HRESULT ProjectStore::RequireHeldByMe(const StoreItemRecord& item) const {
  return CheckOutStateOf(item) == kGdxCheckedOutByMe ? S_OK : STG_E_ACCESSDENIED;
}

HRESULT ProjectStore::RequireSeenVersion(const std::string& key,
                                         const StoreItemRecord& item) const {
  auto last = seen_.find(key);
  return last == seen_.end() || last->second == item.version ? S_OK : STG_E_NOTCURRENT;
}

bool ProjectStore::IsUnclaimed(const StoreItemRecord& item) {
  return item.version == 0 && !item.holder_user;
}

HRESULT ProjectStore::TakeHold(int64_t item_id) {
  StoreStatement take(*database_,
                      "UPDATE items SET holder_user = ?, holder_machine = ?,"
                      " checked_out_at = ? WHERE id = ?");
  return take.Bind(user_).Bind(machine_).Bind(CurrentLocalTime()).Bind(item_id).Run();
}

HRESULT ProjectStore::ReleaseHold(int64_t item_id) {
  StoreStatement release(*database_,
                         "UPDATE items SET holder_user = NULL, holder_machine = NULL,"
                         " checked_out_at = NULL WHERE id = ?");
  return release.Bind(item_id).Run();
}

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
    if (hr == GDX_E_ITEMNOTFOUND) seen_[key] = kMissingItem;
    return hr;
  }
  if (check_out) {
    const LONG state = CheckOutStateOf(item);
    if (state != kGdxNotCheckedOut && state != kGdxCheckedOutByMe) return STG_E_ACCESSDENIED;
  }
  // An item that was created but never committed has no document. The check-out is not taken
  // then: the transaction is rolled back with everything else.
  if (item.version == 0) {
    seen_[key] = 0;
    return STG_E_FILENOTFOUND;
  }
  if (check_out && !item.holder_user) {
    if (HRESULT hr = TakeHold(item.id); FAILED(hr)) return hr;
  }
  StoreStatement read(*database_,
                      "SELECT name, data FROM streams WHERE item_id = ? ORDER BY position");
  read.Bind(item.id);
  try {
    while (read.Step()) streams->push_back({read.Text(0), read.Blob(1)});
  } catch (const std::bad_alloc&) {
    streams->clear();
    return STG_E_INSUFFICIENTMEMORY;
  }
  if (FAILED(read.result())) {
    streams->clear();
    return read.result();
  }
  if (HRESULT hr = transaction.Commit(); FAILED(hr)) {
    streams->clear();
    return hr;
  }
  auto last = seen_.find(key);
  const bool unchanged = last != seen_.end() && last->second == item.version;
  seen_[key] = item.version;
  *version = item.version;
  return unchanged ? S_FALSE : S_OK;
}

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
    seen_[key] = kMissingItem;
    return S_OK;
  }
  if (FAILED(hr)) return hr;
  if (!IsUnclaimed(item)) {
    if (hr = RequireHeldByMe(item); FAILED(hr)) return hr;
  }
  if (fail_if_there && item.version != 0) return STG_E_FILEALREADYEXISTS;
  // This process saw another state of the item (missing, or an older document): another
  // process created or changed it meanwhile, and writing now would silently replace that.
  if (HRESULT current = RequireSeenVersion(key, item); FAILED(current)) return current;
  *base_version = item.version;
  seen_[key] = item.version;
  return S_OK;
}

HRESULT ProjectStore::CommitDocument(std::string_view folder, std::string_view name,
                                     int64_t base_version, const std::vector<StoredStream>& streams,
                                     int64_t* new_version) {
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  StoreTransaction transaction(*database_);
  if (FAILED(transaction.result())) return transaction.result();

  StoreItemRecord item;
  HRESULT hr = FindItemNow(folder, name, &item);
  if (hr == GDX_E_ITEMNOTFOUND) {
    if (base_version != kMissingItem) return STG_E_NOTCURRENT;
    StoreStatement insert(*database_,
                          "INSERT INTO items (folder, name, holder_user, holder_machine,"
                          " checked_out_at) VALUES (?, ?, ?, ?, ?)");
    hr = insert.Bind(folder).Bind(name).Bind(user_).Bind(machine_).Bind(CurrentLocalTime()).Run();
    if (SUCCEEDED(hr)) hr = FindItemNow(folder, name, &item);
    if (FAILED(hr)) return hr;
  } else if (FAILED(hr)) {
    return hr;
  } else if (IsUnclaimed(item) && base_version == 0) {
    if (hr = TakeHold(item.id); FAILED(hr)) return hr;
  } else {
    if (hr = RequireHeldByMe(item); FAILED(hr)) return hr;
    if (item.version != base_version) return STG_E_NOTCURRENT;
  }

  StoreStatement clear(*database_, "DELETE FROM streams WHERE item_id = ?");
  if (hr = clear.Bind(item.id).Run(); FAILED(hr)) return hr;
  int64_t position = 0;
  for (const StoredStream& stream : streams) {
    StoreStatement insert(
        *database_, "INSERT INTO streams (item_id, name, position, data) VALUES (?, ?, ?, ?)");
    if (hr = insert.Bind(item.id).Bind(stream.name).Bind(position++).BindBlob(stream.data).Run();
        FAILED(hr)) {
      return hr;
    }
    CountStreamWriteForTests();
  }
  StoreStatement stamp(*database_,
                       "UPDATE items SET version = version + 1, modified = ?, modified_by = ?"
                       " WHERE id = ?");
  if (hr = stamp.Bind(CurrentLocalTime()).Bind(user_).Bind(item.id).Run(); FAILED(hr)) return hr;
  if (hr = transaction.Commit(); FAILED(hr)) return hr;
  *new_version = item.version + 1;
  seen_[Key(folder, name)] = *new_version;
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

HRESULT ProjectStore::CheckIn(std::string_view folder, std::string_view name, bool keep_checked_out,
                              bool record_version) {
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  StoreTransaction transaction(*database_);
  if (FAILED(transaction.result())) return transaction.result();
  StoreItemRecord item;
  if (HRESULT hr = FindHeldItem(folder, name, &item); FAILED(hr)) return hr;
  if (record_version) {
    StoreStatement mark(*database_, "UPDATE items SET checked_in_version = version WHERE id = ?");
    if (HRESULT hr = mark.Bind(item.id).Run(); FAILED(hr)) return hr;
  }
  if (!keep_checked_out) {
    if (HRESULT hr = ReleaseHold(item.id); FAILED(hr)) return hr;
  }
  return transaction.Commit();
}

HRESULT ProjectStore::UndoCheckOut(std::string_view folder, std::string_view name, LONG flags,
                                   std::string* undone_holder) {
  if (undone_holder != nullptr) undone_holder->clear();
  // The store keeps one document per item, so an undo can only keep it.
  if (flags != (kGdxUndoRelease | kGdxUndoKeepDocument)) return STG_E_INVALIDFLAG;
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  StoreTransaction transaction(*database_);
  if (FAILED(transaction.result())) return transaction.result();
  StoreItemRecord item;
  if (HRESULT hr = FindHeldItem(folder, name, &item); FAILED(hr)) return hr;
  if (HRESULT hr = ReleaseHold(item.id); FAILED(hr)) return hr;
  if (HRESULT hr = transaction.Commit(); FAILED(hr)) return hr;
  if (undone_holder != nullptr) *undone_holder = item.holder_user.value_or("");
  return S_OK;
}
