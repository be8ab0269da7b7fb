// The password cipher: an eight-round Feistel network over 64-bit blocks whose round function is
// the first 32 bits of MD5(half || salt). The user record enciphers passwords with it before it
// stores them and deciphers them after it reads them. Not re-entrant: one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Fixed for the life of the process; a data set can be read back only with the salt and key it
// was written with. Both are settings of the build (GATRIX_CIPHER_SALT, GATRIX_DEFAULT_CIPHER_KEY).
extern const std::string_view CipherSalt;
extern const uint32_t DefaultCipherKey;

inline constexpr size_t kSaltedDigestSize = 16;

// Enciphers (direction non-zero) or deciphers (0) count / 2 blocks of two little-endian words in
// place. Key 0 selects DefaultCipherKey. Answers 1 when done, and 0 with the buffer unchanged when
// the count is odd or the digest cannot be computed. Counts of 0 or less change nothing.
[[nodiscard]] int PasswordCipher(uint32_t* words, int32_t count, uint32_t key, int direction);

// One block, with *key used as given (0 included). False, with the block unchanged, when the
// digest cannot be computed.
[[nodiscard]] bool EncipherBlock(uint32_t block[2], const uint32_t* key);
[[nodiscard]] bool DecipherBlock(uint32_t block[2], const uint32_t* key);

// MD5 over data followed by the salt. False, with out unwritten, when it cannot be computed.
[[nodiscard]] bool SaltedDigest(uint8_t out[kSaltedDigestSize], const uint8_t* data, size_t length);
// The same into a module-wide buffer that the next call overwrites; all zero on failure.
const uint8_t* SaltedDigestStatic(const uint8_t* data, size_t length);

// The round key is accepted but not used: stored passwords depend on the round function seeing
// only the half and the salt, so bringing the key in would make them unreadable.
[[nodiscard]] std::optional<uint32_t> CipherRoundFunction(uint32_t round_key, uint32_t half);
// Eight rounds over the halves, with the round keys in ascending order when direction is non-zero
// and descending when 0; the halves leave swapped. False, with both unchanged, on digest failure.
[[nodiscard]] bool CipherRounds(uint32_t* first, uint32_t* second, int direction);
// Round key i becomes key << i (bits shifted out are lost).
void CipherKeySchedule(uint32_t key);
// The module-wide round-key table that the last key schedule filled.
std::span<const uint32_t, 8> CipherRoundKeys();
