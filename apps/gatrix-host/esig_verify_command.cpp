// `esig-verify USER [--comment TEXT]`: the manager's re-verification of a named user before a
// controlled action, in its dialog with a comment that starts from TEXT, or in the one without.
#include <cstdio>
#include <string>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/signature_output.h"
#include "apps/gatrix-host/signature_session.h"
#include "platform/automation/utf.h"

int RunESigVerifyCommand(const HostOptions& options, const CommandArgs& args) {
  return RunWithSignatures(options, "esig-verify", [&](IZARGatrix5* manager) {
    const std::string* given = args.Option("--comment");
    // The comment goes in and comes back as the dialog ends; the manager frees what it replaces.
    BSTR comment = given != nullptr ? BstrFromUtf8(*given).Detach() : nullptr;
    const HRESULT hr = manager->VerifyUser(BstrFromUtf8(args.at(0)).Get(),
                                           given != nullptr ? VARIANT_TRUE : VARIANT_FALSE,
                                           given != nullptr ? &comment : nullptr);
    const Bstr taken = Bstr::Attach(comment);
    const int exit_code = PrintSignatureOutcome(hr);
    if (hr == S_OK && given != nullptr) {
      std::fputs(RecordLine({"comment", Utf8FromBstr(taken.Get())}).c_str(), stdout);
    }
    return exit_code;
  });
}
