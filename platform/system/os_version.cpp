#include "platform/system/os_version.h"

#include <sys/utsname.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

struct Override {
  std::atomic<bool> active{false};
  std::atomic<bool> available{true};
  std::atomic<DWORD> platform_id{VER_PLATFORM_WIN32_NT};
};

Override& TestOverride() {
  static Override value;
  return value;
}

}  // namespace

BOOL GetVersionExA(OSVERSIONINFOA* info) {
  if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) return FALSE;
  Override& o = TestOverride();
  DWORD platform_id = VER_PLATFORM_WIN32_NT;
  if (o.active.load()) {
    if (!o.available.load()) return FALSE;
    platform_id = o.platform_id.load();
  }
  info->dwMajorVersion = 0;
  info->dwMinorVersion = 0;
  info->dwBuildNumber = 0;
  info->dwPlatformId = platform_id;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  // The kernel release gives the numbers ("6.1.0-13-amd64" is 6.1, build 0).
  utsname names{};
  if (uname(&names) == 0) {
    unsigned major = 0, minor = 0;
    if (std::sscanf(names.release, "%u.%u", &major, &minor) == 2) {
      info->dwMajorVersion = major;
      info->dwMinorVersion = minor;
    }
  }
  return TRUE;
}

void SetOsVersionForTesting(bool available, DWORD platform_id) {
  Override& o = TestOverride();
  o.available = available;
  o.platform_id = platform_id;
  o.active = true;
}

void ResetOsVersionForTesting() { TestOverride().active = false; }
