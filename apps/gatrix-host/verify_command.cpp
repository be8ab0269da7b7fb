// `verify USER` (or `AUTHORITY\LOGIN`): checks each password of standard input, one per line,
// with the manager's own password check, one manager for all lines so that its count of wrong
// passwords runs across them; one line of outcome per password.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/verify_outcome.h"
#include "idl/zar_gatrix.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/password_source.h"

namespace {

// The check reads the provider from the data set's settings.
constexpr LONG kProviderFromSettings = 0;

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
    // The passwords are standard input's lines whatever --password-stdin says.
    PasswordSource lines = PasswordSource::Lines(STDIN_FILENO);
    SecretText password;
    while (lines.Read(nullptr, &password)) {
      const HRESULT hr = gatrix->VerifyUserPassword(
          user.Get(), BstrFromUtf8(password.text).Get(), authority.Get(), kProviderFromSettings);
      password.Wipe();
      std::printf("%s\n", VerifyOutcomeText(hr).c_str());
      std::fflush(stdout);
    }
    if (lines.too_long()) {
      std::fputs(kPasswordLineTooLong, stderr);
      return kExitUsage;
    }
    return kExitDone;
  });
}
