// The host's Windows account service NTAuthentication: the domains and accounts of the accounts
// file in the host's home folder, never the machine's own accounts. Objects created in process
// read the service settings that the host (or a test) set for the process.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/account_file.h"
#include "host/account_password.h"
#include "platform/com/unknown.h"

struct AccountServiceConfig {
  std::string accounts_path;   // empty: the service cannot be created
  std::string local_name;      // the computer name; empty: the host name
  std::string default_domain;  // GetDomainInfo's domain; empty: the file's first domain
  uint32_t iterations = kDefaultPasswordIterations;
  LONG page_size = 100;               // names per EnumAccounts call
  std::function<int64_t()> now;       // seconds since 1970; null: the system clock
};

void SetAccountServiceConfig(AccountServiceConfig config);
AccountServiceConfig GetAccountServiceConfig();

// The class factory's work: a new NTAuthentication (not aggregatable).
HRESULT CreateNTAuthentication(IUnknown* outer, REFIID riid, void** object);

// The accounts file of a home folder.
std::string AccountsFilePath(const std::string& home);

// Changes of the file for the host's command line and tests, each under the file's lock.
// AddAccount creates the domain when missing and refuses an account that exists
// (HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS)).
HRESULT AddAccount(const std::string& path, std::string_view domain, std::string_view name,
                   std::u16string_view password, uint32_t iterations, int64_t now);
HRESULT SetDomainMinimumPasswordAge(const std::string& path, std::string_view domain,
                                    int64_t seconds);
