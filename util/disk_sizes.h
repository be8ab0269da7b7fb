// Sizes in gigabytes (2^30 bytes): of the files in a folder tree, and of the free space of the
// file system that holds a path.
#pragma once

#include <string_view>

// The regular files of the folder, and of its sub-folders when asked; symbolic links are neither
// sized nor entered. 0 when the folder cannot be read.
double FolderSizeGB(std::string_view folder, bool with_subfolders);
// Free blocks times the fragment size; 0 when the file system cannot be asked.
double FreeSpaceGB(std::string_view path);
