/*
 * Writes audit entries to the store's audit table, either at once through Post or held in
 * deferred_ until the data set item is committed. As a StoreCommitCompanion it hears of commits:
 * WriteInCommit inserts the held entries inside the commit's transaction, CommitEnded clears them
 * once stored or marks them failed, and FlushDeferred at the end of a command writes any still
 * waiting in their own transaction. Each entry keeps the time it was posted, not the time it was
 * written.
 */
#include "host/audit_log.h"

#include <new>

#include "host/data_set_item.h"
#include "platform/system/clock.h"

namespace {

void BindOptional(StoreStatement& statement, const std::optional<std::string>& text) {
  if (text) {
    statement.Bind(*text);
  } else {
    statement.BindNull();
  }
}

std::optional<std::string> OptionalText(const StoreStatement& statement, int column) {
  if (statement.IsNull(column)) return std::nullopt;
  return statement.Text(column);
}

}  // namespace

AuditLog::AuditLog(std::shared_ptr<StoreDatabase> database, std::string login_user,
                   std::string machine)
    : database_(std::move(database)),
      login_user_(std::move(login_user)),
      machine_(std::move(machine)) {}

HRESULT AuditLog::Post(const AuditEntry& entry) { return Insert(entry, CurrentLocalTime()); }

// The open and writable checks run now, so the poster learns of a read-only store at once; the
// time is taken at posting.
HRESULT AuditLog::Defer(const AuditEntry& entry) {
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  if (database_->read_only()) return STG_E_ACCESSDENIED;
  try {
    deferred_.emplace_back(entry, CurrentLocalTime());
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT AuditLog::WriteInCommit(std::string_view folder, std::string_view name) {
  // Commits of other items carry no records; names are compared after FoldStoreName on both sides.
  if (FoldStoreName(folder) != FoldStoreName(kDataSetItemFolder) ||
      FoldStoreName(name) != FoldStoreName(kDataSetItemName)) {
    return S_OK;
  }
  // deferred_ is not cleared here, because only CommitEnded learns whether the commit was stored.
  for (const auto& [entry, posted] : deferred_) {
    if (HRESULT hr = Insert(entry, posted); FAILED(hr)) return hr;
  }
  return S_OK;
}

void AuditLog::CommitEnded(std::string_view folder, std::string_view name, bool stored) {
  if (FoldStoreName(folder) != FoldStoreName(kDataSetItemFolder) ||
      FoldStoreName(name) != FoldStoreName(kDataSetItemName) || deferred_.empty()) {
    return;
  }
  // A later commit that is stored takes the records with it; only the last one decides.
  deferred_commit_failed_ = !stored;
  if (stored) deferred_.clear();
}

HRESULT AuditLog::FlushDeferred() {
  std::vector<std::pair<AuditEntry, DATE>> deferred = std::move(deferred_);
  // A moved-from vector is valid but its contents are unspecified, so clear() makes deferred_
  // surely empty.
  deferred_.clear();
  const bool dropped = deferred_commit_failed_;
  deferred_commit_failed_ = false;
  // A failed last commit drops the records with its change; with nothing left, no transaction is
  // opened.
  if (dropped || deferred.empty()) return S_OK;
  StoreTransaction transaction(*database_);
  if (FAILED(transaction.result())) return transaction.result();
  // The records are already out of deferred_, so a failed insert loses them rather than retrying,
  // and Commit is skipped.
  for (const auto& [entry, posted] : deferred) {
    if (HRESULT hr = Insert(entry, posted); FAILED(hr)) return hr;
  }
  return transaction.Commit();
}

HRESULT AuditLog::Insert(const AuditEntry& entry, DATE posted) {
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  if (database_->read_only()) return STG_E_ACCESSDENIED;
  StoreStatement insert(*database_,
                        "INSERT INTO audit (posted, login_user, machine, kind, title, message,"
                        " source, object_name) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  // Binds follow the statement's column order; absent optional fields go in as NULL.
  insert.Bind(posted).Bind(login_user_).Bind(machine_).Bind(int64_t{entry.kind});
  BindOptional(insert, entry.title);
  BindOptional(insert, entry.message);
  BindOptional(insert, entry.source);
  BindOptional(insert, entry.object_name);
  return insert.Run();
}

// Rows come in id order, the order of insertion; query.result() reports any error that ended the
// loop.
HRESULT AuditLog::ReadAll(std::vector<AuditEntry>* entries) {
  entries->clear();
  if (HRESULT hr = database_->Open(); FAILED(hr)) return hr;
  StoreStatement query(*database_,
                       "SELECT id, posted, login_user, machine, kind, title, message, source,"
                       " object_name FROM audit ORDER BY id");
  while (query.Step()) {
    AuditEntry entry;
    entry.id = query.Int(0);
    entry.posted = query.Real(1);
    entry.login_user = query.Text(2);
    entry.machine = query.Text(3);
    entry.kind = static_cast<LONG>(query.Int(4));
    entry.title = OptionalText(query, 5);
    entry.message = OptionalText(query, 6);
    entry.source = OptionalText(query, 7);
    entry.object_name = OptionalText(query, 8);
    entries->push_back(std::move(entry));
  }
  return query.result();
}
