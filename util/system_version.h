// The operating system's version record and whether it and this process are 64-bit.
#pragma once

#include "platform/system/os_version.h"

// The extended record, zeroed and asked for with its own size first and, when that is refused,
// with the size of the basic record (whose size field it then keeps).
OSVERSIONINFOEXA OsVersionInfo();
// True for a 32-bit build running on a 64-bit kernel.
bool IsWow64Process32();
// True when the kernel is a 64-bit one (x86-64, ARM64, and the other 64-bit architectures).
bool IsNative64Bit();
