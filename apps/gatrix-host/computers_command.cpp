// `computers add NAME` and `computers list`: the home's list of the computers the network shows,
// which the computer browser of a workstation's name offers besides this machine.
#include <cstdio>
#include <fstream>
#include <string>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/record_text.h"
#include "platform/system/known_computers.h"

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
  std::ofstream file(ComputersFilePath(options), std::ios::app);
  file << name << '\n';
  if (!file.flush()) {
    std::fprintf(stderr, "gatrix-host: computers add: cannot write %s\n",
                 EscapeField(ComputersFilePath(options)).c_str());
    return kExitFailed;
  }
  return kExitDone;
}

int RunComputersListCommand(const HostOptions& options, const CommandArgs&) {
  SetKnownComputersFile(ComputersFilePath(options));
  for (const std::string& name : KnownComputers()) {
    std::printf("%s\n", EscapeField(name).c_str());
  }
  return kExitDone;
}
