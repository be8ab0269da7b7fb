// Listing the entries of a folder (and of its sub-folders) whose names match a mask, as Win32
// code answers. Symbolic links are listed as entries of their own and never entered.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/com/types.h"

// Flags of FindFiles.
inline constexpr DWORD kFindInFolder = 0x01;     // search the folder's entries matching the mask
inline constexpr DWORD kFindRecursive = 0x02;    // search every entry and descend into folders
inline constexpr DWORD kFindAllFolders = 0x04;   // list every folder whatever its name
inline constexpr DWORD kFindNoFolders = 0x08;    // list no folder (unless kFindAllFolders)

// Appends the paths of matching entries to `list`. Without kFindInFolder or kFindRecursive the
// folder text is itself the search (its last component may hold "*" and "?"). A folder is
// listed by kFindAllFolders, or when not kFindNoFolders and it matches like a file: its name
// matches `mask` (ASCII case ignored) and `attribute_mask` is 0 or shares a bit with its
// attributes. Paths are the caller's folder text, the separator before the searched name, and
// the name. 0 at the end of the entries or when the search finds nothing at its start; else
// the first failure's Win32 code.
DWORD FindFiles(std::vector<std::string>* list, std::string_view folder, std::string_view mask,
                DWORD flags, DWORD attribute_mask);
