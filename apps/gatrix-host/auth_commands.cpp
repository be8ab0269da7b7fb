// `auth-user [USER]` and `auth-group GROUP [--exclude NAMES]`, each with [--caption C]
// [--prompt P] [--silent]: the manager's authentication prompt for a named user (by default the
// one logged in) or for any member of a group, who is then the signee.
#include <cstdio>
#include <string>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/signature_output.h"
#include "apps/gatrix-host/signature_session.h"
#include "platform/automation/utf.h"

int RunAuthUserCommand(const HostOptions& options, const CommandArgs& args) {
  return RunWithSignatures(options, "auth-user", [&](IZARGatrix5* manager) {
    // An empty name asks for the user logged in.
    const Bstr user = args.empty() ? Bstr() : BstrFromUtf8(args[0]);
    return PrintSignatureOutcome(manager->AuthUser(user.Get(),
                                                   OptionBstr(args, "--caption").Get(),
                                                   OptionBstr(args, "--prompt").Get(),
                                                   args.Has("--silent") ? 1 : 0));
  });
}

int RunAuthGroupCommand(const HostOptions& options, const CommandArgs& args) {
  return RunWithSignatures(options, "auth-group", [&](IZARGatrix5* manager) {
    const HRESULT hr = manager->AuthGroup(
        BstrFromUtf8(args.at(0)).Get(), OptionBstr(args, "--exclude").Get(),
        OptionBstr(args, "--caption").Get(), OptionBstr(args, "--prompt").Get(),
        args.Has("--silent") ? 1 : 0);
    const int exit_code = PrintSignatureOutcome(hr);
    Bstr signee;
    if (hr == S_OK && SUCCEEDED(manager->AuthGetSignee(signee.Out()))) {
      std::fputs(RecordLine({"signee", Utf8FromBstr(signee.Get())}).c_str(), stdout);
    }
    return exit_code;
  });
}
