// The host-only commands of gatrix-host that reach the store without the extension: `audit`
// lists the log one escaped record per line; `export` and `import` move the data set's four
// streams between the store and files, and `import` only for the user who holds the check-out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/automation/date.h"
#include "platform/system/clock.h"
#include "tests/host/store_fixture.h"
#include "tests/support/bin_path.h"

namespace host_test {
namespace {

// Runs gatrix-host; gives its standard output and exit status.
std::string RunHost(const std::string& args, int* status) {
  const std::string command = BinPath("gatrix-host") + " " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  *status = pipe ? pclose(pipe) : -1;
  return out;
}

std::string Machine() {
  char name[256] = {};
  return gethostname(name, sizeof name - 1) == 0 ? name : "localhost";
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(AuditCommand, OneEscapedRecordPerLineInPostingOrder) {
  HomeFolder home;
  SYSTEMTIME when = {2026, 3, 0, 7, 9, 5, 4, 0};
  DATE posted = 0;
  ASSERT_TRUE(SystemTimeToVariantTime(&when, &posted));
  SetClockForTesting([posted] { return posted; });
  {
    ComPtr<GdxLocal> local = MakeLocal(home.path(), "alice", "m1");
    AuditEntry first;
    first.title = "Check In";
    first.message = "tab\there\nline two\\end";
    first.source = "Gatrix";
    ASSERT_EQ(local->audit_log().Post(first), S_OK);
    AuditEntry second;  // fields never filled stay empty
    second.message = "cr\r";
    ASSERT_EQ(local->audit_log().Post(second), S_OK);
    local->Shutdown();
  }
  ResetClockForTesting();
  int status = -1;
  const std::string out = RunHost("--home " + home.path() + " audit", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out,
            "2026-03-07 09:05:04\talice\tCheck In\ttab\\there\\nline two\\\\end\tGatrix\n"
            "2026-03-07 09:05:04\talice\t\tcr\\r\t\n");
}

class DataSetCommands : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(home_.path().empty());
    dir_ = home_.path() + "/files";
    ComPtr<GdxLocal> local = MakeLocal(home_.path(), "alice", Machine());
    ASSERT_EQ(WriteDocument(local.Get(), kStored), S_OK);  // held by alice here
    local->Shutdown();
  }

  Streams Stored() {
    ComPtr<GdxLocal> reader = MakeLocal(home_.path(), "reader", "m9");
    Streams streams;
    EXPECT_EQ(ReadDocument(reader.Get(), &streams), S_OK);
    reader->Shutdown();
    return streams;
  }

  std::string Host(const std::string& user, const std::string& command, int* status) {
    return RunHost("--home " + home_.path() + " --user " + user + " " + command, status);
  }

  const Streams kStored = {{u"Groups", std::string("\x01\x00\x00\x00G\x00", 6)},
                           {u"Users", "U"},
                           {u"ACProperties", ""},
                           {u"Workstations", std::string("\x00\xFF", 2)}};
  HomeFolder home_;
  std::string dir_;
};

TEST_F(DataSetCommands, ExportWritesTheFourStreamsAsPrivateFiles) {
  int status = -1;
  const std::string out = Host("bob", "export " + dir_, &status);  // any user may read
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out,
            "Groups       6 bytes\nUsers        1 bytes\nACProperties 0 bytes\n"
            "Workstations 2 bytes\nexported version 1\n");
  EXPECT_EQ(ReadFile(dir_ + "/Groups"), std::string("\x01\x00\x00\x00G\x00", 6));
  EXPECT_EQ(ReadFile(dir_ + "/Users"), "U");
  EXPECT_EQ(ReadFile(dir_ + "/ACProperties"), "");
  EXPECT_EQ(ReadFile(dir_ + "/Workstations"), std::string("\x00\xFF", 2));
  struct stat st = {};
  ASSERT_EQ(stat((dir_ + "/Groups").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DataSetCommands, ExportMakesAFileAlreadyTherePrivate) {
  ASSERT_EQ(mkdir(dir_.c_str(), 0700), 0);
  WriteFile(dir_ + "/Users", "old");
  ASSERT_EQ(chmod((dir_ + "/Users").c_str(), 0644), 0);
  int status = -1;
  Host("alice", "export " + dir_, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFile(dir_ + "/Users"), "U");
  struct stat st = {};
  ASSERT_EQ(stat((dir_ + "/Users").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DataSetCommands, ExportNeverWritesThroughASymbolicLink) {
  ASSERT_EQ(mkdir(dir_.c_str(), 0700), 0);
  const std::string target = home_.path() + "/target";
  WriteFile(target, "keep");
  ASSERT_EQ(symlink(target.c_str(), (dir_ + "/Users").c_str()), 0);
  int status = -1;
  Host("alice", "export " + dir_, &status);
  EXPECT_NE(status, 0);
  EXPECT_EQ(ReadFile(target), "keep");
}

TEST_F(DataSetCommands, ExportOfAnOlderDataSetLeavesNoWorkstationsFile) {
  {
    ComPtr<GdxLocal> local = MakeLocal(home_.path(), "alice", Machine());
    Streams three = kStored;
    three.pop_back();
    ASSERT_EQ(WriteDocument(local.Get(), three), S_OK);
    local->Shutdown();
  }
  ASSERT_EQ(mkdir(dir_.c_str(), 0700), 0);
  WriteFile(dir_ + "/Workstations", "stale");
  int status = -1;
  const std::string out = Host("alice", "export " + dir_, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("Workstations not in the data set\n"), std::string::npos) << out;
  EXPECT_NE(access((dir_ + "/Workstations").c_str(), F_OK), 0);
}

TEST(DataSetCommandsWithoutDataSet, ExportFails) {
  HomeFolder empty;
  int status = -1;
  RunHost("--home " + empty.path() + " export " + empty.path() + "/files", &status);
  EXPECT_NE(status, 0);
}

TEST_F(DataSetCommands, ImportCommitsTheFourFilesForTheHolderOnly) {
  ASSERT_EQ(mkdir(dir_.c_str(), 0700), 0);
  const Streams imported = {{u"Groups", "g1"},
                            {u"Users", std::string("u\x00u", 3)},
                            {u"ACProperties", "settings"},
                            {u"Workstations", ""}};
  WriteFile(dir_ + "/Groups", "g1");
  WriteFile(dir_ + "/Users", std::string("u\x00u", 3));
  WriteFile(dir_ + "/ACProperties", "settings");
  WriteFile(dir_ + "/Workstations", "");

  int status = -1;
  Host("bob", "import " + dir_, &status);  // another user holds nothing
  EXPECT_NE(status, 0);
  EXPECT_EQ(Stored(), kStored);

  const std::string out = Host("alice", "import " + dir_, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out,
            "Groups       2 bytes\nUsers        3 bytes\nACProperties 8 bytes\n"
            "Workstations 0 bytes\ncommitted version 2\n");
  EXPECT_EQ(Stored(), imported);

  // Checked in: nobody holds the data set, not even the one who imported before.
  {
    ComPtr<GdxLocal> local = MakeLocal(home_.path(), "alice", Machine());
    ASSERT_EQ(CheckIn(local.Get()), S_OK);
    local->Shutdown();
  }
  WriteFile(dir_ + "/Groups", "g2");
  Host("alice", "import " + dir_, &status);
  EXPECT_NE(status, 0);
  EXPECT_EQ(Stored(), imported);
}

TEST_F(DataSetCommands, ImportRefusesUnfitFilesAndWritesNothing) {
  const struct {
    const char* what;
    void (*damage)(const std::string& dir);
  } cases[] = {
      {"missing file", [](const std::string& dir) { unlink((dir + "/Workstations").c_str()); }},
      {"folder in place of a file",
       [](const std::string& dir) {
         unlink((dir + "/Users").c_str());
         mkdir((dir + "/Users").c_str(), 0700);
       }},
      {"file over the stream limit",
       [](const std::string& dir) {
         // Sparse: one byte more than the store keeps in a stream, without writing 2 GiB.
         ASSERT_EQ(truncate((dir + "/ACProperties").c_str(), 0x80000000LL), 0);
       }},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir_);
    ASSERT_EQ(mkdir(dir_.c_str(), 0700), 0);
    for (const char* name : {"Groups", "Users", "ACProperties", "Workstations"}) {
      WriteFile(dir_ + "/" + name, "new");
    }
    c.damage(dir_);
    int status = -1;
    Host("alice", "import " + dir_, &status);
    EXPECT_NE(status, 0) << c.what;
    EXPECT_EQ(Stored(), kStored) << c.what;
  }
}

}  // namespace
}  // namespace host_test
