// Password lines read in blocks: the 4 KiB limit, a longer line refused whole however long it
// is, and standard input shared by several readers, none of which may take another's lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/input_lines.h"
#include "platform/ui/password_source.h"

namespace {

// A pipe whose other end a thread fills with `text` and closes: more than a pipe holds can be
// written while the test reads.
class FedPipe {
 public:
  explicit FedPipe(std::string text) : text_(std::move(text)) {
    if (pipe(fds_) != 0) return;
    writer_ = std::thread([this] {
      for (size_t done = 0; done < text_.size();) {
        const ssize_t n = write(fds_[1], text_.data() + done, text_.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      close(fds_[1]);
    });
  }
  ~FedPipe() {
    // Closing the reading end first ends a write the test left waiting.
    if (fds_[0] >= 0) close(fds_[0]);
    if (writer_.joinable()) writer_.join();
  }
  FedPipe(const FedPipe&) = delete;
  FedPipe& operator=(const FedPipe&) = delete;
  int fd() const { return fds_[0]; }

 private:
  std::string text_;
  int fds_[2] = {-1, -1};
  std::thread writer_;
};

// What one Read gives: the password, or kRefusedLine for a line refused as too long.
const std::string kRefusedLine = "<refused>";

std::vector<std::string> ReadAllPasswords(int fd) {
  std::vector<std::string> read;
  for (;;) {
    // A source for each line, so that its flag tells of that line alone.
    PasswordSource source = PasswordSource::Lines(fd);
    SecretText secret;
    if (source.Read(nullptr, &secret)) {
      read.push_back(secret.text);
    } else if (source.too_long()) {
      EXPECT_TRUE(secret.text.empty()) << "a refused line leaves nothing behind";
      read.push_back(kRefusedLine);
    } else {
      return read;
    }
  }
}

TEST(PasswordLines, TakenUpTo4KiBAndALongerLineRefusedWhole) {
  const std::string longest(PasswordSource::kMaxLine, 'a');
  const std::string huge(10 * 1024 * 1024, 'h');
  const struct {
    const char* what;
    std::string input;
    std::vector<std::string> read;
  } cases[] = {
      {"4 KiB", longest + "\nnext\n", {longest, "next"}},
      {"4 KiB and a carriage return", longest + "\r\nnext\n", {longest, "next"}},
      {"4 KiB at the end, no line break", longest, {longest}},
      {"4 KiB + 1", longest + "b\nnext\n", {kRefusedLine, "next"}},
      {"4 KiB + 1 and a carriage return", longest + "b\r\nnext\n", {kRefusedLine, "next"}},
      {"4 KiB + 1 at the end", longest + "b", {kRefusedLine}},
      {"10 MB", huge + "\nnext\r\n\nlast", {kRefusedLine, "next", "", "last"}},
      {"short ones around it", "one\n" + huge + "\ntwo\n", {"one", kRefusedLine, "two"}},
      {"two in a row", huge + "\n" + longest + "b\n\n", {kRefusedLine, kRefusedLine, ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FedPipe input(c.input);
    const std::vector<std::string> read = ReadAllPasswords(input.fd());
    ASSERT_EQ(read.size(), c.read.size());
    for (size_t i = 0; i < read.size(); ++i) {
      EXPECT_TRUE(read[i] == c.read[i]) << "line " << i << " has " << read[i].size() << " bytes";
    }
  }
}

// The login's password, then the command's own reader of the same input, and a presenter's
// answer between them: each takes exactly its line, though a block read brings several.
TEST(PasswordLines, ReadersOfOnePipeEachTakeTheirOwnLines) {
  FedPipe input("login\nfirst\nanswer\nsecond\n");
  PasswordSource login = PasswordSource::Lines(input.fd());
  PasswordSource command = PasswordSource::Lines(input.fd());
  SecretText secret;
  ASSERT_TRUE(login.Read(nullptr, &secret));
  EXPECT_EQ(secret.text, "login");
  ASSERT_TRUE(command.Read(nullptr, &secret));
  EXPECT_EQ(secret.text, "first");
  EXPECT_EQ(ReadInputLine(input.fd()), "answer");
  ASSERT_TRUE(command.Read(nullptr, &secret));
  EXPECT_EQ(secret.text, "second");
  EXPECT_FALSE(login.Read(nullptr, &secret));
  EXPECT_EQ(ReadInputLine(input.fd()), std::nullopt);
}

// A file is never read past the line asked for, so even a reader that does not share the
// read-ahead goes on from the next line.
TEST(PasswordLines, AFileIsLeftAtTheEndOfTheLine) {
  char path[] = "/tmp/gatrix-password-lines-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  unlink(path);
  const std::string text = "login\nrest\n";
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ASSERT_EQ(lseek(fd, 0, SEEK_SET), 0);
  PasswordSource source = PasswordSource::Lines(fd);
  SecretText secret;
  ASSERT_TRUE(source.Read(nullptr, &secret));
  EXPECT_EQ(secret.text, "login");
  char rest[16] = {};
  EXPECT_EQ(read(fd, rest, sizeof rest), 5);
  EXPECT_STREQ(rest, "rest\n");
  close(fd);
}

// What a closed pipe had read ahead is not handed to the next pipe given its number.
TEST(PasswordLines, ANewPipeOnAnOldNumberStartsAfresh) {
  int fds[2] = {-1, -1};
  ASSERT_EQ(pipe(fds), 0);
  const std::string first = "old\nleft over\n";
  ASSERT_EQ(write(fds[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
  close(fds[1]);
  EXPECT_EQ(ReadInputLine(fds[0]), "old");

  FedPipe second("new\n");
  ASSERT_EQ(dup2(second.fd(), fds[0]), fds[0]);
  EXPECT_EQ(ReadInputLine(fds[0]), "new");
  close(fds[0]);
}

}  // namespace
