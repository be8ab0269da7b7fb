// gatrix-host accounts: the accounts of the host's Windows account service, kept in the home
// folder. A password comes from the command's password source and is never echoed, printed or
// stored in clear.
#include <openssl/crypto.h>

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "host/account_service.h"
#include "platform/automation/utf.h"
#include "platform/ui/password_source.h"

namespace {

// The names are checked, then whether a password can be asked, then the home folder, all before
// the prompt, so none of these failures makes a person type a password for nothing.
int Add(const HostOptions& options, const std::string& domain, const std::string& name) {
  if (!IsValidAccountName(domain) || !IsValidAccountName(name)) {
    std::fputs("gatrix-host: a domain or account name must be 1 to 256 bytes of UTF-8 text\n",
               stderr);
    return kExitUsage;
  }
  if (!options.passwords->CanAsk()) {
    std::fputs("gatrix-host: accounts add needs a password: give it on standard input with"
               " --password-stdin, or run the command on a terminal\n", stderr);
    return kExitUsage;
  }
  std::string error;
  if (!EnsureHomeFolder(options, &error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return kExitFailed;
  }
  SecretText password;
  // An empty password counts as none given, the same as a failed read.
  if (!options.passwords->Read("Password: ", &password) || password.text.empty()) {
    std::fputs("gatrix-host: no password given\n", stderr);
    return kExitFailed;
  }
  // Text that is not well-formed UTF-8 gives no value here, and the command stops before anything
  // is stored.
  std::optional<std::u16string> units = Utf8ToUtf16Strict(password.text);
  if (!units) {
    std::fputs("gatrix-host: the password is not UTF-8 text\n", stderr);
    return kExitFailed;
  }
  // The account is stamped with the current time in seconds from time(nullptr) and stored with the
  // default iteration count.
  HRESULT hr = AddAccount(AccountsFilePath(options.home), domain, name, *units,
                          kDefaultPasswordIterations, static_cast<int64_t>(std::time(nullptr)));
  // The UTF-16 copy of the password is wiped right after the call, whatever its result, before any
  // message is printed.
  if (!units->empty()) OPENSSL_cleanse(units->data(), units->size() * sizeof(char16_t));
  // This one result is told apart from other failures, with the account named, escaped the same
  // way as in the listing.
  if (hr == HRESULT_FROM_WIN32(183)) {
    std::fprintf(stderr, "gatrix-host: %s\\%s exists already\n", EscapeField(domain).c_str(),
                 EscapeField(name).c_str());
    return kExitFailed;
  }
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: cannot add the account: %s\n", ResultText(hr).c_str());
    return kExitFailed;
  }
  std::printf("added %s\\%s\n", EscapeField(domain).c_str(), EscapeField(name).c_str());
  return kExitDone;
}

int List(const HostOptions& options) {
  AccountsData data;
  HRESULT hr = ReadAccountsFile(AccountsFilePath(options.home), &data);
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: cannot read the accounts file: %s\n",
                 ResultText(hr).c_str());
    return kExitFailed;
  }
  // Each domain is printed on a line of its own with its accounts below it, indented by two
  // spaces, in the order the accounts file gives them.
  for (const DomainRecord& domain : data.domains) {
    std::printf("%s\n", EscapeField(domain.name).c_str());
    for (const AccountRecord& account : domain.accounts) {
      std::printf("  %s\n", EscapeField(account.name).c_str());
    }
  }
  // The exit code also reflects the flush, so output that could not be written fails the command.
  return std::fflush(stdout) == 0 ? kExitDone : kExitFailed;
}

}  // namespace

int RunAccountsAddCommand(const HostOptions& options, const CommandArgs& args) {
  // The first positional is the domain and the second is the account name.
  return Add(options, args.at(0), args.at(1));
}

int RunAccountsListCommand(const HostOptions& options, const CommandArgs&) {
  return List(options);
}
