/*
 * Answers GetVersionEx from the running kernel's release numbers, reporting the NT platform, build
 * 0 and an empty service-pack text. Both overloads check the size field and then share
 * FillBasicVersion; the extended one also reports a workstation without service packs or suites. A
 * test override, held in function-local static atomics, can change the platform or make either
 * call refuse.
 */
#include "platform/system/os_version.h"

#include <sys/utsname.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// Fields other than active count only while active is true.
struct Override {
  std::atomic<bool> active{false};
  std::atomic<bool> available{true};
  std::atomic<DWORD> platform_id{VER_PLATFORM_WIN32_NT};
  std::atomic<bool> extended_available{true};
};

Override& TestOverride() {
  static Override value;
  return value;
}

// The kernel release's major and minor numbers ("6.1.0-13-amd64" is 6.1), read once: the
// running kernel does not change, and every user record asks at its creation.
struct KernelRelease {
  DWORD major = 0;
  DWORD minor = 0;
};

const KernelRelease& RunningKernel() {
  static const KernelRelease release = [] {
    KernelRelease read;
    utsname names{};
    unsigned major = 0, minor = 0;
    // A failing uname or a release without two leading numbers leaves the version at 0.0.
    if (uname(&names) == 0 && std::sscanf(names.release, "%u.%u", &major, &minor) == 2) {
      read.major = major;
      read.minor = minor;
    }
    return read;
  }();
  return release;
}

BOOL FillBasicVersion(OSVERSIONINFOA* info) {
  Override& o = TestOverride();
  DWORD platform_id = VER_PLATFORM_WIN32_NT;
  // Without an active override the platform is always NT and this never fails.
  if (o.active.load()) {
    if (!o.available.load()) return FALSE;
    platform_id = o.platform_id.load();
  }
  info->dwMajorVersion = RunningKernel().major;
  info->dwMinorVersion = RunningKernel().minor;
  info->dwBuildNumber = 0;
  info->dwPlatformId = platform_id;
  // Clears all 128 bytes, so the service-pack text reads as empty.
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  return TRUE;
}

}  // namespace

BOOL GetVersionExA(OSVERSIONINFOA* info) {
  if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) return FALSE;
  return FillBasicVersion(info);
}

BOOL GetVersionExA(OSVERSIONINFOEXA* info) {
  if (info == nullptr) return FALSE;
  // A caller may ask for the basic part only, as with the basic structure.
  if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOA)) return FillBasicVersion(info);
  if (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXA)) return FALSE;
  const Override& o = TestOverride();
  // Refused before anything is filled, so a refused extended call leaves info untouched.
  if (o.active.load() && !o.extended_available.load()) return FALSE;
  if (!FillBasicVersion(info)) return FALSE;
  info->wServicePackMajor = 0;
  info->wServicePackMinor = 0;
  info->wSuiteMask = 0;
  info->wProductType = VER_NT_WORKSTATION;
  info->wReserved = 0;
  return TRUE;
}

void SetOsVersionForTesting(bool available, DWORD platform_id, bool extended_available) {
  Override& o = TestOverride();
  o.available = available;
  o.extended_available = extended_available;
  o.platform_id = platform_id;
  // Stored last, so a reader that sees the override active also sees the values above.
  o.active = true;
}

// The stored values stay; the next SetOsVersionForTesting overwrites them all.
void ResetOsVersionForTesting() { TestOverride().active = false; }
