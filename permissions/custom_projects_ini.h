// The custom-project ini file, which an installation keeps below its root folder to name the
// fifty custom-project levels and their help pages. It is read afresh at every request, so an
// edit shows at once.
#pragma once

#include <string>

// The installation's root folder: the "RootDir" value of the host's machine key, with a
// backslash appended when it does not end in one. A missing, unreadable or empty value gives
// the default folder on drive C, which the drive-root mapping places below the host's drives.
std::string GetRootDir();

// The ini file's path: the root folder, the ini folder and the file name. Empty when the path
// is longer than a Windows path may be, which counts as no ini file.
std::string CustomProjectsIniPath();

// The value of `key` in `section` of the ini file at `path` (at most 259 characters); empty
// when the path is empty or the file, section or key is missing.
std::string ReadCustomProjectsIni(const std::string& path, const std::string& section,
                                  const std::string& key);
