// Password hashes of the accounts file: PBKDF2-HMAC-SHA256 over the password's UTF-16 units
// (little-endian), with a random 16-byte salt per hash. The clear password is never kept.
#pragma once

#include <string_view>

#include "host/account_file.h"

// Iterations of new hashes unless the host is told otherwise.
inline constexpr uint32_t kDefaultPasswordIterations = 600'000;

// Fills the account's salt (fresh random bytes), iteration count and hash.
HRESULT SetAccountPassword(std::u16string_view password, uint32_t iterations,
                           AccountRecord* account);
// Compares in constant time; false also when the hash cannot be computed.
bool AccountPasswordMatches(std::u16string_view password, const AccountRecord& account);

#if defined(GATRIX_TEST_HOOKS)
// Iterations of every key derivation since the process began, so tests can show that a check
// of an unknown account does the same work as one of a known account.
uint64_t PasswordIterationsRunForTests();
#endif
