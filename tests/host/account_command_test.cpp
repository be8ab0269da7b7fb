#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Runs gatrix-host with `input` on standard input; gives its standard output and exit code.
std::string RunHost(const std::string& args, const std::string& input, int* status) {
  const char* bin = std::getenv("GATRIX_BIN");
  std::string command = "printf '%s' '" + input + "' | " + (bin ? std::string(bin) : ".") +
                        "/gatrix-host " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  *status = pipe ? pclose(pipe) : -1;
  return out;
}

TEST(AccountsCommand, AddsFromStandardInputAndListsNamesOnly) {
  char pattern[] = "/tmp/gatrix-home-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string home = std::string(pattern) + "/home";  // created by the command
  int status = 0;
  RunHost("--home " + home + " accounts add CORP alice", "S3cret!\\n", &status);
  EXPECT_EQ(status, 0);
  RunHost("--home " + home + " accounts add CORP ALICE", "other\\n", &status);
  EXPECT_NE(status, 0);
  RunHost("--home " + home + " accounts add LAB bob", "", &status);  // no password
  EXPECT_NE(status, 0);
  const std::string listed = RunHost("--home " + home + " accounts list", "", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(listed, "CORP\n  alice\n");
  std::system(("rm -rf '" + std::string(pattern) + "'").c_str());
}

}  // namespace
