#include "platform/system/clock.h"

#include <ctime>
#include <mutex>
#include <utility>

namespace {

std::mutex& ClockMutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<DATE()>& TestClock() {
  static std::function<DATE()> clock;
  return clock;
}

// Days from 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's days_from_civil).
long long DaysFromCivil(long long year, unsigned month, unsigned day) {
  year -= month <= 2;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const unsigned year_of_era = static_cast<unsigned>(year - era * 400);
  const unsigned day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + static_cast<long long>(day_of_era) - 719468;
}

// 1899-12-30 is day 0 of an automation date; 1970-01-01 is its day 25569. Only dates after
// 1899 occur here, where the fraction simply adds to the day count.
DATE DateFromLocalTime(const std::tm& local) {
  constexpr long long kUnixEpochDay = 25569;
  const long long days = DaysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                                       static_cast<unsigned>(local.tm_mday)) +
                         kUnixEpochDay;
  const int seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return static_cast<DATE>(days) + seconds / 86400.0;
}

DATE SystemLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return 0.0;
  return DateFromLocalTime(local);
}

}  // namespace

DATE CurrentLocalTime() {
  std::function<DATE()> clock;
  {
    std::lock_guard<std::mutex> lock(ClockMutex());
    clock = TestClock();
  }
  // Called outside the lock, so a test clock may itself read or reset the clock.
  return clock ? clock() : SystemLocalTime();
}

void SetClockForTesting(std::function<DATE()> clock) {
  std::lock_guard<std::mutex> lock(ClockMutex());
  TestClock() = std::move(clock);
}

void ResetClockForTesting() { SetClockForTesting(nullptr); }
