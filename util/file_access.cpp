/*
 * Maps the numeric modes onto faccessat flags and tests the path with the effective user and
 * group, not the real ones.
 */
#include "util/file_access.h"

#include <fcntl.h>
#include <unistd.h>

int CheckFileAccess(const char* path, int mode) {
  if (path == nullptr) return -1;
  int how = 0;
  switch (mode) {
    case 0: how = F_OK; break;
    case 2: how = W_OK; break;
    case 4: how = R_OK; break;
    case 6: how = R_OK | W_OK; break;
    default: return -1;  // no access right is defined for other modes
  }
  return faccessat(AT_FDCWD, path, how, AT_EACCESS) == 0 ? 0 : -1;
}
