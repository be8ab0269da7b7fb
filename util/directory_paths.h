// Tests whether paths exist and creation of folder chains, on paths a caller gives in either
// separator (drive paths through the drive mapping). The process's current directory is never
// changed.
#pragma once

#include <string>
#include <string_view>

#include "platform/com/types.h"

// True for an existing folder, a link to one included.
bool IsDirectory(std::string_view path);
// True when the path (its trailing "\" cut) names an entry, a link counting as itself. The
// entry's attributes go to `attributes` when given; when the look-up fails for another reason
// than a missing file or folder they are INVALID_FILE_ATTRIBUTES and the answer is false.
bool PathExists(std::string_view path, DWORD* attributes);
// Creates the missing folders of the path from the top down. TRUE when each one needed was made
// (or the path already existed, whatever it is).
BOOL CreateDirectoryTree(std::string_view path);
// Creates the folder and its missing parents, each tried twice. A path of two characters or
// fewer (quotes and blanks around it not counted) is left alone. Throws FileException (bad path,
// no system code, the path as file name) when a folder cannot be made or the path is longer than
// PATH_MAX.
void CreateDirectoryPath(std::string_view path);
// There are no short names here: 0 with the text as given when the path exists, else the Win32
// code, after a trace line that names the path.
DWORD GetShortPath(std::string* path);
