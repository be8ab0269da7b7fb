/*
 * Measures folder contents and free space in gigabytes of 2^30 bytes. FolderSizeGB opens the top
 * folder without following a link and hands its descriptor to FolderBytes, which adds up regular
 * file sizes and recurses through subfolders opened relative to their parent. The local path
 * length is carried down so that a subfolder whose path would pass PATH_MAX is skipped.
 */
#include "util/disk_sizes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/hresult.h"
#include "util/directory_walk.h"
#include "util/file_codes.h"

namespace {

constexpr double kBytesPerGB = 1024.0 * 1024.0 * 1024.0;

uint64_t FolderBytes(int folder, size_t local_length, bool with_subfolders) {
  std::vector<std::string> names;
  if (!ReadFolderNames(folder, &names)) return 0;
  uint64_t total = 0;
  for (const std::string& name : names) {
    struct stat status;
    // An entry that cannot be looked up counts as zero; links are neither files nor folders here,
    // so they add nothing.
    if (!StatEntry(folder, name.c_str(), &status)) continue;
    if (S_ISREG(status.st_mode)) {
      total += static_cast<uint64_t>(status.st_size);
    } else if (S_ISDIR(status.st_mode) && with_subfolders) {
      const size_t length = local_length + 1 + name.size();
      if (!FitsPathMax(length)) continue;
      const ScopedFd child = OpenWalkFolder(folder, name.c_str());
      if (child.valid()) total += FolderBytes(child.get(), length, true);
    }
  }
  return total;
}

}  // namespace

double FolderSizeGB(std::string_view folder, bool with_subfolders) {
  std::string local;
  if (ToLocalPath(folder, &local) != ERROR_SUCCESS) return 0;
  const ScopedFd opened = OpenWalkFolder(AT_FDCWD, local.c_str());
  if (!opened.valid()) return 0;
  return static_cast<double>(FolderBytes(opened.get(), local.size(), with_subfolders)) /
         kBytesPerGB;
}

double FreeSpaceGB(std::string_view path) {
  std::string local;
  if (ToLocalPath(path, &local) != ERROR_SUCCESS) return 0;
  struct statvfs facts;
  if (::statvfs(local.c_str(), &facts) != 0) return 0;
  // The statvfs field f_bfree counts free blocks including those reserved for the superuser.
  return static_cast<double>(facts.f_bfree) * static_cast<double>(facts.f_frsize) / kBytesPerGB;
}
