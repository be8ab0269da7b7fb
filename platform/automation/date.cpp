#include "platform/automation/date.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int64_t kMsPerDay = 24 * 60 * 60 * 1000;
// Day numbers (days since 1899-12-30) of the first and the last day a DATE may hold.
constexpr int64_t kFirstDay = -657434;  // 0100-01-01
constexpr int64_t kLastDay = 2958465;   // 9999-12-31
// 1899-12-30 lies this many days before 1970-01-01.
constexpr int64_t kUnixEpochDay = 25569;

bool IsLeapYear(int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int64_t year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date. The year is counted from March, so the
// leap day is the last day of its year and each 400-year era has the same shape.
int64_t DaysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t year_of_era = year - era * 400;
  const int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

void CivilFromDays(int64_t days, int64_t* year, int* month, int* day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t day_of_era = days - era * 146097;
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const int64_t month_from_march = (5 * day_of_year + 2) / 153;
  *day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
  *month = static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
  *year = year_of_era + era * 400 + (*month <= 2);
}

INT FieldsToDate(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                 int64_t second, int64_t ms, DATE* date) {
  if (date == nullptr) return FALSE;
  if (year < 100 || year > 9999 || month < 1 || month > 12) return FALSE;
  if (day < 1 || day > DaysInMonth(year, static_cast<int>(month))) return FALSE;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || ms < 0 ||
      ms > 999) {
    return FALSE;
  }
  const int64_t day_number =
      DaysFromCivil(year, static_cast<int>(month), static_cast<int>(day)) + kUnixEpochDay;
  const double time_of_day =
      static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + ms) / kMsPerDay;
  // Before 1899-12-30 the whole part counts days backwards while the time of day still runs
  // forwards, so the fraction moves away from zero: 1899-12-29 06:00 is -1.25.
  *date = day_number >= 0 ? static_cast<double>(day_number) + time_of_day
                          : static_cast<double>(day_number) - time_of_day;
  return TRUE;
}

}  // namespace

INT SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* date) {
  if (time == nullptr) return FALSE;
  return FieldsToDate(time->wYear, time->wMonth, time->wDay, time->wHour, time->wMinute,
                      time->wSecond, time->wMilliseconds, date);
}

INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* time) {
  if (time == nullptr || !std::isfinite(date)) return FALSE;
  // Reject far values before converting them to integers.
  if (date < static_cast<double>(kFirstDay - 1) || date > static_cast<double>(kLastDay + 1)) {
    return FALSE;
  }
  const double whole = std::trunc(date);
  int64_t day_number = static_cast<int64_t>(whole);
  int64_t ms = std::llround(std::fabs(date - whole) * kMsPerDay);
  if (ms >= kMsPerDay) {  // rounded up to the next midnight
    ms -= kMsPerDay;
    ++day_number;
  }
  if (day_number < kFirstDay || day_number > kLastDay) return FALSE;

  int64_t year = 0;
  int month = 0, day = 0;
  CivilFromDays(day_number - kUnixEpochDay, &year, &month, &day);
  time->wYear = static_cast<WORD>(year);
  time->wMonth = static_cast<WORD>(month);
  time->wDay = static_cast<WORD>(day);
  // Day 0 was a Saturday.
  time->wDayOfWeek = static_cast<WORD>(((day_number + 6) % 7 + 7) % 7);
  time->wHour = static_cast<WORD>(ms / 3600000);
  time->wMinute = static_cast<WORD>(ms / 60000 % 60);
  time->wSecond = static_cast<WORD>(ms / 1000 % 60);
  time->wMilliseconds = static_cast<WORD>(ms % 1000);
  return TRUE;
}

INT TmToVariantTime(const std::tm& time, DATE* date) {
  // A leap second has no place in a DATE: it stays on the last second of its minute.
  const int second = time.tm_sec == 60 ? 59 : time.tm_sec;
  return FieldsToDate(static_cast<int64_t>(time.tm_year) + 1900, static_cast<int64_t>(time.tm_mon) + 1,
                      time.tm_mday, time.tm_hour, time.tm_min, second, 0, date);
}

INT LocalTimeToVariantTime(std::time_t moment, DATE* date) {
  std::tm local{};
  if (localtime_r(&moment, &local) == nullptr) return FALSE;
  return TmToVariantTime(local, date);
}
