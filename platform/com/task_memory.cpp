/*
 * Task memory is plain malloc and free, with a countdown that can make one chosen allocation
 * answer null.
 */
#include "platform/com/task_memory.h"

#include <atomic>
#include <cstdlib>

#include "platform/com/hresult.h"

namespace {

std::atomic<unsigned> allocations_before_failure{0};

bool FailThisAllocation() {
  unsigned left = allocations_before_failure.load();
  while (left != 0) {
    // Only the caller that moves the count from 1 to 0 fails; a count of 0 fails nothing.
    if (allocations_before_failure.compare_exchange_weak(left, left - 1)) return left == 1;
  }
  return false;
}

}  // namespace

void* CoTaskMemAlloc(size_t size) {
  if (FailThisAllocation()) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

void FailNthTaskAllocation(unsigned nth) { allocations_before_failure.store(nth); }

void CoTaskMemFree(void* memory) { std::free(memory); }
