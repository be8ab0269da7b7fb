// DATE, the automation date (days since 1899-12-30 00:00, the fraction being the time of day),
// and its calendar form SYSTEMTIME. Code that stores, shows or compares dates converts here; the
// clock turns the system's local time into a DATE with the `struct tm` forms.
#pragma once

#include <ctime>

#include "platform/com/types.h"

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;      // 1..12
  WORD wDayOfWeek;  // 0 = Sunday
  WORD wDay;        // 1..31
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// Both answer TRUE, or FALSE for a time outside 0100-01-01 .. 9999-12-31 or a field out of its
// range (the day of the week is not read). Milliseconds are kept; a DATE is rounded to the
// nearest millisecond.
INT SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* date);
INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* time);

// The calendar fields of a `struct tm` (tm_wday, tm_yday and tm_isdst are not read).
INT TmToVariantTime(const std::tm& time, DATE* date);
// A moment as the local time of this process's time zone.
INT LocalTimeToVariantTime(std::time_t moment, DATE* date);
