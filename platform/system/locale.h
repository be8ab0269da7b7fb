// The user's locale as Win32 names it: a locale identifier (LCID) and its three-letter language
// abbreviation, taken from LC_ALL, LC_MESSAGES or LANG through a table of common locales. Used
// to pick the language resource library. Nothing here touches the process's C locale.
#pragma once

#include <span>
#include <string_view>

#include "platform/com/types.h"

using LANGID = WORD;
using LCTYPE = DWORD;

inline constexpr LCID LOCALE_NEUTRAL = 0x0000;
inline constexpr LCID LOCALE_INVARIANT = 0x007F;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

inline constexpr LCTYPE LOCALE_SABBREVLANGNAME = 0x00000003;
inline constexpr LCTYPE LOCALE_NOUSEROVERRIDE = 0x80000000;

inline constexpr WORD LANG_NEUTRAL = 0x00;
inline constexpr WORD SUBLANG_NEUTRAL = 0x00;
inline constexpr WORD SUBLANG_DEFAULT = 0x01;
inline constexpr WORD SORT_DEFAULT = 0x0;

constexpr LANGID MAKELANGID(WORD primary, WORD sub) {
  return static_cast<LANGID>((sub << 10) | primary);
}
constexpr WORD PRIMARYLANGID(LANGID language) { return static_cast<WORD>(language & 0x3FF); }
constexpr WORD SUBLANGID(LANGID language) { return static_cast<WORD>(language >> 10); }
constexpr LCID MAKELCID(LANGID language, WORD sort) {
  return (static_cast<LCID>(sort) << 16) | language;
}
constexpr LANGID LANGIDFROMLCID(LCID lcid) { return static_cast<LANGID>(lcid & 0xFFFF); }

// The locale of the same language with the default sub-language, sort order dropped:
// en_GB (0x0809) gives en_US (0x0409).
constexpr LCID PrimaryLanguageLcid(LCID lcid) { return (lcid & 0x3FF) | 0x400; }

// The user's locale: the test override when one is set, else the first non-empty of LC_ALL,
// LC_MESSAGES and LANG. "C", "POSIX" and unknown locales give en_US (0x0409). The environment is
// read at every call. The system's locale comes from the same source.
LCID GetUserDefaultLCID();
LCID GetSystemDefaultLCID();

// Copies the requested fact of `lcid` into `data` with its terminator and returns the characters
// written, terminator included. With `size` 0 nothing is written and the size needed is
// returned. An unknown locale or type, or a buffer too small, gives 0. LOCALE_USER_DEFAULT,
// LOCALE_SYSTEM_DEFAULT and LOCALE_NEUTRAL stand for the user's locale.
// Types: LOCALE_SABBREVLANGNAME ("ENU", "DEU", ...).
int GetLocaleInfoA(LCID lcid, LCTYPE type, char* data, int size);

// One row of the locale table.
struct KnownLocale {
  LCID lcid;
  const char* posix_name;    // "de_DE"
  const char* abbreviation;  // "DEU"
};
std::span<const KnownLocale> KnownLocales();

// The LCID of a POSIX locale name such as "de_DE.UTF-8@euro" or "de-DE". A known language with
// an unknown country gives the language's main locale ("de_LU" gives de_DE); "C", "POSIX" and
// anything else unknown give en_US.
LCID LcidFromPosixLocale(std::string_view name);

// Makes GetUserDefaultLCID answer `lcid` whatever the environment says, until reset.
void SetUserLocaleForTesting(LCID lcid);
void ResetUserLocaleForTesting();
