#include "util/password_cipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kOtherKey = 0x12345678;

bool BuiltWithDefaultSalt() {
  return CipherSalt == "KRDMPTX739-wbzf" && DefaultCipherKey == 0x4d83b1c9u;
}

std::array<uint32_t, 2> Enciphered(std::array<uint32_t, 2> block, uint32_t key = 0,
                                   int direction = 1) {
  EXPECT_EQ(PasswordCipher(block.data(), 2, key, direction), 1);
  return block;
}

// Expected digests and blocks were derived outside this code: each round's value is the first
// four bytes (little-endian) of `openssl md5` over the half's four little-endian bytes followed
// by the 15 salt bytes, and the eight Feistel rounds were run by hand in a shell script.
TEST(PasswordCipher, KnownAnswers) {
  if (!BuiltWithDefaultSalt()) GTEST_SKIP() << "built with another salt or default key";
  struct Case {
    std::array<uint32_t, 2> clear;
    std::array<uint32_t, 2> enciphered;
  } cases[] = {
      {{0x00000000, 0x00000000}, {0x21be62a6, 0xaa03f2b0}},
      {{0x00610070, 0x00730073}, {0x369e2977, 0xa23f8788}},  // "pass" as UTF-16 units
      {{0x01234567, 0x89abcdef}, {0x37cf0a69, 0xc1763d29}},
      // Found by a search outside this code (then checked with openssl md5 as above): the
      // output holds a zero 16-bit unit, which is why stored passwords are raw units, not text.
      {{0x00007a5a, 0x00000000}, {0xfae24bf2, 0x86a80000}},
  };
  std::vector<uint32_t> all;
  for (const Case& c : cases) {
    EXPECT_EQ(Enciphered(c.clear), c.enciphered) << std::hex << c.clear[0] << " " << c.clear[1];
    EXPECT_EQ(Enciphered(c.enciphered), c.clear);
    all.insert(all.end(), c.clear.begin(), c.clear.end());
  }
  // The same blocks in one buffer come out the same: each block is enciphered on its own.
  ASSERT_EQ(PasswordCipher(all.data(), static_cast<int32_t>(all.size()), 0, 1), 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(all[2 * i], cases[i].enciphered[0]);
    EXPECT_EQ(all[2 * i + 1], cases[i].enciphered[1]);
  }
}

TEST(PasswordCipher, DigestAndRoundFunctionKnownAnswers) {
  if (!BuiltWithDefaultSalt()) GTEST_SKIP() << "built with another salt";
  // openssl md5 over "abcKRDMPTX739-wbzf"
  const std::array<uint8_t, 16> abc = {0x8a, 0xc9, 0xae, 0x4a, 0xdc, 0xcd, 0x96, 0xb9,
                                       0xdd, 0x05, 0xd5, 0x47, 0xf3, 0xdb, 0x35, 0x88};
  const uint8_t data[] = {'a', 'b', 'c'};
  std::array<uint8_t, 16> out{};
  ASSERT_TRUE(SaltedDigest(out.data(), data, sizeof data));
  EXPECT_EQ(out, abc);

  const uint8_t* stored = SaltedDigestStatic(data, sizeof data);
  EXPECT_TRUE(std::equal(abc.begin(), abc.end(), stored));
  EXPECT_EQ(SaltedDigestStatic(nullptr, 0), stored) << "one module-wide buffer";

  // openssl md5 over 00 00 00 00 + salt starts 3a b4 9e ae; over 70 00 61 00 + salt, b6 81 ff c5.
  // The round key never enters the round function.
  for (uint32_t key : {0u, 1u, 0xffffffffu}) {
    EXPECT_EQ(CipherRoundFunction(key, 0), 0xae9eb43au);
    EXPECT_EQ(CipherRoundFunction(key, 0x00610070), 0xc5ff81b6u);
  }
}

TEST(PasswordCipher, CountsThatChangeNothing) {
  struct Case {
    int32_t count;
    int result;
  } cases[] = {{0, 1}, {-2, 1}, {-100, 1}, {3, 0}, {1, 0}, {-1, 0}, {-3, 0}};
  for (const Case& c : cases) {
    std::array<uint32_t, 4> words = {1, 2, 3, 4};
    EXPECT_EQ(PasswordCipher(words.data(), c.count, kOtherKey, 1), c.result) << c.count;
    EXPECT_EQ(words, (std::array<uint32_t, 4>{1, 2, 3, 4})) << c.count;
  }
}

TEST(PasswordCipher, KeySchedule) {
  // The key is expanded even when there is nothing to encipher, and an odd count returns before
  // the table is touched.
  ASSERT_EQ(PasswordCipher(nullptr, 0, 0x80000001u, 1), 1);
  const std::array<uint32_t, 8> shifted = {0x80000001u, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80};
  EXPECT_TRUE(std::equal(shifted.begin(), shifted.end(), CipherRoundKeys().begin()));
  uint32_t words[3] = {};
  ASSERT_EQ(PasswordCipher(words, 3, kOtherKey, 1), 0);
  EXPECT_TRUE(std::equal(shifted.begin(), shifted.end(), CipherRoundKeys().begin()));

  ASSERT_EQ(PasswordCipher(nullptr, -2, 0, 1), 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(CipherRoundKeys()[i], DefaultCipherKey << i) << i;
}

TEST(PasswordCipher, IsAnInvolutionWhateverTheDirection) {
  const std::vector<uint32_t> clear = {0x00610070, 0x00730073, 0x00640077, 0,
                                       0xffffffff, 0xd800dc00, 0x12345678, 0x9abcdef0};
  for (int first : {0, 1}) {
    for (int second : {0, 1, -1}) {
      std::vector<uint32_t> words = clear;
      ASSERT_EQ(PasswordCipher(words.data(), 8, 0, first), 1);
      EXPECT_NE(words, clear);
      ASSERT_EQ(PasswordCipher(words.data(), 8, kOtherKey, second), 1);
      EXPECT_EQ(words, clear) << first << " then " << second;
    }
  }
}

TEST(PasswordCipher, KeyAndDirectionMakeNoDifference) {
  const std::array<uint32_t, 2> clear = {0x00650068, 0x006c006c};
  const std::array<uint32_t, 2> expected = Enciphered(clear);
  for (uint32_t key : {0u, DefaultCipherKey, kOtherKey, 0xffffffffu}) {
    EXPECT_EQ(Enciphered(clear, key, 1), expected) << key;
    EXPECT_EQ(Enciphered(clear, key, 0), expected) << key;

    std::array<uint32_t, 2> encipher = clear;
    std::array<uint32_t, 2> decipher = clear;
    ASSERT_TRUE(EncipherBlock(encipher.data(), &key));
    ASSERT_TRUE(DecipherBlock(decipher.data(), &key));
    EXPECT_EQ(encipher, expected) << key;
    EXPECT_EQ(decipher, expected) << key;
  }
}

TEST(PasswordCipher, BlocksAreIndependent) {
  std::array<uint32_t, 4> a = {0x00610070, 0x00730073, 0x00000001, 0x00000002};
  std::array<uint32_t, 4> b = {0x00610070, 0x00730073, 0x00000001, 0x00000003};
  ASSERT_EQ(PasswordCipher(a.data(), 4, 0, 1), 1);
  ASSERT_EQ(PasswordCipher(b.data(), 4, 0, 1), 1);
  EXPECT_EQ(a[0], b[0]);
  EXPECT_EQ(a[1], b[1]);
  EXPECT_NE(a[3], b[3]);
  EXPECT_EQ((std::array<uint32_t, 2>{a[2], a[3]}), Enciphered({1, 2}));
}

// Runs in a process of its own: with only OpenSSL's base provider loaded, MD5 cannot be fetched.
// Answers the number of checks that failed.
int CheckCipherWithoutMd5(const std::string& config) {
  std::ofstream(config) << "openssl_conf = init\n[init]\nproviders = providers\n"
                           "[providers]\nbase = base\n[base]\nactivate = 1\n";
  setenv("OPENSSL_CONF", config.c_str(), 1);
  uint32_t words[4] = {1, 2, 3, 4};
  uint32_t block[2] = {5, 6};
  const uint32_t key = 7;
  int failures = 0;
  failures += PasswordCipher(words, 4, 0, 1) != 0;
  failures += words[0] != 1 || words[1] != 2 || words[2] != 3 || words[3] != 4;
  failures += EncipherBlock(block, &key) || block[0] != 5 || block[1] != 6;
  failures += CipherRoundFunction(0, 0).has_value();
  const uint8_t* digest = SaltedDigestStatic(nullptr, 0);
  failures += !std::all_of(digest, digest + 16, [](uint8_t b) { return b == 0; });
  return failures;
}

// The provider configuration must be in place before the process first uses OpenSSL, so the
// check runs in a freshly started copy of this test.
TEST(PasswordCipher, DigestFailureChangesNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string config = testing::TempDir() + "password_cipher_no_md5.cnf";
  EXPECT_EXIT(std::_Exit(CheckCipherWithoutMd5(config)), testing::ExitedWithCode(0), "");
  std::remove(config.c_str());
}

}  // namespace
