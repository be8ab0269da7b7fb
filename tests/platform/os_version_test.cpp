// The version facts: this platform answers as the NT family unless a test says otherwise, and
// only a caller that names the structure's size gets an answer.
#include <gtest/gtest.h>

#include "platform/system/os_version.h"

namespace {

TEST(OsVersion, AnswersNtUnlessOverridden) {
  OSVERSIONINFOA info{};
  EXPECT_FALSE(GetVersionExA(&info));  // size not set
  info.dwOSVersionInfoSize = sizeof info + 8;
  EXPECT_FALSE(GetVersionExA(&info));
  EXPECT_FALSE(GetVersionExA(nullptr));

  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(info.szCSDVersion[0], '\0');

  SetOsVersionForTesting(true, VER_PLATFORM_WIN32_WINDOWS);
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_WINDOWS);
  SetOsVersionForTesting(false, VER_PLATFORM_WIN32_NT);
  EXPECT_FALSE(GetVersionExA(&info));
  ResetOsVersionForTesting();
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
}

TEST(OsVersion, ExtendedRecordTakesEitherSize) {
  OSVERSIONINFOEXA info{};
  info.dwOSVersionInfoSize = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(info.wProductType, VER_NT_WORKSTATION);

  OSVERSIONINFOEXA basic{};
  basic.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  basic.wProductType = 9;
  ASSERT_TRUE(GetVersionExA(&basic));
  EXPECT_EQ(basic.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(basic.wProductType, 9);  // past the basic record: not written

  basic.dwOSVersionInfoSize = sizeof info - 1;
  EXPECT_FALSE(GetVersionExA(&basic));
  SetOsVersionForTesting(true, VER_PLATFORM_WIN32_NT, /*extended_available=*/false);
  EXPECT_FALSE(GetVersionExA(&info));
  basic.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  EXPECT_TRUE(GetVersionExA(&basic));
  ResetOsVersionForTesting();
}

}  // namespace
