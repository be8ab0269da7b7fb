/*
 * Reads the process clock: the test clock, when one is set, replaces the system's local time. It
 * is copied out under a mutex and called after the lock is released. When the system time cannot
 * be converted, the answer is 0.0.
 */
#include "platform/system/clock.h"

#include <ctime>
#include <mutex>
#include <utility>

#include "platform/automation/date.h"

namespace {

std::mutex& ClockMutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<DATE()>& TestClock() {
  static std::function<DATE()> clock;
  return clock;
}

DATE SystemLocalTime() {
  DATE now = 0.0;
  return LocalTimeToVariantTime(std::time(nullptr), &now) ? now : 0.0;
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
