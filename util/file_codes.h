// How the file helpers of the utility library speak Win32 on this system: the attribute bits
// they derive from a file's mode and name, the error codes they derive from errno, and the
// local path (through the drive mapping) of a path a caller gives.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/com/types.h"

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

inline constexpr DWORD ERROR_GEN_FAILURE = 31;
inline constexpr DWORD ERROR_NO_MORE_FILES = 18;
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;

// Folder 0x10; read-only 0x01 when the owner may not write; hidden 0x02 for a name that starts
// with "."; 0x80 when none of them applies. A symbolic link answers for itself, never its target.
DWORD FileAttributesOf(const struct stat& status, std::string_view name);

// The Win32 code for an errno value. ENOENT is ERROR_FILE_NOT_FOUND, or ERROR_PATH_NOT_FOUND when
// `local_path` is given and its folder is missing too.
DWORD Win32ErrorFromErrno(int error, const std::string* local_path = nullptr);

// The local path for a caller's path through the drive mapping, without trailing slashes (a
// link in its last component then stays a link). Answers 0, or
// ERROR_PATH_NOT_FOUND when the mapping refuses the path and ERROR_FILENAME_EXCED_RANGE when the
// local path does not fit PATH_MAX.
DWORD ToLocalPath(std::string_view path, std::string* local);
// Whether a local path (a folder joined with a name) still fits PATH_MAX.
bool FitsPathMax(size_t length);
