// The host's count of consecutive failed logins per user name, kept in the store so that the
// logins of every process on the home add to one count, and the lock it leads to. Logins run
// side by side, so the count only ever changes in one statement and is never read and written
// back; an attempt is counted before its password is checked, so one whose outcome could not
// be recorded is never checked at all.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/store_database.h"
#include "platform/com/types.h"

class LoginFailures {
 public:
  // From this many consecutive failures on, the name is locked.
  static constexpr int64_t kFailuresBeforeLock = 3;

  // What counting an attempt found: the count with it included, whether the name was locked
  // before it (the attempt is then refused unchecked), and whether the name is locked should
  // the attempt fail.
  struct Attempt {
    int64_t failures = 0;
    bool was_locked = false;
    bool locked = false;
  };

  // `lock_minutes`: how long a lock lasts; 0: the name is never locked (failures still count).
  LoginFailures(StoreDatabase& database, DWORD lock_minutes)
      : database_(database), lock_minutes_(lock_minutes) {}

  // Counts an attempt of `name` (letter case ignored as the manager ignores it) as failed at
  // `now`, before it is checked: a lock that has run out starts the count again, and the count
  // that reaches kFailuresBeforeLock starts a lock. One statement, in the caller's transaction
  // when one is open.
  HRESULT CountAttempt(std::string_view name, DATE now, Attempt* attempt);
  // The attempt succeeded: the count starts again and a lock ends.
  HRESULT Clear(std::string_view name);
  // The failures counted for `name` (0 when none).
  HRESULT CountOf(std::string_view name, int64_t* failures);

 private:
  StoreDatabase& database_;
  DWORD lock_minutes_;
};
