// A host killed at any stream write of a save leaves the store holding the last committed data
// set, byte for byte: a child process saves the data set and dies after write N, for every N
// until a child gets through, and the store is opened afresh after each death.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/store_test_hooks.h"
#include "tests/host/store_fixture.h"

namespace host_test {
namespace {

// The committed data set before the save: each stream's bytes written out by hand.
const Streams kCommitted = {
    {u"Groups", std::string("\x01\x00\x00\x00G", 5)},
    {u"Users", std::string("\x02\x00\x00\x00UU", 6)},
    {u"ACProperties", std::string("\x08\x00\x00\x00", 4)},
    {u"Workstations", std::string("\x00\x00\x00\x00", 4)},
};

// The save of the child: every stream in two writes, then the commit.
const Streams kSaved = {
    {u"Groups", "groups-1" "groups-2"},
    {u"Users", "users-1" "users-2"},
    {u"ACProperties", "settings-1" "settings-2"},
    {u"Workstations", "stations-1" "stations-2"},
};

// Runs in the forked child: never returns into the test runner.
[[noreturn]] void SaveInChild(const std::string& home, int kill_after) {
  setenv(kKillAfterStreamWritesVariable, std::to_string(kill_after).c_str(), 1);
  ComPtr<GdxLocal> local = MakeLocal(home, "alice", "m1");
  ComPtr<IGdxStorageDocument> document;
  Bstr folder(kFolder), name(kName);
  HRESULT hr = local->CreateDocument(folder.Get(), name.Get(), kCreateMode, document.GetAddressOf());
  for (const auto& [stream_name, bytes] : kSaved) {
    ComPtr<IStream> stream;
    Bstr text(stream_name);
    if (SUCCEEDED(hr)) hr = document->CreateStream(text.Get(), kStreamCreate, stream.GetAddressOf());
    const ULONG half = static_cast<ULONG>(bytes.size() / 2);
    if (SUCCEEDED(hr)) hr = stream->Write(bytes.data(), half, nullptr);
    if (SUCCEEDED(hr)) hr = stream->Write(bytes.data() + half, half, nullptr);
  }
  if (SUCCEEDED(hr)) hr = document->Commit(0);
  _exit(SUCCEEDED(hr) ? 0 : 1);
}

// Waits for the child; answers the signal that killed it, 0 when it exited, or -1.
int ChildEnd(pid_t child, int* exit_code) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  if (WIFSIGNALED(status)) return WTERMSIG(status);
  *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return 0;
}

TEST(StoreCrash, AKillAtAnyStreamWriteLeavesTheLastCommittedDataSet) {
  HomeFolder home;
  {
    ComPtr<GdxLocal> local = MakeLocal(home.path(), "alice", "m1");
    ASSERT_EQ(WriteDocument(local.Get(), kCommitted), S_OK);
    local->Shutdown();
  }
  // Four streams written in two parts each, then four streams into the store file.
  constexpr int kWrites = 12;
  int kills = 0;
  for (int n = 1; n <= kWrites + 1; ++n) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveInChild(home.path(), n);
    int exit_code = -1;
    const int signal = ChildEnd(child, &exit_code);
    // The holder's next process reads the working document the save commits into.
    ComPtr<GdxLocal> reader = MakeLocal(home.path(), "alice", "m1");
    Streams stored;
    ASSERT_EQ(ReadDocument(reader.Get(), &stored), S_OK) << "after write " << n;
    EXPECT_EQ(StateOf(reader.Get()), kGdxCheckedOutByMe) << "after write " << n;
    reader->Shutdown();
    if (signal == SIGKILL) {
      ++kills;
      EXPECT_EQ(stored, kCommitted) << "killed after write " << n;
      continue;
    }
    // The first count the child outlives commits the new data set whole.
    EXPECT_EQ(signal, 0);
    EXPECT_EQ(exit_code, 0);
    EXPECT_EQ(stored, kSaved);
    break;
  }
  EXPECT_EQ(kills, kWrites);
}

// What everyone reads and what the holder reads, and who holds the data set.
struct TwoDocuments {
  Streams checked_in;
  Streams holders;
  LONG state_for_others = -1;
  bool operator==(const TwoDocuments&) const = default;
};

TwoDocuments ReadBoth(const std::string& home) {
  TwoDocuments seen;
  ComPtr<GdxLocal> other = MakeLocal(home, "bob", "m2");
  ComPtr<GdxLocal> holder = MakeLocal(home, "alice", "m1");
  EXPECT_TRUE(SUCCEEDED(ReadDocument(other.Get(), &seen.checked_in)));
  EXPECT_TRUE(SUCCEEDED(ReadDocument(holder.Get(), &seen.holders)));
  seen.state_for_others = StateOf(other.Get());
  other->Shutdown();
  holder->Shutdown();
  return seen;
}

// A kill at any statement of a check-in or an undo leaves the state before it or the state
// after it, never a mix: a released hold whose working document stayed, or a checked-in
// document half replaced.
TEST(StoreCrash, AKillDuringCheckInOrUndoLeavesOneOfTheTwoWholeStates) {
  const TwoDocuments held{kCommitted, kSaved, kGdxCheckedOutByOther};
  struct Case {
    const char* name;
    bool check_in;
    TwoDocuments after;
  } cases[] = {
      {"check-in", true, {kSaved, kSaved, kGdxNotCheckedOut}},
      {"undo", false, {kCommitted, kCommitted, kGdxNotCheckedOut}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HomeFolder home;
    {
      ComPtr<GdxLocal> local = MakeLocal(home.path(), "alice", "m1");
      ASSERT_EQ(WriteDocument(local.Get(), kCommitted), S_OK);
      ASSERT_EQ(CheckInKeepingTheCheckOut(local.Get()), S_OK);
      ASSERT_EQ(WriteDocument(local.Get(), kSaved), S_OK);
      local->Shutdown();
    }
    ASSERT_EQ(ReadBoth(home.path()), held);
    int kills = 0;
    for (int n = 1;; ++n) {
      // Copied with the store's journal, so that every kill starts from the held state.
      HomeFolder attempt;
      ASSERT_EQ(std::system(("cp " + home.store() + " " + attempt.store()).c_str()), 0);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        setenv(kKillAfterStreamWritesVariable, std::to_string(n).c_str(), 1);
        ComPtr<GdxLocal> local = MakeLocal(attempt.path(), "alice", "m1");
        _exit(SUCCEEDED(c.check_in ? CheckIn(local.Get()) : Undo(local.Get())) ? 0 : 1);
      }
      int exit_code = -1;
      const int signal = ChildEnd(child, &exit_code);
      const TwoDocuments seen = ReadBoth(attempt.path());
      if (signal == SIGKILL) {
        ++kills;
        EXPECT_EQ(seen, held) << "killed after statement " << n;
        continue;
      }
      EXPECT_EQ(signal, 0);
      EXPECT_EQ(exit_code, 0);
      EXPECT_EQ(seen, c.after);
      break;
    }
    EXPECT_GT(kills, 0);
  }
}

// A change in one step (the command line's changes of a project's or a part's item) killed at
// any stream write leaves the old or the new checked-in document, and never a hold that no
// command would give back.
TEST(StoreCrash, AKillDuringAOneStepChangeNeverLeavesTheItemHeld) {
  HomeFolder home;
  const std::vector<StoredStream> before = {{"Groups", {1, 2, 3}}};
  const std::vector<StoredStream> after = {{"Groups", {4, 5}}, {"Other", {6}}};
  const auto commit = [](GdxLocal* local, const std::vector<StoredStream>& streams) {
    ProjectStore& store = local->store();
    int64_t base = 0, version = 0;
    HRESULT hr = store.BeginOneStepChange("Projects", "P1");
    if (SUCCEEDED(hr)) hr = store.CreateDocument("Projects", "P1", false, &base);
    if (SUCCEEDED(hr)) hr = store.CommitDocument("Projects", "P1", base, streams, &version);
    store.EndOneStepChange("Projects", "P1");
    return hr;
  };
  {
    ComPtr<GdxLocal> local = MakeLocal(home.path(), "alice", "m1");
    ASSERT_EQ(commit(local.Get(), before), S_OK);
    local->Shutdown();
  }
  int kills = 0;
  for (int n = 1;; ++n) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv(kKillAfterStreamWritesVariable, std::to_string(n).c_str(), 1);
      StartStreamWriteCountForTests();
      ComPtr<GdxLocal> local = MakeLocal(home.path(), "alice", "m1");
      _exit(SUCCEEDED(commit(local.Get(), after)) ? 0 : 1);
    }
    int exit_code = -1;
    const int signal = ChildEnd(child, &exit_code);
    ComPtr<GdxLocal> reader = MakeLocal(home.path(), "bob", "m2");
    StoreItemRecord item;
    ASSERT_EQ(reader->store().FindItem("Projects", "P1", &item), S_OK);
    EXPECT_FALSE(item.holder_user.has_value()) << "after write " << n;
    std::vector<StoredStream> stored;
    int64_t version = 0;
    ASSERT_EQ(reader->store().ReadCheckedInDocument("Projects", "P1", &stored, &version), S_OK);
    reader->Shutdown();
    const auto same = [](const std::vector<StoredStream>& a, const std::vector<StoredStream>& b) {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].data != b[i].data) return false;
      }
      return true;
    };
    if (signal == SIGKILL) {
      ++kills;
      EXPECT_TRUE(same(stored, before)) << "killed after write " << n;
      continue;
    }
    EXPECT_EQ(exit_code, 0);
    EXPECT_TRUE(same(stored, after));
    break;
  }
  EXPECT_EQ(kills, 2) << "one kill for each stream the commit writes";
}

}  // namespace
}  // namespace host_test
