#include "util/password_cipher.h"

#include <openssl/core_dispatch.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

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
// Where the provider hands out the digest's own functions, they are called on one context of
// the provider's: through EVP, OpenSSL 3.0 makes and frees a context for every digest, which
// cost the cipher a third of its time. The bytes are the same either way.
class Md5 {
 public:
  Md5() : md_(EVP_MD_fetch(nullptr, "MD5", nullptr)), ctx_(EVP_MD_CTX_new()) {
    FindOwnFunctions();
  }
  ~Md5() {
    if (own_ctx_ != nullptr) own_.freectx(own_ctx_);
    EVP_MD_CTX_free(ctx_);
    EVP_MD_free(md_);
  }
  Md5(const Md5&) = delete;
  Md5& operator=(const Md5&) = delete;

  bool Digest(const uint8_t* data, size_t length, uint8_t out[kSaltedDigestSize]) {
    if (own_ctx_ != nullptr) {
      size_t size = 0;
      return own_.init(own_ctx_, nullptr) == 1 && own_.update(own_ctx_, data, length) == 1 &&
             own_.final(own_ctx_, out, &size, kSaltedDigestSize) == 1 &&
             size == kSaltedDigestSize;
    }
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
  struct OwnFunctions {
    OSSL_FUNC_digest_newctx_fn* newctx = nullptr;
    OSSL_FUNC_digest_freectx_fn* freectx = nullptr;
    OSSL_FUNC_digest_init_fn* init = nullptr;
    OSSL_FUNC_digest_update_fn* update = nullptr;
    OSSL_FUNC_digest_final_fn* final = nullptr;
  };

  // Whether one of the colon-separated names is `wanted`.
  static bool Named(std::string_view names, std::string_view wanted) {
    while (!names.empty()) {
      const size_t colon = names.find(':');
      if (names.substr(0, colon) == wanted) return true;
      if (colon == std::string_view::npos) break;
      names.remove_prefix(colon + 1);
    }
    return false;
  }

  // The functions of the provider that the fetch chose; without all five, EVP serves.
  void FindOwnFunctions() {
    const OSSL_PROVIDER* provider = md_ != nullptr ? EVP_MD_get0_provider(md_) : nullptr;
    if (provider == nullptr) return;
    int no_cache = 0;
    const OSSL_ALGORITHM* algorithms =
        OSSL_PROVIDER_query_operation(provider, OSSL_OP_DIGEST, &no_cache);
    for (const OSSL_ALGORITHM* algorithm = algorithms;
         algorithm != nullptr && algorithm->algorithm_names != nullptr; ++algorithm) {
      if (!Named(algorithm->algorithm_names, EVP_MD_get0_name(md_))) continue;
      OwnFunctions found;
      for (const OSSL_DISPATCH* entry = algorithm->implementation; entry->function_id != 0;
           ++entry) {
        switch (entry->function_id) {
          case OSSL_FUNC_DIGEST_NEWCTX: found.newctx = OSSL_FUNC_digest_newctx(entry); break;
          case OSSL_FUNC_DIGEST_FREECTX: found.freectx = OSSL_FUNC_digest_freectx(entry); break;
          case OSSL_FUNC_DIGEST_INIT: found.init = OSSL_FUNC_digest_init(entry); break;
          case OSSL_FUNC_DIGEST_UPDATE: found.update = OSSL_FUNC_digest_update(entry); break;
          case OSSL_FUNC_DIGEST_FINAL: found.final = OSSL_FUNC_digest_final(entry); break;
          default: break;
        }
      }
      if (found.newctx != nullptr && found.freectx != nullptr && found.init != nullptr &&
          found.update != nullptr && found.final != nullptr) {
        own_ = found;
        own_ctx_ = own_.newctx(OSSL_PROVIDER_get0_provider_ctx(provider));
      }
      break;
    }
    OSSL_PROVIDER_unquery_operation(provider, OSSL_OP_DIGEST, algorithms);
  }

  EVP_MD* md_;
  EVP_MD_CTX* ctx_;
  OwnFunctions own_;
  void* own_ctx_ = nullptr;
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

namespace {

// The zero block run through the cipher, once it could be computed. Whatever the key and the
// direction the cipher gives the same block, and twice gives the block back: so the zero block
// and this one map onto each other. Half the blocks of a stored password are the zero padding
// after its text, and a data set stores thousands of passwords.
const std::array<uint32_t, 2>* ZeroBlockCiphered() {
  static std::array<uint32_t, 2> ciphered{};
  static bool known = false;
  if (!known) {
    uint32_t first = 0;
    uint32_t second = 0;
    if (!CipherRounds(&first, &second, 1)) return nullptr;
    ciphered = {first, second};
    known = true;
  }
  return &ciphered;
}

}  // namespace

int PasswordCipher(uint32_t* words, int32_t count, uint32_t key, int direction) {
  if (count % 2 != 0) return 0;
  CipherKeySchedule(key != 0 ? key : DefaultCipherKey);
  if (count <= 0) return 1;
  // Every block is computed into a copy first, so a digest failure half-way leaves the caller's
  // buffer as it was instead of half enciphered.
  std::unique_ptr<uint32_t[]> result(new (std::nothrow) uint32_t[count]);
  if (!result) return 0;
  std::memcpy(result.get(), words, sizeof(uint32_t) * static_cast<size_t>(count));
  const std::array<uint32_t, 2>* zero_ciphered = ZeroBlockCiphered();
  for (int32_t j = 0; j < count / 2; ++j) {
    uint32_t& first = result[2 * j];
    uint32_t& second = result[2 * j + 1];
    if (zero_ciphered != nullptr) {
      if (first == 0 && second == 0) {
        first = (*zero_ciphered)[0];
        second = (*zero_ciphered)[1];
        continue;
      }
      if (first == (*zero_ciphered)[0] && second == (*zero_ciphered)[1]) {
        first = 0;
        second = 0;
        continue;
      }
    }
    if (!CipherRounds(&first, &second, direction)) return 0;
  }
  std::memcpy(words, result.get(), sizeof(uint32_t) * static_cast<size_t>(count));
  return 1;
}
