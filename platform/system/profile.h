// Reading Windows profile (ini) files with the Win32 profile-string rules, for settings that an
// installation keeps in ini files beside the product. Texts are UTF-8; section and key names
// match ignoring ASCII case. The file is read afresh at every call and never written.
#pragma once

#include "platform/com/types.h"

// The value of `key` in `section` of `file_name`, its surrounding blanks trimmed and one pair of
// enclosing quotes (" or ') removed, copied into `returned` (at most size - 1 characters, always
// terminated); returns the characters copied, without the terminator. A missing file, section
// or key gives `default_value` (null: empty) without its trailing blanks.
// A null `key` lists the keys of the section, a null `section` the sections of the file, each
// name followed by a NUL and the list by one more; when the list does not fit, it is cut to
// size - 2 characters, two NULs follow, and size - 2 is returned.
// A drive-letter `file_name` goes through MapDrivePath; a null or empty `returned`/`size` gives 0.
DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* default_value,
                               char* returned, DWORD size, const char* file_name);
DWORD GetPrivateProfileString(const char* section, const char* key, const char* default_value,
                              char* returned, DWORD size, const char* file_name);

// The decimal number at the start of the value (an optional sign, then digits; 0 when there are
// none), or `default_value` when the key is missing or its value empty.
UINT GetPrivateProfileIntA(const char* section, const char* key, INT default_value,
                           const char* file_name);
