// The host's first step, before it holds any password: no core file and no attaching. The
// function is checked in a child it may change for good, and the built gatrix-host while it
// waits to open its answers.
#include "apps/gatrix-host/process_hardening.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"

namespace {

TEST(ProcessHardening, LeavesNoCoreFileAndNoWayToAttach) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // From a process that would dump: dumpable, its core limit as high as it may go.
    prctl(PR_SET_DUMPABLE, 1);
    rlimit core = {};
    getrlimit(RLIMIT_CORE, &core);
    core.rlim_cur = core.rlim_max;
    setrlimit(RLIMIT_CORE, &core);
    HardenProcess();
    int failures = 0;
    if (prctl(PR_GET_DUMPABLE) != 0) failures |= 1;
    if (getrlimit(RLIMIT_CORE, &core) != 0 || core.rlim_cur != 0) failures |= 2;
    if (core.rlim_max != 0) failures |= 4;
    _exit(failures);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  const int failures = WEXITSTATUS(status);
  EXPECT_EQ(failures & 1, 0) << "still dumpable";
  EXPECT_EQ(failures & 2, 0) << "a core limit above 0";
  EXPECT_EQ(failures & 4, 0) << "a hard core limit that could be raised again";
}

// A FIFO as the answers file holds gatrix-host in main() until the test opens it for writing;
// by then the host's limits are the ones it gave itself.
TEST(ProcessHardening, GatrixHostHardensItselfBeforeItReadsAnything) {
  host_test::HomeFolder folder;
  const std::string fifo = folder.path() + "/answers";
  const std::string pid_file = folder.path() + "/pid";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread host([&] {
    // The shell raises the core limit as far as it may, notes its pid and becomes the host.
    RunHostBinary("--home '" + folder.path() + "/home' --answers '" + fifo + "' info", "",
                  "ulimit -S -c \"$(ulimit -H -c)\"; echo $$ >'" + pid_file + "'; exec ");
    // A host that never opened its answers must not leave the test waiting below.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (reader >= 0) close(reader);
  });
  const int writer = open(fifo.c_str(), O_WRONLY);
  std::string pid;
  std::ifstream(pid_file) >> pid;
  std::stringstream limits;
  limits << std::ifstream("/proc/" + pid + "/limits").rdbuf();
  if (writer >= 0) close(writer);
  host.join();

  std::string core_line;
  for (std::string line; std::getline(limits, line);) {
    if (line.starts_with("Max core file size")) core_line = line;
  }
  std::istringstream fields(core_line.substr(std::string("Max core file size").size()));
  std::string soft;
  std::string hard;
  fields >> soft >> hard;
  EXPECT_EQ(soft, "0") << core_line;
  EXPECT_EQ(hard, "0") << core_line;
}

}  // namespace
