// Removing a tree and setting its files read-only, answering Win32 error codes. Symbolic links
// are removed as links and never entered or changed. A failure names the entry it happened at.
#pragma once

#include <string>
#include <string_view>

#include "platform/com/types.h"

// Removes a file, a link, or a folder with everything in it (read-only entries are made
// writable first). 0 when done or when nothing is there; else the first failure's code, with
// its path in `failing_path` when given.
DWORD RemoveTree(std::string_view path, std::string* failing_path);
// Sets (or clears) read-only on every file of the tree; clearing also clears hidden where it
// can (a name starting with "." stays hidden). Folders themselves keep their modes. Codes as
// RemoveTree.
DWORD SetTreeReadOnly(std::string_view path, bool set, std::string* failing_path);
