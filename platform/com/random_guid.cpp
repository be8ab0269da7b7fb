// CoCreateGuid: random (version 4) GUIDs from the kernel's random source. Objects that carry an
// identity make one each, thousands per data set, so the bytes are fetched in blocks per thread
// rather than one system call per GUID; a forked child never hands out its parent's bytes.
#include <pthread.h>
#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "platform/com/hresult.h"
#include "platform/com/task_memory.h"

namespace {

constexpr size_t kBlock = 64 * 16;

std::atomic<uint64_t> g_fork_generation{0};

void AfterFork() { g_fork_generation.fetch_add(1); }

struct RandomPool {
  uint8_t bytes[kBlock];
  size_t used = kBlock;  // empty
  uint64_t generation = 0;
};

thread_local RandomPool t_pool;

bool Fill(uint8_t* out, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = getrandom(out + done, size - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(got);
  }
  return true;
}

bool Take16(uint8_t* out) {
  static const bool registered = pthread_atfork(nullptr, nullptr, &AfterFork) == 0;
  (void)registered;
  RandomPool& pool = t_pool;
  const uint64_t generation = g_fork_generation.load();
  if (pool.generation != generation) {
    pool.used = kBlock;
    pool.generation = generation;
  }
  if (pool.used == kBlock) {
    if (!Fill(pool.bytes, kBlock)) return false;
    pool.used = 0;
  }
  for (size_t i = 0; i < 16; ++i) {
    out[i] = pool.bytes[pool.used + i];
    pool.bytes[pool.used + i] = 0;  // never handed out twice
  }
  pool.used += 16;
  return true;
}

}  // namespace

HRESULT CoCreateGuid(GUID* guid) {
  if (guid == nullptr) return E_POINTER;
  uint8_t bytes[16];
  if (!Take16(bytes)) return E_FAIL;
  // RFC 4122 version 4, variant 10; the first three fields read big-endian as that form has them.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  guid->Data1 = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
  guid->Data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
  guid->Data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
  for (int i = 0; i < 8; ++i) guid->Data4[i] = bytes[8 + i];
  return S_OK;
}
