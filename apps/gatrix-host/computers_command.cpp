// `computers add NAME` and `computers list`: the home's list of the computers the network shows,
// which the computer browser of a workstation's name offers besides this machine.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/record_text.h"
#include "platform/system/host_files.h"
#include "platform/system/known_computers.h"

namespace {

int CannotWrite(const std::string& path, const char* reason) {
  std::fprintf(stderr, "gatrix-host: computers add: cannot write %s: %s\n",
               EscapeField(path).c_str(), reason);
  return kExitFailed;
}

}  // namespace

std::string ComputersFilePath(const HostOptions& options) { return options.home + "/computers"; }

int RunComputersAddCommand(const HostOptions& options, const CommandArgs& args) {
  const std::string& name = args[0];
  const bool blank = name.find_first_not_of(" \t") == std::string::npos;
  if (blank || name[0] == '#' || name.find_first_of("\r\n") != std::string::npos) {
    std::fprintf(stderr, "gatrix-host: computers add: NAME: \"%s\" is not a computer name\n",
                 EscapeField(name).c_str());
    return kExitUsage;
  }
  std::string error;
  if (!EnsureHomeFolder(options, &error)) {
    std::fprintf(stderr, "gatrix-host: computers add: %s\n", EscapeField(error).c_str());
    return kExitFailed;
  }
  // Never through a link or into anything but a regular file: whoever placed it would choose
  // what the host appends to.
  const std::string path = ComputersFilePath(options);
  int fd = -1;
  const HostFileOpen opened =
      OpenHostFile(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, 0600, &fd);
  if (opened != HostFileOpen::kOpened) {
    return CannotWrite(path, opened == HostFileOpen::kNotRegular
                                 ? "it is a symbolic link or not a regular file"
                                 : std::strerror(errno));
  }
  // One write, so that lines appended at once by several commands stay whole.
  const std::string line = name + '\n';
  const ssize_t put = write(fd, line.data(), line.size());
  int reason = put < 0 ? errno : EIO;
  bool written = put == static_cast<ssize_t>(line.size());
  if (close(fd) != 0 && written) {
    reason = errno;
    written = false;
  }
  return written ? kExitDone : CannotWrite(path, std::strerror(reason));
}

int RunComputersListCommand(const HostOptions& options, const CommandArgs&) {
  SetKnownComputersFile(ComputersFilePath(options));
  for (const std::string& name : KnownComputers()) {
    std::printf("%s\n", EscapeField(name).c_str());
  }
  return kExitDone;
}
