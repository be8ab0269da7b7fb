// The home folder every command that keeps state works in; commands run in process by tests
// create it the same way. The home holds what the host loads and trusts (the registry names the
// libraries it runs), so a home that someone else could change is refused, never used.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "apps/gatrix-host/command.h"

bool EnsureHomeFolder(const HostOptions& options, std::string* error) {
  const std::string& home = options.home;
  if (mkdir(home.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = "cannot create the home folder " + home + ": " + std::strerror(errno);
    return false;
  }
  // lstat: a link as the home would let whoever may change the link choose the folder.
  struct stat st = {};
  if (lstat(home.c_str(), &st) != 0) {
    *error = "cannot inspect the home folder " + home + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISLNK(st.st_mode)) {
    *error = "refused: the home folder " + home + " is a symbolic link; give the folder itself";
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    *error = "refused: the home folder " + home + " is not a folder";
    return false;
  }
  if (st.st_uid != geteuid()) {
    *error = "refused: the home folder " + home + " belongs to user " +
             std::to_string(st.st_uid) + ", not to the user running gatrix-host";
    return false;
  }
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    *error = "refused: the home folder " + home +
             " may be written by its group or others; only its owner may write it (chmod go-w)";
    return false;
  }
  return true;
}
