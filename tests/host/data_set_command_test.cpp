// The host-only data-set commands of gatrix-host: `audit` lists the log one escaped record per
// line; `export` and `import` move the data set's four streams between the store and files, and
// `import` only for a logged-in user who holds the check-out, only what the extension can read,
// and audited.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/store_stream.h"
#include "platform/automation/date.h"
#include "platform/system/clock.h"
#include "tests/host/file_bytes.h"
#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/login_input.h"

namespace host_test {
namespace {

// Runs gatrix-host; gives its standard output and exit code.
std::string RunHost(const std::string& args, int* status) {
  const HostRun run = RunHostBinary(args);
  *status = run.exit_code;
  return run.out;
}

// The names in `dir`, sorted.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string Machine() {
  char name[256] = {};
  return gethostname(name, sizeof name - 1) == 0 ? name : "localhost";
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
    AuditEntry third;  // a name that would drive the terminal
    third.title = std::string("\x1b[2J\x07nul\0del\x7f", 13);
    third.source = "\xF0\x9F\x94\x91 \xC3\xA9";  // text beyond ASCII stays as it is
    ASSERT_EQ(local->audit_log().Post(second), S_OK);
    ASSERT_EQ(local->audit_log().Post(third), S_OK);
    local->Shutdown();
  }
  ResetClockForTesting();
  int status = -1;
  const std::string out = RunHost("--home " + home.path() + " audit", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out,
            "2026-03-07 09:05:04\talice\tCheck In\ttab\\there\\nline two\\\\end\tGatrix\n"
            "2026-03-07 09:05:04\talice\t\tcr\\r\t\n"
            "2026-03-07 09:05:04\talice\t\\u001B[2J\\u0007nul\\u0000del\\u007F\t\t"
            "\xF0\x9F\x94\x91 \xC3\xA9\n");
}

// A home whose data set `holder_` holds on this machine, and the files of a folder beside it.
class DataSetFiles : public testing::Test {
 protected:
  // The checked-in data set, which everyone but the holder reads.
  Streams Stored() { return ReadAs("reader", "m9"); }
  // The holder's working copy.
  Streams HoldersCopy() { return ReadAs(holder_, Machine()); }

  Streams ReadAs(const std::string& user, const std::string& machine) {
    ComPtr<GdxLocal> reader = MakeLocal(home_.path(), user, machine);
    Streams streams;
    EXPECT_EQ(ReadDocument(reader.Get(), &streams), S_OK);
    reader->Shutdown();
    return streams;
  }

  std::string Host(const std::string& user, const std::string& command, int* status) {
    return RunHost("--home " + home_.path() + " --user " + user + " " + command, status);
  }

  // The four files of a new data set as the extension makes it, exported into `dir` (outside
  // the home); answers their bytes as streams.
  Streams ExportANewDataSet(const std::string& dir) {
    HomeFolder other;
    EXPECT_EQ(RunHostBinary("--home " + other.path() + " --password-stdin status", AdminLogin())
                  .exit_code,
              0);
    EXPECT_EQ(RunHostBinary("--home " + other.path() + " export " + dir).exit_code, 0);
    Streams streams;
    for (const char* name : kStreamFileNames) {
      const std::string file(name);
      streams.emplace_back(std::u16string(file.begin(), file.end()),
                           ReadFile(dir + "/" + file));
    }
    return streams;
  }

  // Writes `streams` into the files of `dir`, which is created when missing.
  static void WriteStreamFiles(const std::string& dir, const Streams& streams) {
    std::filesystem::create_directories(dir);
    for (const auto& [name, bytes] : streams) {
      WriteFile(dir + "/" + std::string(name.begin(), name.end()), bytes);
    }
  }

  static constexpr const char* kStreamFileNames[] = {"Groups", "Users", "ACProperties",
                                                     "Workstations"};

  HomeFolder home_;
  std::string dir_ = home_.path() + "/files";
  std::string holder_;
};

// A data set of bytes of its own, which alice holds.
class DataSetCommands : public DataSetFiles {
 protected:
  void SetUp() override {
    ASSERT_FALSE(home_.path().empty());
    holder_ = "alice";
    WriteCheckedIn(kStored);  // and held by alice here
  }

  // Commits `streams` as alice's working document and checks it in; alice keeps the hold.
  void WriteCheckedIn(const Streams& streams) {
    ComPtr<GdxLocal> local = MakeLocal(home_.path(), "alice", Machine());
    ASSERT_EQ(WriteDocument(local.Get(), streams), S_OK);
    ASSERT_EQ(CheckInKeepingTheCheckOut(local.Get()), S_OK);
    local->Shutdown();
  }

  const Streams kStored = {{u"Groups", std::string("\x01\x00\x00\x00G\x00", 6)},
                           {u"Users", "U"},
                           {u"ACProperties", ""},
                           {u"Workstations", std::string("\x00\xFF", 2)}};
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
  Streams three = kStored;
  three.pop_back();
  WriteCheckedIn(three);
  ASSERT_EQ(mkdir(dir_.c_str(), 0700), 0);
  WriteFile(dir_ + "/Workstations", "stale");
  int status = -1;
  const std::string out = Host("alice", "export " + dir_, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("Workstations not in the data set\n"), std::string::npos) << out;
  EXPECT_NE(access((dir_ + "/Workstations").c_str(), F_OK), 0);
}

// A failure before every stream is written leaves the folder as it was: the old files whole and
// no temporary file behind.
TEST_F(DataSetCommands, AFailedExportLeavesTheOldFilesUntouched) {
  // Users large enough to pass the file size limit set below.
  Streams large = kStored;
  large[1].second = std::string(256 * 1024, 'u');
  WriteCheckedIn(large);
  const struct {
    const char* what;
    const char* shell_prefix;  // run before gatrix-host in the same shell
    bool workstations_is_a_folder;
    const char* message;
  } cases[] = {
      // Checked before anything is written.
      {"a folder holds one of the names", "", true,
       "gatrix-host: Workstations is not a regular file; it was left as it is\n"},
      // Groups is written, then writing Users fails (EFBIG instead of the signal).
      {"a write fails in the middle", "ulimit -f 64; trap '' XFSZ; ", false,
       "gatrix-host: cannot write Users: File too large\n"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir_);
    ASSERT_EQ(mkdir(dir_.c_str(), 0700), 0);
    for (const char* name : {"Groups", "Users", "ACProperties"}) {
      WriteFile(dir_ + "/" + name, "old");
    }
    if (c.workstations_is_a_folder) {
      ASSERT_EQ(mkdir((dir_ + "/Workstations").c_str(), 0700), 0);
    } else {
      WriteFile(dir_ + "/Workstations", "old");
    }
    const HostRun run =
        RunHostBinary("--home " + home_.path() + " export " + dir_, "", c.shell_prefix);
    EXPECT_EQ(run.exit_code, 1) << c.what;
    EXPECT_EQ(run.err, c.message) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    EXPECT_EQ(ReadFile(dir_ + "/Groups"), "old") << c.what;
    EXPECT_EQ(ReadFile(dir_ + "/Users"), "old") << c.what;
    EXPECT_EQ(ReadFile(dir_ + "/ACProperties"), "old") << c.what;
    EXPECT_EQ(Entries(dir_),
              (std::vector<std::string>{"ACProperties", "Groups", "Users", "Workstations"}))
        << c.what << ": a temporary file was left behind";
  }
}

// A home its owner may only read serves the commands that only read. Root may write anything,
// so as root the home is given to "nobody", who runs them; as anyone else the home's write bits
// are taken away.
TEST_F(DataSetCommands, AReadOnlyHomeServesAuditAndExport) {
  std::string as_reader;
  ASSERT_EQ(mkdir(dir_.c_str(), 0700), 0);
  if (geteuid() == 0) {
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to run as nobody";
    as_reader = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups ";
    ASSERT_EQ(chown(dir_.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(home_.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(home_.store().c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(home_.path().c_str(), 0555), 0);
    ASSERT_EQ(chmod(home_.store().c_str(), 0444), 0);
    if (RunHostBinary("--help", "", as_reader).exit_code != 0) {
      GTEST_SKIP() << "nobody may not run the built gatrix-host here";
    }
  } else {
    ASSERT_EQ(chmod(home_.store().c_str(), 0444), 0);
    ASSERT_EQ(chmod(home_.path().c_str(), 0555), 0);
  }
  const HostRun audit = RunHostBinary("--home " + home_.path() + " audit", "", as_reader);
  const HostRun exported =
      RunHostBinary("--home " + home_.path() + " export " + dir_, "", as_reader);
  chmod(home_.path().c_str(), 0700);
  EXPECT_EQ(audit.exit_code, 0) << audit.err;
  EXPECT_EQ(exported.exit_code, 0) << exported.err;
  EXPECT_EQ(ReadFile(dir_ + "/Users"), "U");
}

TEST(DataSetCommandsWithoutDataSet, ExportFails) {
  HomeFolder empty;
  int status = -1;
  RunHost("--home " + empty.path() + " export " + empty.path() + "/files", &status);
  EXPECT_NE(status, 0);
}

// A data set the extension made, which "Administrator" (the empty password) holds; bob, who
// logs in with "Bob1", holds nothing.
class ImportCommands : public DataSetFiles {
 protected:
  void SetUp() override {
    ASSERT_FALSE(home_.path().empty());
    holder_ = "Administrator";
    ASSERT_TRUE(AddUserAtCommandLine(home_.path(), "bob", "Bob1"));
    ASSERT_EQ(Import("Administrator", "checkout").exit_code, 0);
  }

  // `command` run by `user` logged in with the password the tests gave; `import DIR` when
  // `command` is a folder.
  HostRun Import(const std::string& user, const std::string& command,
                 const std::string& shell_prefix = "") {
    const std::string line = command.starts_with("/") ? "import " + command : command;
    return RunHostBinary("--home " + home_.path() + " --password-stdin --user " + user + " " +
                             line,
                         user == "bob" ? "Bob1\n" : "\n", shell_prefix);
  }

  void Sql(const char* statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(home_.store().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << statement;
    sqlite3_close(db);
  }

  // The restores the audit trail records.
  std::string Restores() {
    const HostRun audit = RunHostBinary("--home " + home_.path() + " audit");
    std::string restores;
    for (size_t at = 0, end; (end = audit.out.find('\n', at)) != std::string::npos;
         at = end + 1) {
      const std::string line = audit.out.substr(at, end + 1 - at);
      if (line.find("\tRestore\t") != std::string::npos) {
        restores += line.substr(line.find('\t') + 1);  // without the time
      }
    }
    return restores;
  }
};

TEST_F(ImportCommands, OnlyTheLoggedInHolderImportsAndTheRestoreIsAudited) {
  const Streams imported = ExportANewDataSet(dir_);
  std::string listing;
  for (const auto& [name, bytes] : imported) {
    char line[64];
    std::snprintf(line, sizeof line, "%-12s %zu bytes\n",
                  std::string(name.begin(), name.end()).c_str(), bytes.size());
    listing += line;
  }
  const Streams held = HoldersCopy();
  const Streams stored = Stored();

  // Nobody logged in: the holder's name given is not enough.
  HostRun run = RunHostBinary("--home " + home_.path() + " --user Administrator import " + dir_);
  EXPECT_EQ(run.exit_code, 2) << run.err;
  run = RunHostBinary("--home " + home_.path() + " --login-state 1 --user Administrator import " +
                      dir_);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "gatrix-host: import needs a logged-in user (--login-state 2 or 3)\n");
  // Logged in, but not the holder, who is not named to him.
  run = Import("bob", dir_);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "gatrix-host: refused: bob does not hold the check-out on " + Machine() +
                         "\n");
  EXPECT_EQ(HoldersCopy(), held);
  EXPECT_EQ(Restores(), "");

  // A commit the store refuses stores no restore and no record of one.
  Sql("CREATE TRIGGER refuse BEFORE INSERT ON working_streams BEGIN SELECT RAISE(ABORT, 'full');"
      " END");
  run = Import("Administrator", dir_);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("gatrix-host: the import was not committed: "), std::string::npos)
      << run.err;
  EXPECT_EQ(HoldersCopy(), held);
  EXPECT_EQ(Restores(), "");
  Sql("DROP TRIGGER refuse");

  run = Import("Administrator", dir_);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out.rfind(listing + "committed version ", 0), 0u) << run.out;
  EXPECT_EQ(Restores(), "Administrator\tRestore\tThe access-control data was restored from " +
                            dir_ + "\tHost\n");
  // Into the holder's working copy: everyone else reads it once it is checked in.
  EXPECT_EQ(HoldersCopy(), imported);
  EXPECT_EQ(Stored(), stored);

  // Checked in: nobody holds the data set, not even the one who imported before. The data set
  // imported is a new one, whose "Administrator" has the empty password too.
  {
    ComPtr<GdxLocal> local = MakeLocal(home_.path(), "Administrator", Machine());
    ASSERT_EQ(CheckIn(local.Get()), S_OK);
    local->Shutdown();
  }
  EXPECT_EQ(Stored(), imported);
  run = Import("Administrator", dir_);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(Stored(), imported);
}

// A data set holding bytes the extension cannot read (an older host's import did not check
// them) survives check-in, another user's check-out cycle and the failed logins of both.
TEST_F(DataSetCommands, AnUnreadableDataSetKeepsEveryByteThroughCheckOutCycles) {
  const Streams unreadable = {
      {u"Groups", std::string("\x02\x00\x00\x00groups\x00\xFF", 12)},
      {u"Users", std::string("\x01\x00\x00\x00users\r\n", 11)},
      {u"ACProperties", std::string("\x0B\x00\x00\x00\x00props", 10)},
      {u"Workstations", std::string("\x01\x00\x00\x00\x03\x00\x00\x00ws", 10)}};
  {
    ComPtr<GdxLocal> local = MakeLocal(home_.path(), "alice", Machine());
    ASSERT_EQ(WriteDocument(local.Get(), unreadable), S_OK);  // alice still holds it
    local->Shutdown();
  }

  // The store takes the check-ins and check-outs directly between the hosts' runs. Nobody is
  // known in a data set whose users cannot be read, so every login fails with that answer and
  // writes nothing, whoever holds the data set.
  const char* steps[][2] = {{"_Administrator", "status"}, {"alice", "checkin"},
                            {"bob", "checkout"},          {"bob", "status"},
                            {"bob", "checkin"},           {"_Administrator", "--standalone status"}};
  for (const auto& step : steps) {
    const std::string command = step[1];
    if (command == "checkout") {
      ASSERT_EQ(TakeCheckOutInStore(home_.path(), step[0]), S_OK) << step[0];
      continue;
    }
    if (command == "checkin") {
      ComPtr<GdxLocal> local = MakeLocal(home_.path(), step[0], Machine());
      ASSERT_EQ(CheckIn(local.Get()), S_OK) << step[0];
      local->Shutdown();
      continue;
    }
    const HostRun run = RunHostBinary(
        "--home " + home_.path() + " --password-stdin --user " + step[0] + " " + command,
        AdminLogin());
    EXPECT_EQ(run.exit_code, 3) << step[0] << " " << command;
    EXPECT_EQ(run.err, "gatrix-host: login failed: unknown user\n") << step[0] << " " << command;
  }
  const std::string exported = home_.path() + "/exported";
  const HostRun run = RunHostBinary("--home " + home_.path() + " export " + exported);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  for (const auto& [name, bytes] : unreadable) {
    const std::string file(name.begin(), name.end());
    EXPECT_EQ(ReadFile(exported + "/" + file), bytes) << file;
  }
}

// Bytes the extension's readers cannot read are never committed: the import names the first
// stream whose loading met damage and leaves the store as it was. Its check runs in a temporary
// folder of its own, which it removes, and writes nothing into the home.
TEST_F(ImportCommands, ImportRefusesStreamsTheExtensionCannotRead) {
  HomeFolder outside;
  const std::string temporary = outside.path() + "/tmp";
  ASSERT_EQ(mkdir(temporary.c_str(), 0700), 0);
  const Streams whole = ExportANewDataSet(outside.path() + "/whole");
  ASSERT_EQ(whole.size(), 4u);
  // Bytes that differ from one offset to the next; as a count they ask for more than is there.
  std::string noise(64, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 131 + 7) & 0xFF);
  const auto cut_in_half = [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); };

  const struct {
    const char* what;
    size_t damaged;  // the first stream changed
    bool all_noise;  // every stream noise, else the damaged one cut in half
  } cases[] = {
      {"noise in all four", 0, true},
      {"Groups cut in half", 0, false},
      {"Users cut in half", 1, false},
      {"ACProperties cut in half", 2, false},
      {"Workstations cut in half", 3, false},
  };
  const Streams held = HoldersCopy();
  // The home as a command leaves it: with the lock file every command takes.
  std::vector<std::string> home_entries = Entries(home_.path());
  if (std::find(home_entries.begin(), home_entries.end(), "home.lock") == home_entries.end()) {
    home_entries.push_back("home.lock");
    std::sort(home_entries.begin(), home_entries.end());
  }
  for (const auto& c : cases) {
    Streams files = whole;
    if (c.all_noise) {
      for (auto& file : files) file.second = noise;
    } else {
      files[c.damaged].second = cut_in_half(files[c.damaged].second);
    }
    const std::string files_dir = outside.path() + "/files";
    std::filesystem::remove_all(files_dir);
    WriteStreamFiles(files_dir, files);
    const HostRun run = Import("Administrator", files_dir, "TMPDIR='" + temporary + "' ");
    EXPECT_EQ(run.exit_code, 1) << c.what;
    EXPECT_EQ(run.err, "gatrix-host: refused: the stream " + std::string(kStreamFileNames[c.damaged]) +
                           " cannot be read by the extension; the data set was left as it was\n")
        << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    EXPECT_EQ(HoldersCopy(), held) << c.what;
    EXPECT_EQ(Entries(home_.path()), home_entries) << c.what;
    EXPECT_TRUE(Entries(temporary).empty()) << c.what << ": the check's folder was left behind";
  }
}

TEST_F(ImportCommands, ImportRefusesUnfitFilesAndWritesNothing) {
  const Streams held = HoldersCopy();
  const std::string limit = std::to_string(kMaxDocumentStreamSize);
  const struct {
    const char* what;
    void (*damage)(const std::string& dir);
    std::string message;
  } cases[] = {
      {"missing file", [](const std::string& dir) { unlink((dir + "/Workstations").c_str()); },
       "gatrix-host: cannot open Workstations: No such file or directory\n"},
      {"folder in place of a file",
       [](const std::string& dir) {
         unlink((dir + "/Users").c_str());
         mkdir((dir + "/Users").c_str(), 0700);
       },
       "gatrix-host: Users is not a regular file\n"},
      {"link to a file in place of a file",
       [](const std::string& dir) {
         rename((dir + "/Groups").c_str(), (dir + "/elsewhere").c_str());
         symlink("elsewhere", (dir + "/Groups").c_str());
       },
       "gatrix-host: Groups is a symbolic link, not a regular file\n"},
      {"FIFO in place of a file",
       [](const std::string& dir) {
         unlink((dir + "/ACProperties").c_str());
         mkfifo((dir + "/ACProperties").c_str(), 0600);
       },
       "gatrix-host: ACProperties is not a regular file\n"},
      {"file over the stream limit",
       [](const std::string& dir) {
         // Sparse: one byte more than the store keeps in a stream, without writing it.
         ASSERT_EQ(truncate((dir + "/ACProperties").c_str(),
                            static_cast<off_t>(kMaxDocumentStreamSize + 1)),
                   0);
       },
       "gatrix-host: refused: ACProperties holds " + std::to_string(kMaxDocumentStreamSize + 1) +
           " bytes, more than the store keeps in one stream (" + limit + " bytes)\n"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(dir_);
    ASSERT_EQ(mkdir(dir_.c_str(), 0700), 0);
    for (const char* name : {"Groups", "Users", "ACProperties", "Workstations"}) {
      WriteFile(dir_ + "/" + name, "new");
    }
    c.damage(dir_);
    const HostRun run = Import("Administrator", dir_);
    EXPECT_EQ(run.exit_code, 1) << c.what;
    EXPECT_EQ(run.err, c.message) << c.what;
    EXPECT_EQ(HoldersCopy(), held) << c.what;
  }
}

}  // namespace
}  // namespace host_test
