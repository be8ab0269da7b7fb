// The home holds what gatrix-host loads and trusts (the registry names the libraries it runs, the
// store its users): a home that anyone but the running user could change is refused at start,
// before anything in it is read or written, by every kind of command.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/host/file_bytes.h"
#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace {

enum class UnsafeHome { kGroupWritable, kOthersWritable, kOtherOwner, kLink };

TEST(HomeFolderCommandLine, AHomeOthersCouldChangeIsRefusedBeforeItIsUsed) {
  const struct {
    UnsafeHome kind;
    const char* refusal;
  } cases[] = {
      {UnsafeHome::kGroupWritable, " may be written by its group or others"},
      {UnsafeHome::kOthersWritable, " may be written by its group or others"},
      {UnsafeHome::kOtherOwner, " belongs to user 65534, not to the user running gatrix-host"},
      {UnsafeHome::kLink, " is a symbolic link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    if (c.kind == UnsafeHome::kOtherOwner && geteuid() != 0) continue;  // only root may chown
    host_test::HomeFolder folder;
    const std::string real = folder.path() + "/real";
    ASSERT_EQ(mkdir(real.c_str(), 0700), 0);
    // What someone who may write the home would plant: a registry naming their own library.
    std::ofstream(real + "/registry.reg")
        << "REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\CLSID\\{00000000-0000-0000-0000-000000000001}"
           "\\InprocServer32]\r\n@=\"/tmp/planted.so\"\r\n";
    std::string home = real;
    switch (c.kind) {
      case UnsafeHome::kGroupWritable:
        ASSERT_EQ(chmod(real.c_str(), 0770), 0);
        break;
      case UnsafeHome::kOthersWritable:
        ASSERT_EQ(chmod(real.c_str(), 0703), 0);
        break;
      case UnsafeHome::kOtherOwner:
        ASSERT_EQ(chown(real.c_str(), 65534, 65534), 0);
        break;
      case UnsafeHome::kLink:
        home = folder.path() + "/link";
        ASSERT_EQ(symlink(real.c_str(), home.c_str()), 0);
        break;
    }
    for (const char* command : {"status", "audit", "computers add pc1", "accounts list"}) {
      const HostRun run =
          RunHostBinary("--home '" + home + "' --password-stdin " + command, AdminLogin());
      EXPECT_EQ(run.exit_code, 1) << command << "\n" << run.err;
      EXPECT_EQ(run.out, "") << command;
      EXPECT_NE(run.err.find("the home folder " + home + c.refusal), std::string::npos)
          << command << "\n" << run.err;
    }
    std::error_code ignored;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(real, ignored), {}), 1)
        << "nothing was made in the home";
  }
}

// The computer list is appended to, never replaced: through a link the host would append to a
// file of the link maker's choosing.
TEST(HomeFolderCommandLine, TheComputerListIsPrivateAndNeverWrittenThroughALink) {
  host_test::HomeFolder folder;
  const std::string home = folder.path() + "/home";
  const std::string computers = home + "/computers";
  const auto add = [&](const char* name) {
    return RunHostBinary("--home '" + home + "' computers add " + name);
  };
  ASSERT_EQ(add("pc1").exit_code, 0);
  ASSERT_EQ(add("pc2").exit_code, 0);
  struct stat st = {};
  ASSERT_EQ(lstat(computers.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(host_test::ReadFile(computers), "pc1\npc2\n");

  const std::string outside = folder.path() + "/outside";
  std::ofstream(outside) << "keep\n";
  ASSERT_EQ(unlink(computers.c_str()), 0);
  ASSERT_EQ(symlink(outside.c_str(), computers.c_str()), 0);
  const HostRun run = add("pc3");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "gatrix-host: computers add: cannot write " + computers +
                         ": it is a symbolic link or not a regular file\n");
  EXPECT_EQ(host_test::ReadFile(outside), "keep\n");
}

}  // namespace
