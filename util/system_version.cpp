#include "util/system_version.h"

#include <sys/utsname.h>

#include <cstring>
#include <string_view>

OSVERSIONINFOEXA OsVersionInfo() {
  OSVERSIONINFOEXA info;
  std::memset(&info, 0, sizeof info);
  info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
  if (!GetVersionExA(&info)) {
    std::memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    GetVersionExA(&info);
  }
  return info;
}

bool IsWow64Process32() { return sizeof(void*) == 4 && IsNative64Bit(); }

bool IsNative64Bit() {
  // The kernel's machine name, which a 32-bit process on a 64-bit kernel sees unchanged
  // (unless it asked for a 32-bit personality).
  static constexpr std::string_view k64BitMachines[] = {
      "x86_64", "aarch64", "aarch64_be", "arm64", "ia64",  "ppc64",       "ppc64le",
      "s390x",  "riscv64", "mips64",     "sparc64", "alpha", "loongarch64",
  };
  utsname names{};
  if (uname(&names) != 0) return false;
  for (std::string_view machine : k64BitMachines) {
    if (machine == names.machine) return true;
  }
  return false;
}
