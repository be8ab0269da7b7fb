// Shared set-up of the host tests: a fresh home folder per test, GdxLocal objects for any user
// on any machine over that folder's store, and short helpers to write and read a document the
// way the manager does (four streams, transacted, committed at the end).
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/gdx_local.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_ptr.h"

namespace host_test {

inline constexpr DWORD kOpenMode = 0x10042;    // transacted, share-deny-none, read-write
inline constexpr DWORD kCreateMode = 0x11042;  // the same with create
inline constexpr DWORD kStreamOpen = 0x12;     // share-exclusive, read-write
inline constexpr DWORD kStreamCreate = 0x1012;
inline constexpr LONG kRead = 1;
inline constexpr LONG kCheckOut = 0x41;

inline const char16_t* const kFolder = u"Access Control Settings";
inline const char16_t* const kName = u"Settings";

using Streams = std::vector<std::pair<std::u16string, std::string>>;

// The data set's four streams, each holding `tag` and its own name.
inline Streams DataSet(const std::string& tag) {
  Streams streams;
  for (const char16_t* name : {u"Groups", u"Users", u"ACProperties", u"Workstations"}) {
    streams.emplace_back(name, tag + ":" + std::to_string(streams.size()));
  }
  return streams;
}

class HomeFolder {
 public:
  HomeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gatrix-host-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~HomeFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string store() const { return path_ + "/store.db"; }

 private:
  std::string path_;
};

inline ComPtr<GdxLocal> MakeLocal(const std::string& home, const std::string& user,
                                  const std::string& machine, int busy_timeout_ms = 2000,
                                  bool read_only = false) {
  GdxLocalOptions options;
  options.home = home;
  options.user = user;
  options.machine = machine;
  options.busy_timeout_ms = busy_timeout_ms;
  options.read_only = read_only;
  ComPtr<GdxLocal> local;
  EXPECT_EQ(GdxLocal::Create(options, &local), S_OK);
  return local;
}

// Creates the document, writes the streams, and commits unless told not to. Answers the first
// failure.
inline HRESULT WriteDocument(GdxLocal* local, const Streams& streams, bool commit = true) {
  ComPtr<IGdxStorageDocument> document;
  Bstr folder(kFolder), name(kName);
  if (HRESULT hr =
          local->CreateDocument(folder.Get(), name.Get(), kCreateMode, document.GetAddressOf());
      FAILED(hr)) {
    return hr;
  }
  for (const auto& [stream_name, bytes] : streams) {
    ComPtr<IStream> stream;
    Bstr text(stream_name);
    if (HRESULT hr = document->CreateStream(text.Get(), kStreamCreate, stream.GetAddressOf());
        FAILED(hr)) {
      return hr;
    }
    ULONG written = 0;
    if (HRESULT hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
        FAILED(hr)) {
      return hr;
    }
  }
  return commit ? document->Commit(0) : S_OK;
}

// Opens the document and reads every stream of `names` that opens; answers the open's result.
inline HRESULT ReadDocument(GdxLocal* local, Streams* streams, LONG checkout_mode = kRead,
                            std::vector<std::u16string> names = {
                                u"Groups", u"Users", u"ACProperties", u"Workstations"}) {
  streams->clear();
  ComPtr<IGdxStorageDocument> document;
  Bstr folder(kFolder), name(kName);
  HRESULT result = local->OpenDocument(folder.Get(), name.Get(), kOpenMode, checkout_mode,
                                       document.GetAddressOf());
  if (FAILED(result)) return result;
  for (const std::u16string& stream_name : names) {
    ComPtr<IStream> stream;
    Bstr text(stream_name);
    if (document->OpenStream(text.Get(), kStreamOpen, stream.GetAddressOf()) != S_OK) continue;
    std::string bytes;
    char chunk[4096];
    for (ULONG read = 0; SUCCEEDED(stream->Read(chunk, sizeof chunk, &read)) && read > 0;) {
      bytes.append(chunk, read);
    }
    streams->emplace_back(stream_name, bytes);
  }
  return result;
}

inline LONG StateOf(GdxLocal* local) {
  ComPtr<IGdxStorageItem> item;
  Bstr folder(kFolder), name(kName);
  if (FAILED(local->GetItem(folder.Get(), name.Get(), item.GetAddressOf()))) return -1;
  LONG state = -1;
  if (FAILED(item->GetCheckOutState(&state))) return -1;
  return state;
}

inline HRESULT CheckIn(GdxLocal* local) {
  Bstr folder(kFolder), name(kName);
  return local->CheckIn(folder.Get(), name.Get(), 0, 1);
}

// Checks the holder's working document in and keeps the check-out.
inline HRESULT CheckInKeepingTheCheckOut(GdxLocal* local) {
  Bstr folder(kFolder), name(kName);
  return local->CheckIn(folder.Get(), name.Get(), 1, 1);
}

inline HRESULT Undo(GdxLocal* local) {
  Bstr folder(kFolder), name(kName);
  return local->UndoCheckOut(folder.Get(), name.Get(), 257);
}

// The name gatrix-host gives this machine in the store.
inline std::string ThisMachine() {
  char name[256] = {};
  return gethostname(name, sizeof name - 1) == 0 ? name : "localhost";
}

// Takes the check-out of the data set for `user` on this machine at the store itself, as a host
// that asks no rights would; answers the open's result.
inline HRESULT TakeCheckOutInStore(const std::string& home, const std::string& user) {
  ComPtr<GdxLocal> local = MakeLocal(home, user, ThisMachine());
  Streams ignored;
  const HRESULT hr = ReadDocument(local.Get(), &ignored, kCheckOut);
  local->Shutdown();
  return hr;
}

// The first column of the first row `sql` answers in the store file, read without the host;
// -1 when there is no row.
inline int64_t StoreInteger(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &query, nullptr);
  const int64_t value = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int64(query, 0) : -1;
  sqlite3_finalize(query);
  sqlite3_close(db);
  return value;
}

// The store file's schema version.
inline int64_t StoreVersion(const std::string& path) {
  return StoreInteger(path, "PRAGMA user_version");
}

// A writer that dies half-way through `change` (statements after a BEGIN IMMEDIATE), with a cache
// so small that the changed pages already reached the store file: SQLite's journal of the change
// stays behind, as a killed process leaves it.
inline void KillAWriterInItsChange(const std::string& store, const std::string& change) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sqlite3* db = nullptr;
    const std::string sql = "PRAGMA cache_size = 1; BEGIN IMMEDIATE; " + change;
    const bool changed =
        sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    _exit(changed ? 0 : 1);  // no commit, no rollback
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(access((store + "-journal").c_str(), F_OK), 0);
}

// The four results the manager takes for "no data set, create defaults".
inline bool LooksLikeNoDataSet(HRESULT hr) {
  return hr == MakeHresult(0x80040227) || hr == STG_E_FILENOTFOUND || hr == STG_E_PATHNOTFOUND ||
         hr == E_UNEXPECTED;
}

}  // namespace host_test
