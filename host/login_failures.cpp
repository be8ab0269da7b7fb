#include "host/login_failures.h"

namespace {

constexpr double kMinutesPerDay = 24.0 * 60.0;
// A reset count starts at one, below the lock.
static_assert(LoginFailures::kFailuresBeforeLock > 1);

}  // namespace

HRESULT LoginFailures::CountAttempt(std::string_view name, DATE now, Attempt* attempt) {
  if (HRESULT hr = database_.Open(); FAILED(hr)) return hr;
  if (database_.read_only()) return STG_E_ACCESSDENIED;
  const double period = lock_minutes_ / kMinutesPerDay;
  // ?2 is the time before which a lock has run out; null while locks are off, so that the count
  // of a name keeps growing and a lock switched on later finds it.
  StoreStatement count(database_,
                       "INSERT INTO login_failures (name, failures) VALUES (?1, 1)"
                       " ON CONFLICT (name) DO UPDATE SET"
                       " failures = CASE WHEN locked_at <= ?2 THEN 1 ELSE failures + 1 END,"
                       " locked_at = CASE WHEN locked_at <= ?2 THEN NULL"
                       " WHEN locked_at IS NULL AND failures + 1 >= ?4 THEN ?3"
                       " ELSE locked_at END"
                       " RETURNING failures, locked_at");
  count.Bind(FoldStoreName(name));
  if (lock_minutes_ > 0) {
    count.Bind(now - period);
  } else {
    count.BindNull();
  }
  count.Bind(now).Bind(kFailuresBeforeLock);
  if (!count.Step()) return FAILED(count.result()) ? count.result() : E_UNEXPECTED;
  *attempt = {};
  attempt->failures = count.Int(0);
  const bool lock_running = lock_minutes_ > 0 && !count.IsNull(1) && now < count.Real(1) + period;
  // A lock starts with the attempt that reaches the limit, which is still checked.
  attempt->was_locked = lock_running && attempt->failures - 1 >= kFailuresBeforeLock;
  attempt->locked = lock_running && attempt->failures >= kFailuresBeforeLock;
  return count.Run();
}

HRESULT LoginFailures::Clear(std::string_view name) {
  if (HRESULT hr = database_.Open(); FAILED(hr)) return hr;
  if (database_.read_only()) return STG_E_ACCESSDENIED;
  StoreStatement clear(database_, "DELETE FROM login_failures WHERE name = ?");
  return clear.Bind(FoldStoreName(name)).Run();
}

HRESULT LoginFailures::CountOf(std::string_view name, int64_t* failures) {
  if (HRESULT hr = database_.Open(); FAILED(hr)) return hr;
  StoreStatement query(database_, "SELECT failures FROM login_failures WHERE name = ?");
  query.Bind(FoldStoreName(name));
  *failures = query.Step() ? query.Int(0) : 0;
  return query.result();
}
