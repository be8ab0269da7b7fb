// The signer lists' pieces that need no dialog: the login name an entry stands for and the
// predefined comments cut from their list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/signer_entries.h"

namespace manager_test {
namespace {

TEST(SignerEntries, AnEntryStandsForTheLoginNameAfterItsAuthority) {
  const struct {
    const char* entry;
    const char* login_name;
  } cases[] = {
      {"bob", "bob"},          {"DOM\\bob", "bob"},   {"DOM\\bob\\x", "bob\\x"},
      {"\\bob", "\\bob"},      {"\\a\\b", "a\\b"},    {"DOM\\", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LoginNameOfEntry(c.entry), c.login_name) << c.entry;
}

TEST(SignerEntries, CommentChoicesAreTheNonEmptyLines) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(CommentChoicesOf(""), Lines{});
  EXPECT_EQ(CommentChoicesOf("\r\n\r\n"), Lines{});
  EXPECT_EQ(CommentChoicesOf("\r\nReviewed\r\n\r\nTested\r\n"), (Lines{"Reviewed", "Tested"}));
  // Only CR LF ends a line: a lone LF or CR stays in its line.
  EXPECT_EQ(CommentChoicesOf("a\nb\rc\r\n d "), (Lines{"a\nb\rc", " d "}));
}

}  // namespace
}  // namespace manager_test
