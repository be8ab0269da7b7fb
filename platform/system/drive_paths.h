// Windows drive paths ("c:\TQERROR\REGERROR.TXT") mapped onto one directory that stands for the
// drive letters: `<root>/c/TQERROR/REGERROR.TXT`. The host sets the root before it loads any
// module; every file the extension names with a drive letter goes through MapDrivePath.
#pragma once

#include <string>
#include <string_view>

// Sets the directory that holds one folder per drive letter. An empty root (the start state)
// refuses every drive path, so nothing is read or written outside a root that the host chose.
void SetDriveRoot(std::string_view root);
std::string GetDriveRoot();

// The local path for `windows_path`, with "\" turned into "/". With a drive letter ("c:\x",
// "C:/x", "c:x", "c:") the path lands below `<root>/<lower-case letter>`, its "." and empty
// components dropped and its ".." resolved; other paths come back otherwise unchanged. The
// result is empty when the path is refused: no root set, a ".." that climbs above the drive,
// or a NUL inside the text.
std::string MapDrivePath(std::string_view windows_path);
