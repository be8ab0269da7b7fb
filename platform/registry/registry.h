// The process's registry: the Win32 registry functions over one in-memory tree with the roots
// HKEY_CLASSES_ROOT, HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE. Names and strings are UTF-8;
// key and value names compare ignoring ASCII case. Everything that reads or writes machine or
// user settings, and the COM runtime's class look-up, goes through these functions.
//
// Enumeration (RegEnumKeyEx, RegEnumValue) is in sorted order of the names with ASCII letters
// folded to lower case, so it does not depend on the order in which keys were written.
#pragma once

#include <cstdint>

#include "platform/com/hresult.h"
#include "platform/com/types.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LPCSTR = const char*;
using LPSTR = char*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using PFILETIME = FILETIME*;
struct SECURITY_ATTRIBUTES;  // never used: the registry has no security descriptors
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// The predefined root handles; they are always open and cannot be closed or deleted.
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))

// Access rights of a key handle.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
inline constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
inline constexpr REGSAM DELETE = 0x00010000;
inline constexpr REGSAM READ_CONTROL = 0x00020000;
inline constexpr REGSAM KEY_READ =
    READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY;
inline constexpr REGSAM KEY_WRITE = READ_CONTROL | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
inline constexpr REGSAM KEY_EXECUTE = KEY_READ;
inline constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

// RegCreateKeyEx options and dispositions. A volatile key lives only in this process's memory:
// it and everything below it are never saved to the registry file.
inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0x0;
inline constexpr DWORD REG_OPTION_VOLATILE = 0x1;
inline constexpr DWORD REG_CREATED_NEW_KEY = 0x1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 0x2;

// Value types. Strings (REG_SZ, REG_EXPAND_SZ) are UTF-8 and always stored with one
// terminating NUL, which counts in their size; REG_DWORD is exactly 4 bytes, REG_QWORD 8.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_DWORD_LITTLE_ENDIAN = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

// A subkey path is a sequence of names separated by "\"; no name may be empty, longer than 255
// bytes, hold a line break, or be ill-formed UTF-8. A null or empty subkey means the key itself.
LONG RegOpenKeyEx(HKEY key, LPCSTR sub_key, DWORD options, REGSAM desired, PHKEY result);
LONG RegCreateKeyEx(HKEY key, LPCSTR sub_key, DWORD reserved, LPSTR key_class, DWORD options,
                    REGSAM desired, const SECURITY_ATTRIBUTES* security, PHKEY result,
                    LPDWORD disposition);
LONG RegCloseKey(HKEY key);

// `size` is the caller's buffer size in bytes on entry and the value's size on return. Null
// `data` asks only for type and size; a buffer that is too small answers ERROR_MORE_DATA and
// the size needed, and receives nothing.
LONG RegQueryValueEx(HKEY key, LPCSTR value_name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                     LPDWORD size);
LONG RegSetValueEx(HKEY key, LPCSTR value_name, DWORD reserved, DWORD type, const BYTE* data,
                   DWORD size);
LONG RegDeleteValue(HKEY key, LPCSTR value_name);

// Deletes a key that has no subkeys (ERROR_ACCESS_DENIED when it has some, or is a root).
LONG RegDeleteKey(HKEY key, LPCSTR sub_key);
// Deletes the subkey with everything below it; with a null subkey, deletes every subkey and
// value of `key` but keeps the key.
LONG RegDeleteTree(HKEY key, LPCSTR sub_key);

// `name_size` is the buffer size in characters (terminator included) on entry and the length
// of the name (terminator excluded) on return; a name that does not fit answers ERROR_MORE_DATA.
// Keys carry no class and no write time: the class comes back empty, the time zero.
LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD name_size, LPDWORD reserved,
                  LPSTR key_class, LPDWORD class_size, PFILETIME last_write_time);
LONG RegEnumValue(HKEY key, DWORD index, LPSTR value_name, LPDWORD value_name_size,
                  LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD data_size);

// A number that changes with every change of the registry's content (loads and clears too), so
// that a reader may keep what it looked up until the number moves.
uint64_t RegistryContentVersion();

// The multibyte names under which Win32 code calls the same functions.
inline LONG RegOpenKeyExA(HKEY k, LPCSTR s, DWORD o, REGSAM d, PHKEY r) {
  return RegOpenKeyEx(k, s, o, d, r);
}
inline LONG RegCreateKeyExA(HKEY k, LPCSTR s, DWORD z, LPSTR c, DWORD o, REGSAM d,
                            const SECURITY_ATTRIBUTES* a, PHKEY r, LPDWORD p) {
  return RegCreateKeyEx(k, s, z, c, o, d, a, r, p);
}
inline LONG RegQueryValueExA(HKEY k, LPCSTR n, LPDWORD z, LPDWORD t, LPBYTE d, LPDWORD s) {
  return RegQueryValueEx(k, n, z, t, d, s);
}
inline LONG RegSetValueExA(HKEY k, LPCSTR n, DWORD z, DWORD t, const BYTE* d, DWORD s) {
  return RegSetValueEx(k, n, z, t, d, s);
}
inline LONG RegDeleteValueA(HKEY k, LPCSTR n) { return RegDeleteValue(k, n); }
inline LONG RegDeleteKeyA(HKEY k, LPCSTR s) { return RegDeleteKey(k, s); }
inline LONG RegDeleteTreeA(HKEY k, LPCSTR s) { return RegDeleteTree(k, s); }
inline LONG RegEnumKeyExA(HKEY k, DWORD i, LPSTR n, LPDWORD ns, LPDWORD z, LPSTR c, LPDWORD cs,
                          PFILETIME t) {
  return RegEnumKeyEx(k, i, n, ns, z, c, cs, t);
}
inline LONG RegEnumValueA(HKEY k, DWORD i, LPSTR n, LPDWORD ns, LPDWORD z, LPDWORD t, LPBYTE d,
                          LPDWORD ds) {
  return RegEnumValue(k, i, n, ns, z, t, d, ds);
}
