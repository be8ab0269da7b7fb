// Commands of the built gatrix-host started side by side on one home: each change waits for the
// one before it, so none is lost and none is reported done and then dropped. Which moment each
// process is in is read from /proc (the system call it waits in), never from a clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/gatrix-host/huge_page_heap.h"
#include "tests/host/file_bytes.h"
#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"

namespace {

// The built gatrix-host run without a shell, so that its process id is the program's own:
// `input` on standard input, the output streams into files of `folder`.
class StartedHost {
 public:
  StartedHost(const std::vector<std::string>& arguments, const std::string& input,
              const std::string& folder, const std::string& name)
      : out_path_(folder + "/" + name + ".out"), err_path_(folder + "/" + name + ".err") {
    const std::string in_path = folder + "/" + name + ".in";
    host_test::WriteFile(in_path, input);
    std::vector<std::string> argv_text = {BinPath("gatrix-host")};
    argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
    pid_ = fork();
    if (pid_ != 0) return;
    std::vector<char*> argv;
    for (std::string& word : argv_text) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int in = open(in_path.c_str(), O_RDONLY);
    const int out = open(out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
      _exit(127);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  ~StartedHost() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  StartedHost(const StartedHost&) = delete;
  StartedHost& operator=(const StartedHost&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Whether the process has ended; it is reaped then.
  bool Ended() {
    if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return ended_;
  }

  // Whether the process waits in the system call `call` on the file `path`, its first argument.
  bool WaitsIn(long call, const std::string& path) const {
    std::ifstream syscall_file("/proc/" + std::to_string(pid_) + "/syscall");
    long number = -1;
    std::string first;
    if (!(syscall_file >> number >> first) || number != call) return false;
    const std::string fd_link =
        "/proc/" + std::to_string(pid_) + "/fd/" + std::to_string(std::stol(first, nullptr, 16));
    char target[4096];
    const ssize_t n = readlink(fd_link.c_str(), target, sizeof target);
    return n > 0 && std::string(target, static_cast<size_t>(n)) == path;
  }

  // Waits until the process waits in `call` on `path` (true) or has ended (false).
  bool AwaitWaitingIn(long call, const std::string& path) {
    while (!Ended()) {
      if (WaitsIn(call, path)) return true;
      usleep(10'000);
    }
    return false;
  }

  // The exit code once the process ended; -1 when it did not exit normally.
  int Finish() {
    if (!ended_ && waitpid(pid_, &status_, 0) == pid_) ended_ = true;
    return ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
  }
  std::string err() const { return host_test::ReadFile(err_path_); }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  bool ended_ = false;
  std::string out_path_;
  std::string err_path_;
};

class HomeLockCommandLine : public testing::Test {
 protected:
  void SetUp() override {
    home_ = folder_.path() + "/home";
    ASSERT_EQ(Admin({"checkout"}).exit_code, 0);
  }

  // "Administrator" of a new data set: the empty password.
  std::vector<std::string> AdminArguments(const std::vector<std::string>& command) const {
    std::vector<std::string> arguments = {"--home", home_, "--user", "Administrator",
                                          "--password-stdin"};
    arguments.insert(arguments.end(), command.begin(), command.end());
    return arguments;
  }
  HostRun Admin(const std::vector<std::string>& command, const std::string& input = "") {
    std::string line;
    for (const std::string& word : AdminArguments(command)) line += "'" + word + "' ";
    return RunHostBinary(line, "\n" + input);
  }
  std::unique_ptr<StartedHost> Start(const std::vector<std::string>& command,
                                     const std::string& name) {
    return std::make_unique<StartedHost>(AdminArguments(command), "\n", folder_.path(), name);
  }

  host_test::HomeFolder folder_;
  std::string home_;
};

TEST_F(HomeLockCommandLine, EightGroupsAddedAtOnceAreAllStored) {
  std::vector<std::unique_ptr<StartedHost>> adding;
  for (int i = 0; i < 8; ++i) {
    adding.push_back(Start({"add-group", "G" + std::to_string(i)}, "add" + std::to_string(i)));
    ASSERT_TRUE(adding.back()->started());
  }
  for (auto& process : adding) EXPECT_EQ(process->Finish(), 0) << process->err();
  const HostRun groups = Admin({"groups"});
  ASSERT_EQ(groups.exit_code, 0) << groups.err;
  for (int i = 0; i < 8; ++i) {
    EXPECT_NE(groups.out.find("G" + std::to_string(i) + "\n"), std::string::npos)
        << "G" << i << " lost:\n"
        << groups.out;
  }
}

// A delete waits at its confirmation while another change is started: that change waits for the
// delete, then is made on what the delete left.
TEST_F(HomeLockCommandLine, AChangeStartedDuringAConfirmationWaitsAndBothAreKept) {
  ASSERT_EQ(Admin({"add-user", "mallory"}, "Mallory1\nMallory1\n").exit_code, 0);
  const std::string answers = folder_.path() + "/answers";
  ASSERT_EQ(mkfifo(answers.c_str(), 0600), 0);
  // Held open read-write, so that neither side waits for the other to open the FIFO.
  const int answer_fd = open(answers.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(answer_fd, 0);

  auto deleting = Start({"--answers", answers, "delete", "user", "mallory"}, "delete");
  ASSERT_TRUE(deleting->AwaitWaitingIn(SYS_read, answers)) << deleting->err();
  auto setting = Start({"set", "perms", "Everyone", "Melcor", "Get", "0"}, "set");
  // Without the lock the change runs to its end meanwhile; with it, it waits for the lock.
  const bool waited = setting->AwaitWaitingIn(SYS_flock, home_ + "/home.lock");
  ASSERT_EQ(write(answer_fd, "ok\n", 3), 3);
  close(answer_fd);
  EXPECT_EQ(deleting->Finish(), 0) << deleting->err();
  EXPECT_EQ(setting->Finish(), 0) << setting->err();
  EXPECT_TRUE(waited);

  HostRun run = Admin({"users"});
  EXPECT_EQ(run.out, "Administrator\n_Administrator\nEveryone\n") << run.err;
  run = Admin({"show", "perms", "Everyone", "Melcor"});
  EXPECT_NE(run.out.find("\nGet\t0\n"), std::string::npos) << run.out << run.err;
}

// The environment of a command held at the home's lock, which this test holds meanwhile.
std::string EnvironmentWhileWaiting(const std::string& home, const std::string& folder) {
  const int lock = open((home + "/home.lock").c_str(), O_RDWR | O_CLOEXEC);
  if (lock < 0 || flock(lock, LOCK_EX) != 0) return "(no lock)";
  StartedHost host({"--home", home, "groups"}, "", folder, "env");
  std::string environment = "(not waiting)";
  if (host.AwaitWaitingIn(SYS_flock, home + "/home.lock")) {
    std::ifstream file("/proc/" + std::to_string(host.pid()) + "/environ");
    std::stringstream text;
    text << file.rdbuf();
    environment = text.str();
  }
  close(lock);
  host.Finish();
  return environment;
}

TEST_F(HomeLockCommandLine, ACommandRunsOnAHugePageHeapUnlessTheEnvironmentSaysOtherwise) {
  if (!kHeapIsTheCLibrarys) GTEST_SKIP() << "the sanitizer's allocator takes no tunables";
  const char* given = std::getenv("GLIBC_TUNABLES");
  const std::string before = given != nullptr ? given : "";
  // The C library takes the variable apart where it lies, so its parts are looked for alone.
  struct Case {
    const char* tunables;  // null: none
    std::vector<std::string> present;
    const char* absent;
  } cases[] = {
      {nullptr, {"GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}, nullptr},
      {"glibc.malloc.check=0", {"glibc.malloc.check=0", "glibc.malloc.hugetlb=1"}, nullptr},
      {"glibc.malloc.hugetlb=0", {"glibc.malloc.hugetlb=0"}, "glibc.malloc.hugetlb=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tunables != nullptr ? c.tunables : "none");
    if (c.tunables != nullptr) {
      setenv("GLIBC_TUNABLES", c.tunables, 1);
    } else {
      unsetenv("GLIBC_TUNABLES");
    }
    const std::string environment = EnvironmentWhileWaiting(home_, folder_.path());
    for (const std::string& part : c.present) {
      EXPECT_NE(environment.find(part), std::string::npos) << part << " in " << environment;
    }
    if (c.absent != nullptr) {
      EXPECT_EQ(environment.find(c.absent), std::string::npos);
    }
  }
  if (given != nullptr) {
    setenv("GLIBC_TUNABLES", before.c_str(), 1);
  } else {
    unsetenv("GLIBC_TUNABLES");
  }
}

}  // namespace
