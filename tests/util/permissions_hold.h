// Runs a test's checks where file permission bits hold. Root may read, write and delete any file,
// and CI runs the tests as root: there the checks run in a forked child that first hands the
// test's folder to an unprivileged user and becomes that user. The child's failures are
// reported in the test as its own.
#pragma once

#include <grp.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

namespace permissions_hold_detail {

// Fields and records of the child's report; neither byte occurs in a test's messages.
constexpr char kField = '\x1f';
constexpr char kRecord = '\x1e';

inline void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written <= 0) return;
    done += static_cast<size_t>(written);
  }
}

// In the child: becomes the unprivileged user, owning `tree`, and runs `checks`; the failures go
// to `fd`. Never returns.
[[noreturn]] inline void RunInChild(int fd, const std::string& tree,
                                    const std::function<void()>& checks) {
  const passwd* nobody = getpwnam("nobody");
  const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
  const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
  std::error_code ignored;
  bool handed_over = lchown(tree.c_str(), uid, gid) == 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tree, ignored)) {
    handed_over = handed_over && lchown(entry.path().c_str(), uid, gid) == 0;
  }
  if (!handed_over || setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 ||
      setresuid(uid, uid, uid) != 0 || geteuid() == 0) {
    WriteAll(fd, std::string("could not become an unprivileged user") + kField + "0" + kField +
                     "no checks ran" + kRecord);
    _exit(2);
  }
  testing::TestPartResultArray results;
  {
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    checks();
  }
  std::string report;
  for (int i = 0; i < results.size(); ++i) {
    const testing::TestPartResult& result = results.GetTestPartResult(i);
    if (!result.failed()) continue;
    report += std::string(result.file_name() != nullptr ? result.file_name() : "unknown") +
              kField + std::to_string(result.line_number()) + kField + result.message() + kRecord;
  }
  WriteAll(fd, report);
  _exit(0);
}

}  // namespace permissions_hold_detail

// Runs `checks`, as this user or, under root, as an unprivileged one that owns `tree` (the test's
// own temporary folder, which the checks may then change).
inline void RunWherePermissionsHold(const std::string& tree, const std::function<void()>& checks) {
  namespace detail = permissions_hold_detail;
  if (geteuid() != 0) {
    checks();
    return;
  }
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    detail::RunInChild(fds[1], tree, checks);
  }
  close(fds[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    report.append(buffer, static_cast<size_t>(got));
  }
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the unprivileged child ended with status " << status;
  for (size_t start = 0, end; (end = report.find(detail::kRecord, start)) != std::string::npos;
       start = end + 1) {
    const std::string record = report.substr(start, end - start);
    const size_t line_at = record.find(detail::kField);
    const size_t message_at = record.find(detail::kField, line_at + 1);
    if (line_at == std::string::npos || message_at == std::string::npos) continue;
    const std::string file = record.substr(0, line_at);
    ADD_FAILURE_AT(file.c_str(), std::stoi(record.substr(line_at + 1, message_at - line_at - 1)))
        << "(as an unprivileged user) " << record.substr(message_at + 1);
  }
}
