#include "platform/com/task_memory.h"

#include <uuid/uuid.h>

#include <atomic>
#include <cstdlib>

#include "platform/com/hresult.h"

namespace {

std::atomic<unsigned> allocations_before_failure{0};

bool FailThisAllocation() {
  unsigned left = allocations_before_failure.load();
  while (left != 0) {
    if (allocations_before_failure.compare_exchange_weak(left, left - 1)) return left == 1;
  }
  return false;
}

}  // namespace

void* CoTaskMemAlloc(size_t size) {
  if (FailThisAllocation()) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

void* CoTaskMemRealloc(void* memory, size_t size) {
  if (FailThisAllocation()) return nullptr;
  return std::realloc(memory, size == 0 ? 1 : size);
}

void FailNthTaskAllocation(unsigned nth) { allocations_before_failure.store(nth); }

void CoTaskMemFree(void* memory) { std::free(memory); }

HRESULT CoCreateGuid(GUID* guid) {
  if (guid == nullptr) return E_POINTER;
  uuid_t bytes;
  uuid_generate_random(bytes);
  // libuuid gives the RFC 4122 byte order: the first three fields big-endian.
  guid->Data1 = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
  guid->Data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
  guid->Data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
  for (int i = 0; i < 8; ++i) guid->Data4[i] = bytes[8 + i];
  return S_OK;
}
