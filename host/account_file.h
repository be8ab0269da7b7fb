// The accounts file of the host's Windows account service: per domain its minimum password age
// and its accounts, each with a salted PBKDF2 hash of its password and the time of the last
// change. The reader treats the file as outside data; the writer replaces it atomically.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/hresult.h"

inline constexpr size_t kAccountSaltBytes = 16;
inline constexpr size_t kAccountHashBytes = 32;

struct AccountRecord {
  std::string name;  // UTF-8
  uint32_t iterations = 0;
  std::array<uint8_t, kAccountSaltBytes> salt{};
  std::array<uint8_t, kAccountHashBytes> hash{};
  int64_t last_change = 0;  // seconds since 1970
};

struct DomainRecord {
  std::string name;  // UTF-8
  int64_t min_password_age = 0;  // seconds
  std::vector<AccountRecord> accounts;
};

struct AccountsData {
  std::vector<DomainRecord> domains;
};

// Limits the reader enforces; the writer never produces more.
inline constexpr size_t kAccountsFileMaxBytes = 16 << 20;
inline constexpr size_t kAccountNameMaxBytes = 256;
inline constexpr uint32_t kAccountMaxIterations = 10'000'000;

// STG_E_DOCFILECORRUPT for anything that is not a well-formed accounts file.
HRESULT ParseAccountsFile(std::string_view bytes, AccountsData* out);
std::string FormatAccountsFile(const AccountsData& data);

// A missing file reads as no domains (S_FALSE). Only a regular file is read (never a link, a
// FIFO or a device in its place); `problem`, when given, says what went wrong.
HRESULT ReadAccountsFile(const std::string& path, AccountsData* out,
                         std::string* problem = nullptr);
// Writes "<path>.tmp" (mode 0600, a stale one removed first), flushes it and renames it over
// `path`; the caller holds the file's lock. HRESULT_FROM_WIN32(ERROR_CANTWRITE) on failure.
HRESULT WriteAccountsFile(const std::string& path, const AccountsData& data);

// Name comparison of accounts and domains ignores the case of ASCII letters.
DomainRecord* FindDomain(AccountsData* data, std::string_view name);
AccountRecord* FindAccount(DomainRecord* domain, std::string_view name);
// A name the file can hold: 1 to kAccountNameMaxBytes bytes of UTF-8 without control characters.
bool IsValidAccountName(std::string_view name);
