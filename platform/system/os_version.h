// Operating-system version facts in the Win32 form (GetVersionEx). This platform answers as a
// system of the NT family, the one that offers the account service; tests can make it answer
// another platform or refuse to answer.
#pragma once

#include "platform/com/types.h"

inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

// The basic version structure: callers set dwOSVersionInfoSize to its size (148 bytes).
struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  char szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOA) == 148);

// FALSE (ERROR_INSUFFICIENT_BUFFER style refusal) when the size field is not the structure's
// size or the facts are made unavailable for a test.
BOOL GetVersionExA(OSVERSIONINFOA* info);
inline BOOL GetVersionEx(OSVERSIONINFOA* info) { return GetVersionExA(info); }

// Makes GetVersionEx answer `platform_id`, or fail when `available` is false, until reset.
void SetOsVersionForTesting(bool available, DWORD platform_id);
void ResetOsVersionForTesting();
