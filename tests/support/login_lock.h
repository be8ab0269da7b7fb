// The host's count of failed logins as the command-line tests read and age it: straight in the
// home's store file, without the host, so that a test needs no clock of its own to see a lock
// run out.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/host_run.h"

// The failures the home's store counts for `name` (as stored: ASCII letters in lower case).
inline int64_t StoredLoginFailures(const std::string& home, const std::string& name) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2((home + "/store.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, "SELECT failures FROM login_failures WHERE name = ?", -1, &query,
                     nullptr);
  sqlite3_bind_text(query, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  const int64_t failures = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int64(query, 0) : 0;
  sqlite3_finalize(query);
  sqlite3_close(db);
  return failures;
}

// Moves the start of every lock `minutes` into the past, as if that time had gone by.
inline void AgeLoginLocks(const std::string& home, double minutes) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((home + "/store.db").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(db, "UPDATE login_failures SET locked_at = locked_at - ?", -1, &update,
                     nullptr);
  sqlite3_bind_double(update, 1, minutes / (24 * 60));
  EXPECT_EQ(sqlite3_step(update), SQLITE_DONE) << sqlite3_errmsg(db);
  sqlite3_finalize(update);
  sqlite3_close(db);
}

// `count` runs of the built gatrix-host at once, `run(i)` the i-th; their outcomes in that order.
inline std::vector<HostRun> RunSideBySide(size_t count, const std::function<HostRun(size_t)>& run) {
  std::vector<HostRun> runs(count);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < count; ++i) threads.emplace_back([&, i] { runs[i] = run(i); });
  for (std::thread& thread : threads) thread.join();
  return runs;
}

// How often `piece` occurs in `text`.
inline size_t Occurrences(const std::string& text, const std::string& piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}
