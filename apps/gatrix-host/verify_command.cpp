// `verify USER` (or `AUTHORITY\LOGIN`): checks each password of standard input, one per line,
// with the manager's own password check, one manager for all lines so that its count of wrong
// passwords runs across them; one line of outcome per password. Each line is also an attempt
// of the host's own count for USER, as a login is: counted and audited, and not checked at all
// while USER is locked.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "apps/gatrix-host/host_settings.h"
#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/login_attempts.h"
#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/result_text.h"
#include "apps/gatrix-host/verify_outcome.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_password_results.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/password_source.h"

namespace {

// The check reads the provider from the data set's settings.
constexpr LONG kProviderFromSettings = 0;

int RefuseUnrecorded(HRESULT hr) {
  std::fprintf(stderr, "gatrix-host: verify: the check cannot be recorded in the store: %s\n",
               ResultText(hr).c_str());
  return kExitFailed;
}

}  // namespace

int RunVerifyCommand(const HostOptions& options, const CommandArgs& args) {
  const std::string& given = args.at(0);
  const size_t slash = given.find('\\');
  const Bstr authority = BstrFromUtf8(slash == std::string::npos ? "" : given.substr(0, slash));
  const Bstr user = BstrFromUtf8(slash == std::string::npos ? given : given.substr(slash + 1));
  HostOptions standalone = options;
  standalone.standalone = true;
  return RunWithManager(standalone, [&](IUnknown* manager, bool) {
    ComPtr<IZARGatrix5> gatrix;
    if (FAILED(ComQuery(manager, &gatrix))) {
      std::fputs("gatrix-host: verify: the access-control manager lacks its interface\n", stderr);
      return kExitFailed;
    }
    // The attempts are the checking user's doing: audited under that user's name.
    ComPtr<GdxLocal> local;
    if (!OpenStoreAsLoggedIn(options, StoreUse::kWrite, &local)) return kExitFailed;
    LoginAttempts attempts(*local.Get(), given, LoginAttempts::Kind::kVerify, HostAuditEnabled());
    int exit_code = kExitDone;
    // The passwords are standard input's lines whatever --password-stdin says.
    PasswordSource lines = PasswordSource::Lines(STDIN_FILENO);
    SecretText password;
    while (exit_code == kExitDone && lines.Read(nullptr, &password)) {
      bool refused = false;
      HRESULT outcome = ZAR_E_LOCKED_OUT;
      if (HRESULT hr = attempts.Begin(&refused); FAILED(hr)) {
        exit_code = RefuseUnrecorded(hr);
      } else if (!refused) {
        const HRESULT checked = gatrix->VerifyUserPassword(
            user.Get(), BstrFromUtf8(password.text).Get(), authority.Get(),
            kProviderFromSettings);
        if (hr = attempts.Finish(checked, &outcome); FAILED(hr)) exit_code = RefuseUnrecorded(hr);
      }
      password.Wipe();
      if (exit_code != kExitDone) break;
      std::printf("%s\n", VerifyOutcomeText(outcome).c_str());
      std::fflush(stdout);
    }
    local->Shutdown();
    if (exit_code == kExitDone && lines.too_long()) {
      std::fputs(kPasswordLineTooLong, stderr);
      return kExitUsage;
    }
    return exit_code;
  });
}
