/*
 * Derives and checks account password hashes with OpenSSL's PBKDF2-HMAC-SHA256, keyed by the
 * record's salt and iteration count; setting a password draws a fresh random salt each time.
 */
#include "host/account_password.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>
#include <vector>

namespace {

#if defined(GATRIX_TEST_HOOKS)
std::atomic<uint64_t> g_iterations_run{0};
#endif

bool Derive(std::u16string_view password, const uint8_t* salt, uint32_t iterations,
            uint8_t* out) {
  if (iterations == 0 || iterations > kAccountMaxIterations) return false;
  std::vector<uint8_t> bytes;
  // Each UTF-16 unit goes in little-endian as two bytes, so "A" (0x0041) becomes 41 00.
  bytes.reserve(password.size() * 2);
  for (char16_t unit : password) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
#if defined(GATRIX_TEST_HOOKS)
  g_iterations_run += iterations;
#endif
  int ok = PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(bytes.data()),
                             static_cast<int>(bytes.size()), salt, kAccountSaltBytes,
                             static_cast<int>(iterations), EVP_sha256(), kAccountHashBytes, out);
  // The plain password bytes are wiped whether or not derivation succeeded.
  if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
  return ok == 1;
}

}  // namespace

HRESULT SetAccountPassword(std::u16string_view password, uint32_t iterations,
                           AccountRecord* account) {
  if (account == nullptr) return E_POINTER;
  if (iterations == 0 || iterations > kAccountMaxIterations) return E_INVALIDARG;
  // 0x100000 units make 2 MiB of bytes, well inside the int passed to OpenSSL.
  if (password.size() > 0x100000) return E_INVALIDARG;
  // The work is done on a copy, so the record keeps its old salt, count and hash when anything
  // fails.
  AccountRecord next = *account;
  if (RAND_bytes(next.salt.data(), static_cast<int>(next.salt.size())) != 1) return E_FAIL;
  next.iterations = iterations;
  if (!Derive(password, next.salt.data(), iterations, next.hash.data())) return E_FAIL;
  *account = next;
  return S_OK;
}

bool AccountPasswordMatches(std::u16string_view password, const AccountRecord& account) {
  if (password.size() > 0x100000) return false;
  uint8_t computed[kAccountHashBytes];
  // A stored count of zero or above the maximum makes Derive refuse, so such a record matches no
  // password.
  if (!Derive(password, account.salt.data(), account.iterations, computed)) return false;
  // CRYPTO_memcmp takes the same time wherever the bytes differ.
  bool same = CRYPTO_memcmp(computed, account.hash.data(), kAccountHashBytes) == 0;
  OPENSSL_cleanse(computed, sizeof computed);
  return same;
}

#if defined(GATRIX_TEST_HOOKS)
uint64_t PasswordIterationsRunForTests() { return g_iterations_run; }
#endif
