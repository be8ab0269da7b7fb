// The one SQLite file behind the host's store, source control, login options and audit log:
// opening it (created with mode 0600 when missing, complete before it has its name),
// recognising it as ours, the busy timeout that lets several host processes share it, and small
// helpers for bound statements and transactions. A file that is not a store, an empty one
// included, is refused and never written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/hresult.h"

struct sqlite3;
struct sqlite3_stmt;

class StoreDatabase {
 public:
  // `read_only`: the file is opened read-only and never created or changed; a missing file reads
  // as an empty store, and every write answers STG_E_ACCESSDENIED.
  StoreDatabase(std::string path, int busy_timeout_ms, bool read_only = false);
  ~StoreDatabase();
  StoreDatabase(const StoreDatabase&) = delete;
  StoreDatabase& operator=(const StoreDatabase&) = delete;

  // Opens and checks the file on first use and after a failed attempt (a locked store may be
  // free the next time). STG_E_DOCFILECORRUPT for a damaged or foreign file.
  HRESULT Open();
  const std::string& path() const { return path_; }
  bool read_only() const { return read_only_; }
  // Why the last Open failed when the file itself was the reason ("... is not a regular file");
  // empty otherwise.
  const std::string& open_error() const { return open_error_; }
  // Whether the last Open, read-only, failed on a change that a killed writer left in SQLite's
  // journal: only a connection that may write rolls it back (FinishInterruptedChange).
  bool interrupted_change() const { return interrupted_change_; }
  // Opens the file read-write once, so that SQLite rolls back such a change, and closes it
  // again; the caller has the home to itself meanwhile. Fails where the home may not be
  // written; with nothing to roll back it only reads.
  HRESULT FinishInterruptedChange();
  sqlite3* handle() const { return db_; }

  // Runs SQL without parameters (transaction control only).
  HRESULT Execute(const char* sql);

  // Login options and other small host values, kept in the store.
  HRESULT ReadSetting(std::string_view key, std::optional<std::string>* value);
  HRESULT WriteSetting(std::string_view key, std::string_view value);

 private:
  // `create`: the file is this process's new one, which becomes a store; any other file without
  // the store's mark is refused.
  HRESULT CheckOrCreateSchema(bool create);
  // Makes the missing store file: complete in a file of its own, then linked to `path_`.
  HRESULT CreateStoreFile();
  // Brings a store of an earlier schema version to the current one in one transaction.
  HRESULT UpgradeSchema();
  // The tables the versions after `from_version` added; `temporary`: for this connection only.
  HRESULT ApplyUpgrades(int64_t from_version, bool temporary);
  HRESULT OpenEmptyStore();
  HRESULT Connect(const char* filename, int flags);
  void Close();

  std::string path_;
  int busy_timeout_ms_;
  bool read_only_;
  std::string open_error_;
  bool interrupted_change_ = false;
  sqlite3* db_ = nullptr;
};

// A prepared statement with bound parameters. Every failure is kept as the statement's result,
// so a caller binds and steps and then checks once.
class StoreStatement {
 public:
  StoreStatement(StoreDatabase& db, const char* sql);
  ~StoreStatement();
  StoreStatement(const StoreStatement&) = delete;
  StoreStatement& operator=(const StoreStatement&) = delete;

  StoreStatement& Bind(std::string_view text);
  StoreStatement& Bind(int64_t value);
  StoreStatement& Bind(double value);
  // The bytes are not copied: they must stay as they are until the statement is gone. A data
  // set's stream runs to megabytes.
  StoreStatement& BindBlob(const std::vector<uint8_t>& bytes);
  StoreStatement& BindNull();

  // True while a row is there; false at the end or on failure (see result()).
  bool Step();
  // Runs a statement that returns no rows.
  HRESULT Run();
  HRESULT result() const { return result_; }

  bool IsNull(int column) const;
  int64_t Int(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;
  std::vector<uint8_t> Blob(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
  int next_parameter_ = 1;
  HRESULT result_ = S_OK;
};

// BEGIN on construction, ROLLBACK on destruction unless committed. A writing transaction
// begins IMMEDIATE and so takes the write lock at once: what it reads stays true until it
// commits, and two processes cannot both decide from the same state.
enum class StoreAccess { kRead, kWrite };
class StoreTransaction {
 public:
  explicit StoreTransaction(StoreDatabase& db, StoreAccess access = StoreAccess::kWrite);
  ~StoreTransaction();
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;

  HRESULT result() const { return result_; }
  HRESULT Commit();

 private:
  StoreDatabase& db_;
  HRESULT result_;
  bool open_ = false;
};

// ASCII case folding, as SQLite's NOCASE collation does, for names used as keys.
std::string FoldStoreName(std::string_view name);
