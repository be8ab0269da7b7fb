/*
 * Checks the conversions between DATE values and SYSTEMTIME, C's struct tm and local time from
 * time_t. A DATE counts days from 1899-12-30, with the time of day as its fraction. For negative
 * values the fraction still counts forward from that day's midnight, so -1.25 is 1899-12-29 06:00.
 * The tests cover known pairs in both directions, rounding to the nearest millisecond, and refusal
 * of values outside the years 100 to 9999 and of impossible fields. They also walk every day of
 * that range against the Gregorian rules and check that local time follows TZ.
 */
#include "platform/automation/date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Takes the day of the week last so callers can leave it at zero, but builds the struct in
// SYSTEMTIME's own field order, where that field comes third, right after the month.
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour = 0, WORD minute = 0, WORD second = 0,
                WORD ms = 0, WORD day_of_week = 0) {
  return {year, month, day_of_week, day, hour, minute, second, ms};
}

// Prints every field, the day of the week included, so a failed comparison shows which field
// differs.
std::string Text(const SYSTEMTIME& t) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u %02u:%02u:%02u.%03u dow %u", t.wYear,
                t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds, t.wDayOfWeek);
  return buffer;
}

// Compares all eight fields, for the loops where ASSERT_TRUE needs a bool and Text supplies the
// message.
bool Same(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDayOfWeek == b.wDayOfWeek &&
         a.wDay == b.wDay && a.wHour == b.wHour && a.wMinute == b.wMinute &&
         a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

TEST(Date, KnownValuesBothWays) {
  struct Case {
    DATE date;
    SYSTEMTIME time;
  } cases[] = {
      {0.0, Time(1899, 12, 30, 0, 0, 0, 0, 6)},
      {2.5, Time(1900, 1, 1, 12, 0, 0, 0, 1)},
      {-1.25, Time(1899, 12, 29, 6, 0, 0, 0, 5)},
      {-1.75, Time(1899, 12, 29, 18, 0, 0, 0, 5)},
      {-2.0 - 1.0 / 86400000.0, Time(1899, 12, 28, 0, 0, 0, 1, 4)},
      {86399.999 / 86400.0, Time(1899, 12, 30, 23, 59, 59, 999, 6)},
      {45000.0, Time(2023, 3, 15, 0, 0, 0, 0, 3)},
      {45658.0, Time(2025, 1, 1, 0, 0, 0, 0, 3)},
      {60.0, Time(1900, 2, 28, 0, 0, 0, 0, 3)},  // 1900 was no leap year
      {61.0, Time(1900, 3, 1, 0, 0, 0, 0, 4)},
      {36526.0 + 45296.789 / 86400.0, Time(2000, 1, 1, 12, 34, 56, 789, 6)},
      {36585.0, Time(2000, 2, 29, 0, 0, 0, 0, 2)},
      {-657434.0, Time(100, 1, 1, 0, 0, 0, 0, 5)},
      {-657434.5, Time(100, 1, 1, 12, 0, 0, 0, 5)},
      {2958465.0 + 86399.0 / 86400.0, Time(9999, 12, 31, 23, 59, 59, 0, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.time));
    SYSTEMTIME time{};
    ASSERT_EQ(VariantTimeToSystemTime(c.date, &time), TRUE);
    EXPECT_EQ(Text(time), Text(c.time));
    // Starts from a value that no case expects, so a call that returns TRUE without writing its
    // output is caught.
    DATE date = 12345.0;
    SYSTEMTIME without_day_of_week = c.time;
    without_day_of_week.wDayOfWeek = 0;  // not read
    ASSERT_EQ(SystemTimeToVariantTime(&without_day_of_week, &date), TRUE);
    EXPECT_DOUBLE_EQ(date, c.date);
  }
}

// 0.9999999999 of a day is 86399999.99 ms, which rounds to the next midnight, so the date moves on
// to Sunday 1899-12-31. -1.9999999999 likewise lands on 1899-12-30 00:00. In 2958465.99999998 the
// fraction is 86399998.27 ms, which rounds down to .998.
TEST(Date, RoundingToTheMillisecond) {
  struct Case {
    DATE date;
    SYSTEMTIME time;
  } cases[] = {
      {0.9999999999, Time(1899, 12, 31, 0, 0, 0, 0, 0)},  // a few nanoseconds before midnight
      {-1.9999999999, Time(1899, 12, 30, 0, 0, 0, 0, 6)},
      {-0.25, Time(1899, 12, 30, 6, 0, 0, 0, 6)},  // no whole day: the sign means nothing
      {2958465.99999998, Time(9999, 12, 31, 23, 59, 59, 998, 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.time));
    SYSTEMTIME time{};
    ASSERT_EQ(VariantTimeToSystemTime(c.date, &time), TRUE);
    EXPECT_EQ(Text(time), Text(c.time));
  }
}

// -657435.0 is the day before 100-01-01 and 2958466.0 the day after 9999-12-31; NaN and both
// infinities are refused as well.
TEST(Date, OutOfRangeDatesAreRefused) {
  const DATE refused[] = {-657435.0,
                          -657434.0 - 1.0,
                          2958466.0,
                          2958465.999999995,  // rounds up into the year 10000
                          1e300,
                          -1e300,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (DATE date : refused) {
    SYSTEMTIME time = Time(2000, 1, 1);
    EXPECT_EQ(VariantTimeToSystemTime(date, &time), FALSE) << date;
  }
  // A null output pointer is refused even for a valid date.
  EXPECT_EQ(VariantTimeToSystemTime(0.0, nullptr), FALSE);
}

TEST(Date, OutOfRangeFieldsAreRefused) {
  // Each entry breaks one field: a year outside 100..9999, month 0 or 13, day 0 or 32, a 29th of
  // February in the non-leap years 1900 and 2023, the 31st of each 30-day month, or an hour,
  // minute, second or millisecond one past its largest value.
  const SYSTEMTIME refused[] = {
      Time(99, 12, 31),   Time(10000, 1, 1), Time(2000, 0, 1),   Time(2000, 13, 1),
      Time(2000, 1, 0),   Time(2000, 1, 32), Time(1900, 2, 29),  Time(2000, 2, 30),
      Time(2023, 2, 29),  Time(2023, 4, 31), Time(2023, 6, 31),  Time(2023, 9, 31),
      Time(2023, 11, 31), Time(2000, 1, 1, 24), Time(2000, 1, 1, 0, 60),
      Time(2000, 1, 1, 0, 0, 60), Time(2000, 1, 1, 0, 0, 0, 1000),
  };
  for (const SYSTEMTIME& time : refused) {
    DATE date = 1.0;
    EXPECT_EQ(SystemTimeToVariantTime(&time, &date), FALSE) << Text(time);
  }
  const SYSTEMTIME valid = Time(2000, 1, 1);
  DATE date = 0.0;
  // A null input and a null output are each refused.
  EXPECT_EQ(SystemTimeToVariantTime(nullptr, &date), FALSE);
  EXPECT_EQ(SystemTimeToVariantTime(&valid, nullptr), FALSE);
}

// Walks every day a DATE may hold: each is the day after the one before (with month lengths and
// leap years by their definition), the week day turns over by one, and each converts back.
TEST(Date, EveryDayFollowsTheCalendar) {
  // Index 0 is unused so that wMonth indexes the table directly; February's leap day is added
  // below.
  static constexpr int kMonthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  SYSTEMTIME previous{};
  // Starts from the first valid day, 100-01-01, so that each later day is checked against the one
  // before it.
  ASSERT_EQ(VariantTimeToSystemTime(-657434.0, &previous), TRUE);
  int leap_days = 0;
  for (int day = -657433; day <= 2958465; ++day) {
    SYSTEMTIME time{};
    ASSERT_EQ(VariantTimeToSystemTime(day, &time), TRUE) << day;
    const int y = previous.wYear;
    const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
    // The bool adds 1 only for a leap February: February 2000 gets 29 days, February 1900 gets 28.
    const int month_length = kMonthDays[previous.wMonth] + (previous.wMonth == 2 && leap);
    SYSTEMTIME expected = Time(y, previous.wMonth, previous.wDay + 1, 0, 0, 0, 0,
                               (previous.wDayOfWeek + 1) % 7);
    // After the last day of a month comes day 1 of the next month; month 12 wraps to 1 and the
    // year goes up.
    if (previous.wDay == month_length) {
      expected.wDay = 1;
      expected.wMonth = previous.wMonth % 12 + 1;
      expected.wYear = static_cast<WORD>(previous.wMonth == 12 ? y + 1 : y);
    }
    ASSERT_TRUE(Same(time, expected)) << Text(time) << " after " << Text(previous);
    leap_days += time.wMonth == 2 && time.wDay == 29;
    // 0.5 is never a whole day, so a call that leaves it unwritten fails the exact comparison.
    DATE back = 0.5;
    ASSERT_EQ(SystemTimeToVariantTime(&time, &back), TRUE);
    // Whole days must convert back exactly, not merely within rounding.
    ASSERT_EQ(back, day);
    previous = time;
  }
  EXPECT_EQ(leap_days, 2400);  // 2475 years divisible by 4, less 99 centuries, plus 24
}

TEST(Date, TimesOfDayRoundTrip) {
  // Includes the first and last valid days, day zero, and negative days, whose fraction counts
  // forward from midnight.
  for (int day : {-657434, -36522, -1, 0, 1, 45000, 2958465}) {
    SYSTEMTIME midnight{};
    ASSERT_EQ(VariantTimeToSystemTime(day, &midnight), TRUE);
    for (int ms = 0; ms < 86400000; ms += 59999) {  // walks through every millisecond digit
      SYSTEMTIME time = midnight;
      // 59999 ms is a minute less one, so each step lowers the millisecond field by one (0, 999,
      // 998, ...) while the hour, minute and second move as well.
      time.wHour = static_cast<WORD>(ms / 3600000);
      time.wMinute = static_cast<WORD>(ms / 60000 % 60);
      time.wSecond = static_cast<WORD>(ms / 1000 % 60);
      time.wMilliseconds = static_cast<WORD>(ms % 1000);
      DATE date = 0.0;
      ASSERT_EQ(SystemTimeToVariantTime(&time, &date), TRUE);
      // trunc also holds for negative days, because their fraction lies on the side away from
      // zero: -1 at 06:00 is -1.25, which truncates to -1.
      EXPECT_EQ(std::trunc(date), day);
      SYSTEMTIME back{};
      ASSERT_EQ(VariantTimeToSystemTime(date, &back), TRUE);
      ASSERT_TRUE(Same(back, time)) << Text(back) << " from " << Text(time);
    }
  }
}

TEST(Date, CalendarTimeOfTheC_Library) {
  std::tm time{};
  // tm counts years from 1900 and months from 0, so this is 2023-03-15 12:34:56: the 45000 of the
  // known-value table plus 45296 seconds.
  time.tm_year = 123;
  time.tm_mon = 2;
  time.tm_mday = 15;
  time.tm_hour = 12;
  time.tm_min = 34;
  time.tm_sec = 56;
  time.tm_wday = 0;  // wrong on purpose: not read
  DATE date = 0.0;
  ASSERT_EQ(TmToVariantTime(time, &date), TRUE);
  EXPECT_DOUBLE_EQ(date, 45000.0 + 45296.0 / 86400.0);
  time.tm_sec = 60;  // a leap second stays in its minute
  ASSERT_EQ(TmToVariantTime(time, &date), TRUE);
  // A second of 60 is taken as 59, so the result is 45296 + 3 = 45299 seconds, not 45300.
  EXPECT_DOUBLE_EQ(date, 45000.0 + 45299.0 / 86400.0);

  std::tm bad = time;
  // Months run from 0 to 11, so 12 is out of range.
  bad.tm_mon = 12;
  EXPECT_EQ(TmToVariantTime(bad, &date), FALSE);
  bad = time;
  bad.tm_year = -1801;  // the year 99
  EXPECT_EQ(TmToVariantTime(bad, &date), FALSE);
  bad = time;
  bad.tm_mday = 0;
  EXPECT_EQ(TmToVariantTime(bad, &date), FALSE);
}

TEST(Date, LocalTimeFollowsTheTimeZone) {
  // The value is copied at once, because setenv may overwrite the storage that getenv returned.
  const char* saved = std::getenv("TZ");
  const std::string old = saved ? saved : "";
  // 1678838400 is 2023-03-15 00:00 UTC. EST5 lies five hours west, so that moment is 19:00 on the
  // day before. In POSIX TZ a negative offset lies east, so XYZ-14 reads 14:00 on the same day.
  struct Case {
    const char* zone;
    std::time_t moment;
    DATE expected;
  } cases[] = {
      {"UTC0", 1678838400 + 45296, 45000.0 + 45296.0 / 86400.0},  // 2023-03-15 12:34:56 UTC
      {"EST5", 1678838400, 44999.0 + 19.0 / 24.0},
      {"XYZ-14", 1678838400, 45000.0 + 14.0 / 24.0},
  };
  for (const Case& c : cases) {
    setenv("TZ", c.zone, 1);
    // tzset makes the C library read TZ again before the conversion.
    tzset();
    DATE date = 0.0;
    ASSERT_EQ(LocalTimeToVariantTime(c.moment, &date), TRUE) << c.zone;
    EXPECT_DOUBLE_EQ(date, c.expected) << c.zone;
  }
  // Restores TZ as it was, unset if it had been unset, so that later tests see the same zone.
  if (saved) {
    setenv("TZ", old.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
