// The task allocator's failure hook: exactly the chosen allocation fails, and the countdown
// ends there.
#include <gtest/gtest.h>

#include "platform/com/task_memory.h"

namespace {

TEST(TaskMemory, TheChosenAllocationFailsAndOnlyThatOne) {
  FailNthTaskAllocation(2);
  void* first = CoTaskMemAlloc(8);
  void* second = CoTaskMemAlloc(8);
  void* third = CoTaskMemAlloc(8);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  CoTaskMemFree(first);
  CoTaskMemFree(third);

  FailNthTaskAllocation(1);
  FailNthTaskAllocation(0);
  void* again = CoTaskMemAlloc(8);
  EXPECT_NE(again, nullptr);
  CoTaskMemFree(again);
}

}  // namespace
