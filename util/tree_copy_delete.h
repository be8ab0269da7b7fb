// Deleting and copying folder trees for interactive callers: a file that cannot be deleted or
// copied is reported to the user in a message box on the owner window. Symbolic links are
// deleted or copied as links, never entered; the current directory is never changed.
#pragma once

#include <string_view>

#include "platform/ui/ui_types.h"

// Empties the folder and, with `remove_folder`, removes it. 1 when done or when the path does
// not exist; 0 when an existing path cannot be entered (a file or a link included) or a file
// cannot be deleted (after the box "Could not delete <path>").
int DeleteTree(std::string_view path, bool remove_folder, HWND owner);
// Copies the source folder's tree into the target folder, which is created as needed (throws
// FileException as CreateDirectoryPath does). Existing files are overwritten. The source is left
// as it is; copies get the source's mode made writable for their owner and its modification
// time. 0 when the source cannot be entered or a file cannot be copied (after the box "Could
// not copy '<source>' to '<target>'").
int CopyTree(std::string_view source, std::string_view target, HWND owner);
