// Global memory blocks: zero-filled, locked and freed by handle, stale handles refused.
#include "platform/system/global_memory.h"

#include <gtest/gtest.h>

#include <cstring>

// GlobalUnlock returns FALSE once the lock count falls to zero, and GlobalFree returns null when
// it succeeds.
TEST(GlobalMemoryTest, BlockIsZeroFilledAndKeepsWhatIsWritten) {
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, 24);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(GlobalSize(handle), 24u);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(handle));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(bytes[i], 0) << i;
  std::memcpy(bytes, "abc", 3);
  EXPECT_EQ(GlobalUnlock(handle), FALSE);
  bytes = static_cast<unsigned char*>(GlobalLock(handle));
  EXPECT_EQ(std::memcmp(bytes, "abc", 3), 0);
  GlobalUnlock(handle);
  EXPECT_EQ(GlobalFree(handle), nullptr);
}

TEST(GlobalMemoryTest, LockedBlockIsNotFreedAndStaleHandlesAreRefused) {
  // The block is locked twice, so GlobalFree refuses it and returns the handle. The first unlock
  // returns TRUE because one lock remains, and later unlocks return FALSE. Once freed, the handle
  // is stale: it is not handed out again, Lock gives null, Size gives 0 and Free returns it.
  HGLOBAL handle = GlobalAlloc(GHND, 0);
  ASSERT_NE(handle, nullptr);
  EXPECT_NE(GlobalLock(handle), nullptr);
  EXPECT_NE(GlobalLock(handle), nullptr);
  EXPECT_EQ(GlobalFree(handle), handle);
  EXPECT_EQ(GlobalUnlock(handle), TRUE);
  EXPECT_EQ(GlobalUnlock(handle), FALSE);
  EXPECT_EQ(GlobalUnlock(handle), FALSE);
  EXPECT_EQ(GlobalFree(handle), nullptr);

  HGLOBAL next = GlobalAlloc(GHND, 8);
  EXPECT_NE(next, handle);
  EXPECT_EQ(GlobalLock(handle), nullptr);
  EXPECT_EQ(GlobalSize(handle), 0u);
  EXPECT_EQ(GlobalFree(handle), handle);
  EXPECT_EQ(GlobalFree(next), nullptr);
}
