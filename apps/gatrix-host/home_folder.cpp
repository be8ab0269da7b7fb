// The home folder every command that keeps state works in; commands run in process by tests
// create it the same way.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "apps/gatrix-host/command.h"

bool EnsureHomeFolder(const HostOptions& options, std::string* error) {
  if (mkdir(options.home.c_str(), 0700) == 0) return true;
  struct stat st = {};
  if (errno == EEXIST && stat(options.home.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
  *error = "cannot create the home folder " + options.home + ": " + std::strerror(errno);
  return false;
}
