// Two host processes find the data set missing and both create it at once: one wins, the
// other fails cleanly and the winner's document is what the store holds.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/host/store_fixture.h"

namespace host_test {
namespace {

enum Outcome { kWon = 0, kRefused = 1, kWrong = 2 };

// Runs in the child: open (missing), tell the parent, wait for the start signal, then save and
// check in as the manager does for a new data set.
int CreateInChild(const std::string& home, const std::string& user, const std::string& tag,
                  int ready_fd, int go_fd) {
  ComPtr<GdxLocal> local = MakeLocal(home, user, "m1", /*busy_timeout_ms=*/5000);
  Streams streams;
  if (ReadDocument(local.Get(), &streams) != MakeHresult(0x80040227)) return kWrong;
  char byte = 0;
  if (write(ready_fd, "r", 1) != 1 || read(go_fd, &byte, 1) != 1) return kWrong;
  HRESULT hr = WriteDocument(local.Get(), DataSet(tag));
  if (SUCCEEDED(hr)) hr = CheckIn(local.Get());
  local->Shutdown();
  if (SUCCEEDED(hr)) return kWon;
  return hr == STG_E_ACCESSDENIED || hr == STG_E_NOTCURRENT ? kRefused : kWrong;
}

TEST(StoreRaceTest, TwoProcessesCreatingTheMissingItemOneWins) {
  // The same user on the same machine is the hard case: source control cannot tell the two
  // apart, only the store's memory of what each process saw.
  struct Case {
    const char* first_user;
    const char* second_user;
  } cases[] = {{"alice", "bob"}, {"alice", "alice"}};
  for (const Case& c : cases) {
    HomeFolder home;
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    pid_t children[2];
    const char* users[2] = {c.first_user, c.second_user};
    for (int i = 0; i < 2; ++i) {
      children[i] = fork();
      ASSERT_GE(children[i], 0);
      if (children[i] == 0) {
        _exit(CreateInChild(home.path(), users[i], "p" + std::to_string(i), ready[1], go[0]));
      }
    }
    char bytes[2];
    for (ssize_t got = 0; got < 2;) {
      const ssize_t n = read(ready[0], bytes, 2);
      ASSERT_GT(n, 0);
      got += n;
    }
    ASSERT_EQ(write(go[1], "gg", 2), 2);
    int outcomes[2];
    for (int i = 0; i < 2; ++i) {
      int status = 0;
      ASSERT_EQ(waitpid(children[i], &status, 0), children[i]);
      ASSERT_TRUE(WIFEXITED(status));
      outcomes[i] = WEXITSTATUS(status);
    }
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);

    ASSERT_NE(outcomes[0], kWrong) << c.second_user;
    ASSERT_NE(outcomes[1], kWrong) << c.second_user;
    ASSERT_EQ(outcomes[0] + outcomes[1], kWon + kRefused) << c.second_user;
    const int winner = outcomes[0] == kWon ? 0 : 1;
    ComPtr<GdxLocal> reader = MakeLocal(home.path(), "carol", "m9");
    Streams stored;
    EXPECT_EQ(ReadDocument(reader.Get(), &stored), S_OK);
    EXPECT_EQ(stored, DataSet("p" + std::to_string(winner))) << c.second_user;
    EXPECT_EQ(StateOf(reader.Get()), 0) << c.second_user;
  }
}

}  // namespace
}  // namespace host_test
