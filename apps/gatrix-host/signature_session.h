// The start-up of the electronic-signature and group-query commands: the manager started as
// the global options say (framework mode unless --standalone; stand-alone, the manager shows no
// message boxes and writes no output-pane lines, while its dialogs still show), then the
// command's calls on its IZARGatrix5.
#pragma once

#include <functional>
#include <string>

#include "apps/gatrix-host/command.h"
#include "idl/zar_gatrix.h"
#include "platform/automation/bstr.h"

using SignatureJob = std::function<int(IZARGatrix5* manager)>;

// RunWithManager's outcome with `job` on the manager's interface; exit 1 with a message naming
// `command` when the manager lacks it.
int RunWithSignatures(const HostOptions& options, const char* command, const SignatureJob& job);

// Prints a usage error of `command` that names what was wrong; answers exit code 2.
int SignatureUsageError(const char* command, const std::string& what);

// The option's value as a BSTR; null when it was not given, so the manager uses its default.
Bstr OptionBstr(const CommandArgs& args, const char* name);
