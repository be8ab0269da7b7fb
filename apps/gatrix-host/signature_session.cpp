/*
 * Shared start-up of the signature commands. RunWithSignatures starts the manager through
 * RunWithManager and hands its IZARGatrix5 to the job, whose return value becomes the exit code.
 * SignatureUsageError and OptionBstr serve argument checks and optional arguments.
 */
#include "apps/gatrix-host/signature_session.h"

#include <cstdio>

#include "apps/gatrix-host/manager_session.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"

int RunWithSignatures(const HostOptions& options, const char* command, const SignatureJob& job) {
  return RunWithManager(options, [&](IUnknown* manager, bool) {
    ComPtr<IZARGatrix5> gatrix;
    // A success that still leaves the pointer empty is refused as well, so the job never receives
    // null.
    if (FAILED(ComQuery(manager, &gatrix)) || !gatrix) {
      std::fprintf(stderr, "gatrix-host: %s: the access-control manager lacks its interface\n",
                   command);
      return kExitFailed;
    }
    return job(gatrix.Get());
  });
}

int SignatureUsageError(const char* command, const std::string& what) {
  std::fprintf(stderr, "gatrix-host: %s: %s\nRun 'gatrix-host %s --help' for the usage.\n",
               command, what.c_str(), command);
  return kExitUsage;
}

Bstr OptionBstr(const CommandArgs& args, const char* name) {
  const std::string* value = args.Option(name);
  return value != nullptr ? BstrFromUtf8(*value) : Bstr();
}
