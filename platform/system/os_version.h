// Operating-system version facts in the Win32 form (GetVersionEx). This platform answers as a
// system of the NT family, the one that offers the account service; tests can make it answer
// another platform or refuse to answer.
#pragma once

#include <cstddef>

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

inline constexpr BYTE VER_NT_WORKSTATION = 1;

// The extended structure (156 bytes): the basic one, then service pack, suite and product type.
struct OSVERSIONINFOEXA : OSVERSIONINFOA {
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};
static_assert(sizeof(OSVERSIONINFOEXA) == 156);

// FALSE (ERROR_INSUFFICIENT_BUFFER style refusal) when the size field is not the structure's
// size or the facts are made unavailable for a test.
BOOL GetVersionExA(OSVERSIONINFOA* info);
// The extended structure takes either size: 156 fills all of it (a workstation without service
// pack or suites), 148 only the basic part.
BOOL GetVersionExA(OSVERSIONINFOEXA* info);
inline BOOL GetVersionExA(std::nullptr_t) { return FALSE; }

// Makes GetVersionEx answer `platform_id`, or fail when `available` is false, until reset.
// Without `extended_available` only the extended size is refused.
void SetOsVersionForTesting(bool available, DWORD platform_id, bool extended_available = true);
void ResetOsVersionForTesting();
