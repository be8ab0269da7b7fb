#include "host/store_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#include "host/store_errors.h"
#include "host/store_stream.h"
#include "platform/system/host_files.h"
#include "platform/text/ascii_case.h"

namespace {

// "GdxS": marks a file as this host's store; any other application id is a foreign file.
constexpr int64_t kApplicationId = 0x47647853;
constexpr int64_t kSchemaVersion = 5;

// Folder and item names compare without regard to ASCII case. `version` is the version of the
// checked-in document, whose streams are in `streams` (0: none yet); `checked_in_version` is the
// version the last check-in recorded.
constexpr const char* kSchema[] = {
    "CREATE TABLE items ("
    " id INTEGER PRIMARY KEY,"
    " folder TEXT NOT NULL COLLATE NOCASE,"
    " name TEXT NOT NULL COLLATE NOCASE,"
    " version INTEGER NOT NULL DEFAULT 0,"
    " modified REAL,"
    " modified_by TEXT,"
    " checked_in_version INTEGER NOT NULL DEFAULT 0,"
    " holder_user TEXT,"
    " holder_machine TEXT,"
    " checked_out_at REAL,"
    " UNIQUE (folder, name))",
    "CREATE TABLE streams ("
    " item_id INTEGER NOT NULL REFERENCES items(id) ON DELETE CASCADE,"
    " name TEXT NOT NULL COLLATE NOCASE,"
    " position INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " PRIMARY KEY (item_id, name)) WITHOUT ROWID",
    "CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE audit ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " posted REAL NOT NULL,"
    " login_user TEXT NOT NULL,"
    " machine TEXT NOT NULL,"
    " kind INTEGER NOT NULL,"
    " title TEXT,"
    " message TEXT,"
    " source TEXT,"
    " object_name TEXT)",
};

// What each version added, applied in order to a store of any earlier version (and to a new
// one after kSchema): kUpgrades[i] makes a store of version i + 1 one of version i + 2.
// Projects: a key (letter case ignored, like every store name) and a name; a project's
// workstation groups are data-set group GUIDs in the project's order.
constexpr const char* kUpgradeToVersion2[] = {
    "CREATE TABLE projects ("
    " key TEXT PRIMARY KEY COLLATE NOCASE,"
    " name TEXT NOT NULL)",
    "CREATE TABLE project_workstation_groups ("
    " project_key TEXT NOT NULL COLLATE NOCASE REFERENCES projects(key) ON DELETE CASCADE,"
    " position INTEGER NOT NULL,"
    " guid TEXT NOT NULL,"
    " PRIMARY KEY (project_key, position)) WITHOUT ROWID",
};
// Library parts: a name (letter case ignored), the library GUID that names the part's item and
// the part GUID the part's data is published under; the row id is the part's id.
constexpr const char* kUpgradeToVersion3[] = {
    "CREATE TABLE library_parts ("
    " id INTEGER PRIMARY KEY,"
    " name TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    " library_guid TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    " part_guid TEXT NOT NULL)",
};
// The holder's working document of an item, beside its checked-in one: only the holder on the
// holding machine reads and commits it, check-in makes it the checked-in document, undo drops
// it. A store of version 3 kept one document per item, which everyone read: it becomes the
// checked-in document, and a held item's working document too.
constexpr const char* kUpgradeToVersion4[] = {
    "CREATE TABLE working_documents ("
    " item_id INTEGER PRIMARY KEY REFERENCES items(id) ON DELETE CASCADE,"
    " version INTEGER NOT NULL,"
    " modified REAL,"
    " modified_by TEXT)",
    "CREATE TABLE working_streams ("
    " item_id INTEGER NOT NULL REFERENCES working_documents(item_id) ON DELETE CASCADE,"
    " name TEXT NOT NULL COLLATE NOCASE,"
    " position INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " PRIMARY KEY (item_id, name)) WITHOUT ROWID",
    "INSERT INTO working_documents (item_id, version, modified, modified_by)"
    " SELECT id, version, modified, modified_by FROM items"
    " WHERE holder_user IS NOT NULL AND version > 0",
    "INSERT INTO working_streams (item_id, name, position, data)"
    " SELECT s.item_id, s.name, s.position, s.data FROM streams s"
    " JOIN working_documents w ON w.item_id = s.item_id",
};
// The host's count of consecutive failed logins per user name (ASCII letters folded, as the
// manager compares names), and when the count reached the lock-out; no row: no failure since
// the last successful login.
constexpr const char* kUpgradeToVersion5[] = {
    "CREATE TABLE login_failures ("
    " name TEXT PRIMARY KEY COLLATE NOCASE,"
    " failures INTEGER NOT NULL,"
    " locked_at REAL)",
};
struct SchemaUpgrade {
  const char* const* statements;
  size_t count;
};
constexpr SchemaUpgrade kUpgrades[] = {
    {kUpgradeToVersion2, std::size(kUpgradeToVersion2)},
    {kUpgradeToVersion3, std::size(kUpgradeToVersion3)},
    {kUpgradeToVersion4, std::size(kUpgradeToVersion4)},
    {kUpgradeToVersion5, std::size(kUpgradeToVersion5)},
};
static_assert(static_cast<int64_t>(std::size(kUpgrades)) == kSchemaVersion - 1);

// SQLite takes a file shorter than its header for an empty database and would make a store of
// it: anything but an empty file must begin with SQLite's own header before SQLite sees it.
HRESULT CheckFileHeader(int fd, bool* empty) {
  static constexpr char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                       'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
  char bytes[sizeof kHeader] = {};
  size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return STG_E_READFAULT;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  *empty = got == 0;
  if (got == 0) return S_OK;
  return got == sizeof bytes && std::memcmp(bytes, kHeader, sizeof bytes) == 0
             ? S_OK
             : STG_E_DOCFILECORRUPT;
}

HRESULT ReadPragma(StoreDatabase& db, const char* sql, int64_t* value) {
  StoreStatement query(db, sql);
  *value = query.Step() ? query.Int(0) : 0;
  return query.result();
}

}  // namespace

StoreDatabase::StoreDatabase(std::string path, int busy_timeout_ms, bool read_only)
    : path_(std::move(path)), busy_timeout_ms_(busy_timeout_ms), read_only_(read_only) {}

StoreDatabase::~StoreDatabase() { sqlite3_close_v2(db_); }

HRESULT StoreDatabase::Open() {
  if (db_ != nullptr) return S_OK;
  open_error_.clear();
  interrupted_change_ = false;
  // Checked to be a regular file before anything reads it: SQLite would wait for ever on a FIFO
  // in its place. Never through a link, which would let whoever placed it choose the file the
  // host writes; opened for writing, the file is made private (the store holds password hashes).
  int fd = -1;
  const int flags = (read_only_ ? O_RDONLY : O_RDWR) | O_NOFOLLOW;
  HostFileOpen opened = OpenHostFile(path_, flags, 0, &fd);
  if (opened == HostFileOpen::kMissing) {
    // Read-only, nothing is created: a missing store reads as an empty one.
    if (read_only_) return OpenEmptyStore();
    if (HRESULT hr = CreateStoreFile(); FAILED(hr)) return hr;
    opened = OpenHostFile(path_, flags, 0, &fd);
  }
  switch (opened) {
    case HostFileOpen::kOpened:
      break;
    case HostFileOpen::kMissing:
      open_error_ = path_ + " was removed while it was being created";
      return STG_E_READFAULT;
    case HostFileOpen::kNotRegular:
      open_error_ = path_ + " is not a regular file";
      return STG_E_DOCFILECORRUPT;
    case HostFileOpen::kFailed: {
      const int error = errno;
      open_error_ = "cannot open " + path_ + ": " + std::strerror(error);
      return error == EACCES || error == EPERM ? STG_E_ACCESSDENIED : STG_E_READFAULT;
    }
  }
  bool empty = false;
  const HRESULT header = CheckFileHeader(fd, &empty);
  ::close(fd);
  if (header == STG_E_READFAULT) {
    open_error_ = "cannot read " + path_;
    return header;
  }
  // A store is made whole in a file of its own before it gets its name, so an empty file under
  // the name is a store cut short, never one being made; taking it for a new store would
  // silently replace every user with a new data set.
  if (empty) {
    open_error_ = path_ + " is empty, so the store is damaged; removing the file starts anew"
                          " with a new, empty store";
    return STG_E_DOCFILECORRUPT;
  }
  if (FAILED(header)) {
    open_error_ = path_ + " is not a store, or a damaged one; removing the file starts anew"
                          " with a new, empty store";
    return header;
  }

  HRESULT hr = Connect(path_.c_str(), read_only_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
  if (SUCCEEDED(hr)) hr = CheckOrCreateSchema(/*create=*/false);
  if (SUCCEEDED(hr) && read_only_) hr = Execute("PRAGMA query_only = ON");
  if (FAILED(hr)) {
    // Only a connection that may write rolls back what a killed writer left in the journal.
    if (read_only_ && db_ != nullptr &&
        sqlite3_extended_errcode(db_) == SQLITE_READONLY_ROLLBACK) {
      interrupted_change_ = true;
      open_error_ = path_ + " has an unfinished change left by an interrupted command; a"
                            " command run by a user who may write the home finishes it";
    } else if (hr == STG_E_DOCFILECORRUPT && open_error_.empty()) {
      open_error_ = path_ + " is damaged or not a store of this host";
    }
    Close();
  }
  return hr;
}

HRESULT StoreDatabase::CreateStoreFile() {
  // Made complete under a name of its own and then linked to the store's name, which fails when
  // another process got there first: nobody ever sees the store's name on a file still empty.
  std::string temporary = path_ + ".new-XXXXXX";
  // Mode 0600 from the first byte; SQLite gives its journal the mode of the database file.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    open_error_ = "cannot create " + path_ + ": " + std::strerror(error);
    return error == EACCES || error == EPERM || error == EROFS ? STG_E_ACCESSDENIED
                                                               : STG_E_WRITEFAULT;
  }
  ::close(fd);
  HRESULT hr = Connect(temporary.c_str(), SQLITE_OPEN_READWRITE);
  if (SUCCEEDED(hr)) hr = CheckOrCreateSchema(/*create=*/true);
  Close();
  if (SUCCEEDED(hr) && ::link(temporary.c_str(), path_.c_str()) != 0 && errno != EEXIST) {
    const int error = errno;
    open_error_ = "cannot create " + path_ + ": " + std::strerror(error);
    hr = STG_E_WRITEFAULT;
  }
  ::unlink(temporary.c_str());
  if (SUCCEEDED(hr)) {
    // The new name must outlive a crash as the store's first commits do.
    const std::string folder = path_.substr(0, path_.find_last_of('/') + 1);
    const int dir = ::open(folder.empty() ? "." : folder.c_str(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return hr;
}

HRESULT StoreDatabase::FinishInterruptedChange() {
  StoreDatabase writer(path_, busy_timeout_ms_);
  int fd = -1;
  if (OpenHostFile(path_, O_RDWR | O_NOFOLLOW, 0, &fd) != HostFileOpen::kOpened) {
    return STG_E_ACCESSDENIED;
  }
  bool empty = false;
  const HRESULT header = CheckFileHeader(fd, &empty);
  ::close(fd);
  if (FAILED(header) || empty) return STG_E_DOCFILECORRUPT;
  // The first read of a connection that may write rolls the journal back; with nothing to roll
  // back it only reads.
  HRESULT hr = writer.Connect(path_.c_str(), SQLITE_OPEN_READWRITE);
  int64_t objects = 0;
  if (SUCCEEDED(hr)) hr = ReadPragma(writer, "SELECT count(*) FROM sqlite_master", &objects);
  return hr;
}

HRESULT StoreDatabase::OpenEmptyStore() {
  HRESULT hr = Connect(":memory:", SQLITE_OPEN_READWRITE);
  if (SUCCEEDED(hr)) {
    read_only_ = false;  // only to create the schema in memory
    hr = CheckOrCreateSchema(/*create=*/true);
    read_only_ = true;
  }
  if (SUCCEEDED(hr)) hr = Execute("PRAGMA query_only = ON");
  if (FAILED(hr)) Close();
  return hr;
}

HRESULT StoreDatabase::Connect(const char* filename, int flags) {
  sqlite3* db = nullptr;
  // SQLite opens the file again by its name: not through a link put there since the check.
  const int rc =
      sqlite3_open_v2(filename, &db, flags | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db);
    return StoreResultFromSqlite(rc);
  }
  sqlite3_busy_timeout(db, busy_timeout_ms_);
  sqlite3_extended_result_codes(db, 1);
  db_ = db;
  // Writers check streams against kMaxDocumentStreamSize before they start; a SQLite that keeps
  // smaller rows would fail their commits half-way instead.
  if (static_cast<uint64_t>(sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1)) < kStoreRowLimit) {
    open_error_ = "this SQLite keeps rows of at most " +
                  std::to_string(sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1)) +
                  " bytes; the store needs " + std::to_string(kStoreRowLimit);
    return STG_E_UNIMPLEMENTEDFUNCTION;
  }
  return Execute("PRAGMA foreign_keys = ON");
}

void StoreDatabase::Close() {
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

HRESULT StoreDatabase::CheckOrCreateSchema(bool create) {
  int64_t application_id = 0;
  int64_t version = 0;
  int64_t objects = 0;
  if (HRESULT hr = ReadPragma(*this, "PRAGMA application_id", &application_id); FAILED(hr)) {
    return hr;
  }
  if (application_id == kApplicationId) {
    if (HRESULT hr = ReadPragma(*this, "PRAGMA user_version", &version); FAILED(hr)) return hr;
    if (version == kSchemaVersion) return S_OK;
    if (version < 1 || version > kSchemaVersion) return STG_E_DOCFILECORRUPT;
    // An older store is upgraded by the first writer; a reader sees what it lacks as empty.
    return read_only_ ? ApplyUpgrades(version, /*temporary=*/true) : UpgradeSchema();
  }
  // Only the file this process has just made becomes a store; a database of anything else is
  // left as it is. Nobody else knows the new file's name, but the check is still repeated under
  // the write lock, so that no other writer's tables could ever be taken for a new store's.
  if (application_id != 0 || !create || read_only_) return STG_E_DOCFILECORRUPT;
  StoreTransaction transaction(*this);
  if (FAILED(transaction.result())) return transaction.result();
  if (HRESULT hr = ReadPragma(*this, "PRAGMA application_id", &application_id); FAILED(hr)) {
    return hr;
  }
  if (application_id == kApplicationId) return transaction.Commit();
  if (HRESULT hr = ReadPragma(*this, "SELECT count(*) FROM sqlite_master", &objects); FAILED(hr)) {
    return hr;
  }
  if (application_id != 0 || objects != 0) return STG_E_DOCFILECORRUPT;
  for (const char* statement : kSchema) {
    if (HRESULT hr = Execute(statement); FAILED(hr)) return hr;
  }
  if (HRESULT hr = ApplyUpgrades(1, /*temporary=*/false); FAILED(hr)) return hr;
  // Pragmas take no bound parameters; both values are constants of this file.
  const std::string mark = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                           "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
  if (HRESULT hr = Execute(mark.c_str()); FAILED(hr)) return hr;
  return transaction.Commit();
}

HRESULT StoreDatabase::UpgradeSchema() {
  // The version is read again under the write lock: another process may have upgraded the
  // store meanwhile. Every step commits together or not at all.
  StoreTransaction transaction(*this);
  if (FAILED(transaction.result())) return transaction.result();
  int64_t version = 0;
  if (HRESULT hr = ReadPragma(*this, "PRAGMA user_version", &version); FAILED(hr)) return hr;
  if (version == kSchemaVersion) return transaction.Commit();
  if (version < 1 || version > kSchemaVersion) return STG_E_DOCFILECORRUPT;
  if (HRESULT hr = ApplyUpgrades(version, /*temporary=*/false); FAILED(hr)) return hr;
  const std::string mark = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
  if (HRESULT hr = Execute(mark.c_str()); FAILED(hr)) return hr;
  return transaction.Commit();
}

HRESULT StoreDatabase::ApplyUpgrades(int64_t from_version, bool temporary) {
  for (int64_t version = from_version; version < kSchemaVersion; ++version) {
    const SchemaUpgrade& upgrade = kUpgrades[version - 1];
    for (size_t i = 0; i < upgrade.count; ++i) {
      // A reader makes each new table a temporary one of its own, and leaves what the upgrade
      // would carry into them: it reads the store as the older version kept it.
      std::string statement = upgrade.statements[i];
      const bool creates = statement.rfind("CREATE ", 0) == 0;
      if (temporary && !creates) continue;
      if (temporary) statement.insert(std::strlen("CREATE "), "TEMP ");
      if (HRESULT hr = Execute(statement.c_str()); FAILED(hr)) return hr;
    }
  }
  return S_OK;
}

HRESULT StoreDatabase::Execute(const char* sql) {
  if (db_ == nullptr) return E_UNEXPECTED;
  return StoreResultFromSqlite(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

HRESULT StoreDatabase::ReadSetting(std::string_view key, std::optional<std::string>* value) {
  if (HRESULT hr = Open(); FAILED(hr)) return hr;
  StoreStatement query(*this, "SELECT value FROM settings WHERE key = ?");
  query.Bind(key);
  value->reset();
  if (query.Step()) *value = query.Text(0);
  return query.result();
}

HRESULT StoreDatabase::WriteSetting(std::string_view key, std::string_view value) {
  if (HRESULT hr = Open(); FAILED(hr)) return hr;
  if (read_only_) return STG_E_ACCESSDENIED;
  StoreStatement update(*this,
                        "INSERT INTO settings (key, value) VALUES (?, ?) "
                        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  return update.Bind(key).Bind(value).Run();
}

StoreStatement::StoreStatement(StoreDatabase& db, const char* sql) {
  if (db.handle() == nullptr) {
    result_ = E_UNEXPECTED;
    return;
  }
  result_ = StoreResultFromSqlite(sqlite3_prepare_v2(db.handle(), sql, -1, &statement_, nullptr));
}

StoreStatement::~StoreStatement() { sqlite3_finalize(statement_); }

StoreStatement& StoreStatement::Bind(std::string_view text) {
  if (SUCCEEDED(result_)) {
    if (text.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
      result_ = STG_E_MEDIUMFULL;
      return *this;
    }
    result_ = StoreResultFromSqlite(sqlite3_bind_text(
        statement_, next_parameter_, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
  }
  ++next_parameter_;
  return *this;
}

StoreStatement& StoreStatement::Bind(int64_t value) {
  if (SUCCEEDED(result_)) {
    result_ = StoreResultFromSqlite(sqlite3_bind_int64(statement_, next_parameter_, value));
  }
  ++next_parameter_;
  return *this;
}

StoreStatement& StoreStatement::Bind(double value) {
  if (SUCCEEDED(result_)) {
    result_ = StoreResultFromSqlite(sqlite3_bind_double(statement_, next_parameter_, value));
  }
  ++next_parameter_;
  return *this;
}

StoreStatement& StoreStatement::BindBlob(const std::vector<uint8_t>& bytes) {
  if (SUCCEEDED(result_)) {
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
      result_ = STG_E_MEDIUMFULL;
      return *this;
    }
    // A zero-length blob must still be a blob, not NULL: pass a valid pointer.
    static const uint8_t kEmpty = 0;
    result_ = StoreResultFromSqlite(
        sqlite3_bind_blob(statement_, next_parameter_, bytes.empty() ? &kEmpty : bytes.data(),
                          static_cast<int>(bytes.size()), SQLITE_STATIC));
  }
  ++next_parameter_;
  return *this;
}

StoreStatement& StoreStatement::BindNull() {
  if (SUCCEEDED(result_)) {
    result_ = StoreResultFromSqlite(sqlite3_bind_null(statement_, next_parameter_));
  }
  ++next_parameter_;
  return *this;
}

bool StoreStatement::Step() {
  if (FAILED(result_)) return false;
  int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) result_ = StoreResultFromSqlite(rc);
  return false;
}

HRESULT StoreStatement::Run() {
  while (Step()) {
  }
  return result_;
}

bool StoreStatement::IsNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}
int64_t StoreStatement::Int(int column) const { return sqlite3_column_int64(statement_, column); }
double StoreStatement::Real(int column) const { return sqlite3_column_double(statement_, column); }

std::string StoreStatement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(statement_, column);
  int size = sqlite3_column_bytes(statement_, column);
  if (text == nullptr || size <= 0) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

std::vector<uint8_t> StoreStatement::Blob(int column) const {
  const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement_, column));
  int size = sqlite3_column_bytes(statement_, column);
  if (bytes == nullptr || size <= 0) return {};
  return std::vector<uint8_t>(bytes, bytes + size);
}

StoreTransaction::StoreTransaction(StoreDatabase& db, StoreAccess access) : db_(db) {
  if (access == StoreAccess::kWrite && db_.read_only()) {
    result_ = STG_E_ACCESSDENIED;
    return;
  }
  result_ = db_.Execute(access == StoreAccess::kWrite ? "BEGIN IMMEDIATE" : "BEGIN");
  open_ = SUCCEEDED(result_);
}

StoreTransaction::~StoreTransaction() {
  if (open_) db_.Execute("ROLLBACK");
}

HRESULT StoreTransaction::Commit() {
  if (!open_) return FAILED(result_) ? result_ : E_UNEXPECTED;
  HRESULT hr = db_.Execute("COMMIT");
  // A COMMIT that could not get its lock leaves the transaction open: the destructor rolls it
  // back, so a failed save leaves the last committed document as it was.
  if (SUCCEEDED(hr)) open_ = false;
  return hr;
}

std::string FoldStoreName(std::string_view name) {
  return LowerAscii(name);
}
