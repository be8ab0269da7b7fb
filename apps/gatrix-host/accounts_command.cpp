// gatrix-host accounts: the accounts of the host's Windows account service, kept in the home
// folder. Passwords come from standard input and are never echoed, printed or stored in clear.
#include <openssl/crypto.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include "apps/gatrix-host/command.h"
#include "host/account_service.h"
#include "platform/automation/utf.h"

namespace {

// Wipes the text it holds when it goes, so the password does not linger in freed memory.
struct SecretText {
  std::string text;
  ~SecretText() {
    if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
  }
};

bool ReadLine(SecretText* out) {
  int c;
  while ((c = std::fgetc(stdin)) != EOF && c != '\n') {
    out->text.push_back(static_cast<char>(c));
  }
  if (!out->text.empty() && out->text.back() == '\r') out->text.pop_back();
  return c == '\n' || !out->text.empty();
}

// From a terminal: asks without echo. Otherwise: the first line of standard input.
bool ReadPassword(SecretText* out) {
  if (!isatty(STDIN_FILENO)) return ReadLine(out);
  termios saved = {};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return false;
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  std::fputs("Password: ", stderr);
  std::fflush(stderr);
  if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) != 0) return false;
  bool ok = ReadLine(out);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  std::fputs("\n", stderr);
  return ok;
}

int Add(const HostOptions& options, const std::string& domain, const std::string& name) {
  if (!IsValidAccountName(domain) || !IsValidAccountName(name)) {
    std::fputs("gatrix-host: a domain or account name must be 1 to 256 bytes of UTF-8 text\n",
               stderr);
    return 2;
  }
  std::string error;
  if (!EnsureHomeFolder(options, &error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return 1;
  }
  SecretText password;
  if (!ReadPassword(&password) || password.text.empty()) {
    std::fputs("gatrix-host: no password given\n", stderr);
    return 1;
  }
  std::optional<std::u16string> units = Utf8ToUtf16Strict(password.text);
  if (!units) {
    std::fputs("gatrix-host: the password is not UTF-8 text\n", stderr);
    return 1;
  }
  HRESULT hr = AddAccount(AccountsFilePath(options.home), domain, name, *units,
                          kDefaultPasswordIterations, static_cast<int64_t>(std::time(nullptr)));
  if (!units->empty()) OPENSSL_cleanse(units->data(), units->size() * sizeof(char16_t));
  if (hr == HRESULT_FROM_WIN32(183)) {
    std::fprintf(stderr, "gatrix-host: %s\\%s exists already\n", domain.c_str(), name.c_str());
    return 1;
  }
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: cannot add the account (0x%08X)\n",
                 static_cast<unsigned>(hr));
    return 1;
  }
  std::printf("added %s\\%s\n", domain.c_str(), name.c_str());
  return 0;
}

int List(const HostOptions& options) {
  AccountsData data;
  HRESULT hr = ReadAccountsFile(AccountsFilePath(options.home), &data);
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: cannot read the accounts file (0x%08X)\n",
                 static_cast<unsigned>(hr));
    return 1;
  }
  for (const DomainRecord& domain : data.domains) {
    std::printf("%s\n", domain.name.c_str());
    for (const AccountRecord& account : domain.accounts) {
      std::printf("  %s\n", account.name.c_str());
    }
  }
  return 0;
}

}  // namespace

int RunAccountsCommand(const HostOptions& options, const std::vector<std::string>& args) {
  if (args.size() == 3 && args[0] == "add") return Add(options, args[1], args[2]);
  if (args.size() == 1 && args[0] == "list") return List(options);
  std::fputs("usage: gatrix-host accounts add DOMAIN NAME | accounts list\n", stderr);
  return 2;
}
