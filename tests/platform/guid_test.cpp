#include "platform/com/guid.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <unordered_set>

#include "platform/com/hresult.h"
#include "platform/com/task_memory.h"

namespace {

constexpr GUID kKnown = {0x00112233, 0x4455, 0x6677,
                         {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}};
constexpr std::array<uint8_t, 16> kKnownBytes = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                                                 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};

TEST(Guid, KnownVectorRoundTrips) {
  std::optional<GUID> parsed = ParseGuid("{00112233-4455-6677-8899-AABBCCDDEEFF}");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, kKnown);
  EXPECT_EQ(ParseGuid(u"{00112233-4455-6677-8899-aabbccddeeff}"), kKnown);
  EXPECT_EQ(FormatGuid(kKnown), "{00112233-4455-6677-8899-AABBCCDDEEFF}");
  EXPECT_EQ(FormatGuidWide(kKnown), u"{00112233-4455-6677-8899-AABBCCDDEEFF}");

  std::array<uint8_t, 16> bytes{};
  GuidToBytes(kKnown, bytes.data());
  EXPECT_EQ(bytes, kKnownBytes);
  EXPECT_EQ(GuidFromBytes(kKnownBytes.data()), kKnown);
}

TEST(Guid, StrictParseRejects) {
  const char* rejected[] = {
      "00112233-4455-6677-8899-AABBCCDDEEFF",      // no braces
      "{00112233-4455-6677-8899-AABBCCDDEEFF",     // no closing brace
      "(00112233-4455-6677-8899-AABBCCDDEEFF)",    // wrong brackets
      "{00112233-4455-6677-8899-AABBCCDDEEF}",     // one digit short
      "{00112233-4455-6677-8899-AABBCCDDEEFF0}",   // one digit long
      "{00112233-4455-6677-8899-AABBCCDDEEFF} ",   // trailing space
      "{0011223-34455-6677-8899-AABBCCDDEEFF}",    // dash out of place
      "{00112233-4455-6677-88990AABBCCDDEEFF}",    // dash missing
      "{00112233-4455-6677-8899-AABBCCDDEEFG}",    // not hex
      "{0x112233-4455-6677-8899-AABBCCDDEEFF}",    // prefix
      "{ 0112233-4455-6677-8899-AABBCCDDEEFF}",    // space
      "{+0112233-4455-6677-8899-AABBCCDDEEFF}",    // sign
      "",
  };
  for (const char* text : rejected) EXPECT_FALSE(ParseGuid(text)) << text;
  // Units that only look like digits once narrowed to their low byte.
  const char16_t* wide_rejected[] = {
      u"{\u0130\u01300112233-4455-6677-8899-AABBCCDDEEFF}",
      u"{00112233-4455-6677-8899-AABBCCDDEE\uFF10\uFF10}",
      u"\uFF5B00112233-4455-6677-8899-AABBCCDDEEFF}",
  };
  for (const char16_t* text : wide_rejected) EXPECT_FALSE(ParseGuid(std::u16string_view(text)));
}

TEST(Guid, ComTextConversions) {
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromString(u"{00112233-4455-6677-8899-aabbccddeeff}", &clsid), S_OK);
  EXPECT_EQ(clsid, kKnown);
  EXPECT_EQ(CLSIDFromString(u"{00112233-4455-6677-8899-AABBCCDDEEF}", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromString(nullptr, &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(IIDFromString(u"{00112233-4455-6677-8899-AABBCCDDEEFF}", nullptr), E_POINTER);

  OLECHAR buffer[40];
  EXPECT_EQ(StringFromGUID2(kKnown, buffer, 38), 0);  // no room for the terminator
  ASSERT_EQ(StringFromGUID2(kKnown, buffer, 39), 39);
  EXPECT_EQ(std::u16string_view(buffer), u"{00112233-4455-6677-8899-AABBCCDDEEFF}");
}

TEST(Guid, CreatedGuidsAreVersion4AndDistinct) {
  std::unordered_set<GUID> seen;
  for (int i = 0; i < 64; ++i) {
    GUID g{};
    ASSERT_EQ(CoCreateGuid(&g), S_OK);
    EXPECT_EQ(g.Data3 >> 12, 4);               // version nibble
    EXPECT_EQ(g.Data4[0] & 0xC0, 0x80);        // RFC 4122 variant
    EXPECT_TRUE(seen.insert(g).second);
  }
  EXPECT_EQ(CoCreateGuid(nullptr), E_POINTER);
}

// GUIDs are drawn from blocks of random bytes kept per thread: a child process must not hand out
// the same GUIDs as its parent from a copied block.
TEST(Guid, ForkedChildDoesNotRepeatTheParentsGuids) {
  GUID first{};
  ASSERT_EQ(CoCreateGuid(&first), S_OK);  // the block is now filled and partly used
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    GUID made{};
    CoCreateGuid(&made);
    const ssize_t written = write(pipe_ends[1], &made, sizeof(made));
    _exit(written == sizeof(made) ? 0 : 1);
  }
  GUID from_child{};
  ASSERT_EQ(read(pipe_ends[0], &from_child, sizeof(from_child)),
            static_cast<ssize_t>(sizeof(from_child)));
  int status = 0;
  waitpid(child, &status, 0);
  close(pipe_ends[0]);
  close(pipe_ends[1]);
  GUID next{};
  ASSERT_EQ(CoCreateGuid(&next), S_OK);
  EXPECT_NE(from_child, next);
}

}  // namespace
