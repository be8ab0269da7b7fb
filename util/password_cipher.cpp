#include "util/password_cipher.h"

#include <openssl/evp.h>

#include <array>
#include <cstring>
#include <memory>
#include <new>

// The build sets both (its cache variables of the same names hold the defaults), so there is one
// place where they are chosen.
#if !defined(GATRIX_CIPHER_SALT) || !defined(GATRIX_DEFAULT_CIPHER_KEY)
#error "the build defines GATRIX_CIPHER_SALT and GATRIX_DEFAULT_CIPHER_KEY"
#endif

namespace {

constexpr size_t kSaltLength = 15;
constexpr int kRounds = 8;
// The digest input is exactly the data and these bytes, so a salt of another length would give
// a different cipher from the one every stored password was written with.
static_assert(sizeof(GATRIX_CIPHER_SALT) - 1 == kSaltLength, "the cipher salt is 15 bytes");

std::array<uint32_t, kRounds> round_keys{};
std::array<uint8_t, kSaltedDigestSize> static_digest{};

// MD5 is fetched once and one context is reused for every digest; both go when the module does.
class Md5 {
 public:
  Md5() : md_(EVP_MD_fetch(nullptr, "MD5", nullptr)), ctx_(EVP_MD_CTX_new()) {}
  ~Md5() {
    EVP_MD_CTX_free(ctx_);
    EVP_MD_free(md_);
  }
  Md5(const Md5&) = delete;
  Md5& operator=(const Md5&) = delete;

  bool Digest(const uint8_t* data, size_t length, uint8_t out[kSaltedDigestSize]) {
    if (md_ == nullptr || ctx_ == nullptr) return false;
    unsigned int size = 0;
    uint8_t digest[EVP_MAX_MD_SIZE];
    if (EVP_DigestInit_ex2(ctx_, md_, nullptr) != 1 || EVP_DigestUpdate(ctx_, data, length) != 1 ||
        EVP_DigestFinal_ex(ctx_, digest, &size) != 1 || size != kSaltedDigestSize) {
      return false;
    }
    std::memcpy(out, digest, kSaltedDigestSize);
    return true;
  }

 private:
  EVP_MD* md_;
  EVP_MD_CTX* ctx_;
};

Md5& TheMd5() {
  static Md5 md5;
  return md5;
}

}  // namespace

const std::string_view CipherSalt(GATRIX_CIPHER_SALT, kSaltLength);
const uint32_t DefaultCipherKey = GATRIX_DEFAULT_CIPHER_KEY;

bool SaltedDigest(uint8_t out[kSaltedDigestSize], const uint8_t* data, size_t length) {
  if (length > SIZE_MAX - kSaltLength) return false;
  // The cipher's rounds digest four bytes each, many times per password: no heap for those.
  std::array<uint8_t, 64> small;
  std::unique_ptr<uint8_t[]> large;
  uint8_t* input = small.data();
  if (length + kSaltLength > small.size()) {
    large.reset(new (std::nothrow) uint8_t[length + kSaltLength]);
    if (!large) return false;
    input = large.get();
  }
  if (length != 0) std::memcpy(input, data, length);
  std::memcpy(input + length, CipherSalt.data(), kSaltLength);
  return TheMd5().Digest(input, length + kSaltLength, out);
}

const uint8_t* SaltedDigestStatic(const uint8_t* data, size_t length) {
  static_digest.fill(0);
  (void)SaltedDigest(static_digest.data(), data, length);
  return static_digest.data();
}

std::optional<uint32_t> CipherRoundFunction(uint32_t /*round_key*/, uint32_t half) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(half), static_cast<uint8_t>(half >> 8),
                            static_cast<uint8_t>(half >> 16), static_cast<uint8_t>(half >> 24)};
  uint8_t digest[kSaltedDigestSize];
  if (!SaltedDigest(digest, bytes, sizeof bytes)) return std::nullopt;
  return uint32_t{digest[0]} | uint32_t{digest[1]} << 8 | uint32_t{digest[2]} << 16 |
         uint32_t{digest[3]} << 24;
}

bool CipherRounds(uint32_t* first, uint32_t* second, int direction) {
  uint32_t left = *first;
  uint32_t right = *second;
  for (int round = 0; round < kRounds; ++round) {
    const uint32_t key = round_keys[direction != 0 ? round : kRounds - 1 - round];
    const std::optional<uint32_t> mixed = CipherRoundFunction(key, left);
    if (!mixed) return false;
    const uint32_t old_left = left;
    left = *mixed ^ right;
    right = old_left;
  }
  *first = right;
  *second = left;
  return true;
}

void CipherKeySchedule(uint32_t key) {
  for (int i = 0; i < kRounds; ++i) round_keys[i] = key << i;
}

std::span<const uint32_t, 8> CipherRoundKeys() { return round_keys; }

bool EncipherBlock(uint32_t block[2], const uint32_t* key) {
  CipherKeySchedule(*key);
  return CipherRounds(&block[0], &block[1], 1);
}

bool DecipherBlock(uint32_t block[2], const uint32_t* key) {
  CipherKeySchedule(*key);
  return CipherRounds(&block[0], &block[1], 0);
}

int PasswordCipher(uint32_t* words, int32_t count, uint32_t key, int direction) {
  if (count % 2 != 0) return 0;
  CipherKeySchedule(key != 0 ? key : DefaultCipherKey);
  if (count <= 0) return 1;
  // Every block is computed into a copy first, so a digest failure half-way leaves the caller's
  // buffer as it was instead of half enciphered.
  std::unique_ptr<uint32_t[]> result(new (std::nothrow) uint32_t[count]);
  if (!result) return 0;
  std::memcpy(result.get(), words, sizeof(uint32_t) * static_cast<size_t>(count));
  for (int32_t j = 0; j < count / 2; ++j) {
    if (!CipherRounds(&result[2 * j], &result[2 * j + 1], direction)) return 0;
  }
  std::memcpy(words, result.get(), sizeof(uint32_t) * static_cast<size_t>(count));
  return 1;
}
