// Cost of the password cipher: one 64-bit block (eight salted MD5 digests), and the longest
// password a user may have, 127 UTF-16 units.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "util/password_cipher.h"

namespace {

constexpr size_t kLongestPassword = 127;

void BM_OneBlock(benchmark::State& state) {
  uint32_t block[2] = {0x00610070, 0x00730073};
  for (auto _ : state) {
    benchmark::DoNotOptimize(PasswordCipher(block, 2, 0, 1));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneBlock);

// `words` 32-bit words holding the password's units, its terminator and zero padding.
std::vector<uint32_t> PasswordWords(size_t words) {
  std::vector<char16_t> units(2 * words, u'\0');
  for (size_t i = 0; i < kLongestPassword; ++i) units[i] = static_cast<char16_t>(u'a' + i % 26);
  std::vector<uint32_t> packed(words);
  std::memcpy(packed.data(), units.data(), packed.size() * sizeof(uint32_t));
  return packed;
}

void BM_Password127(benchmark::State& state) {
  std::vector<uint32_t> words = PasswordWords(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        PasswordCipher(words.data(), static_cast<int32_t>(words.size()), 0, 1));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(words.size() / 2));
}
// 64 words: the 127 units and a terminator packed two to a word. 128 words: the user record
// rounds the unit count up to even and passes that many words, so it enciphers twice as much.
BENCHMARK(BM_Password127)->Arg(64)->Arg(128);

}  // namespace

BENCHMARK_MAIN();
