#include "platform/ui/input_lines.h"

#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>

#include "platform/text/secret_text.h"

namespace {

constexpr size_t kBlock = 16 * 1024;
constexpr size_t kMaxAnswerLine = 64 * 1024;

// Bytes a block of a pipe or terminal brought past a line. They belong to the open file the
// descriptor named then: a closed descriptor's number is soon given to another pipe, which must
// not start with them.
struct ReadAhead {
  dev_t device = 0;
  ino_t inode = 0;
  std::string bytes;
};

std::mutex g_read_ahead_mutex;
std::map<int, ReadAhead> g_read_ahead;

// Moves what was read ahead of `fd` into `block` (kBlock bytes); answers how much.
size_t TakeReadAhead(int fd, char* block) {
  std::lock_guard<std::mutex> lock(g_read_ahead_mutex);
  const auto found = g_read_ahead.find(fd);
  if (found == g_read_ahead.end()) return 0;
  ReadAhead& kept = found->second;
  size_t size = 0;
  struct stat now = {};
  if (fstat(fd, &now) == 0 && now.st_dev == kept.device && now.st_ino == kept.inode) {
    size = std::min(kept.bytes.size(), kBlock);
    memcpy(block, kept.bytes.data(), size);
  }
  WipeText(&kept.bytes);
  g_read_ahead.erase(found);
  return size;
}

// Leaves the `size` bytes read past a line for the next line asked of `fd`.
void PutBack(int fd, const char* bytes, size_t size) {
  struct stat now = {};
  if (fstat(fd, &now) != 0) return;
  // A file is wound back instead, so that a reader which does not come through here goes on
  // from the end of the line.
  if (S_ISREG(now.st_mode) && lseek(fd, -static_cast<off_t>(size), SEEK_CUR) >= 0) return;
  std::lock_guard<std::mutex> lock(g_read_ahead_mutex);
  ReadAhead& kept = g_read_ahead[fd];
  WipeText(&kept.bytes);
  kept.device = now.st_dev;
  kept.inode = now.st_ino;
  kept.bytes.assign(bytes, size);
}

}  // namespace

InputLine ReadLimitedLine(int fd, size_t limit, std::string* line) {
  line->clear();
  char block[kBlock];
  size_t have = TakeReadAhead(fd, block);
  bool got_any = false;
  bool over = false;
  for (;;) {
    if (have == 0) {
      const ssize_t n = read(fd, block, sizeof block);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      have = static_cast<size_t>(n);
    }
    got_any = true;
    const char* end = static_cast<const char*>(memchr(block, '\n', have));
    const size_t length = end != nullptr ? static_cast<size_t>(end - block) : have;
    // One byte past the limit is kept: it may be the "\r" of a "\r\n".
    const size_t room = limit + 1 - line->size();
    line->append(block, std::min(length, room));
    if (length > room) over = true;
    if (end != nullptr) {
      if (const size_t rest = have - length - 1; rest > 0) PutBack(fd, end + 1, rest);
      break;
    }
    have = 0;
  }
  explicit_bzero(block, sizeof block);
  if (!got_any) return InputLine::kEnd;
  if (!over && !line->empty() && line->back() == '\r') line->pop_back();
  if (over || line->size() > limit) {
    line->resize(limit);
    return InputLine::kTooLong;
  }
  return InputLine::kLine;
}

std::optional<std::string> ReadInputLine(int fd) {
  std::string line;
  if (ReadLimitedLine(fd, kMaxAnswerLine, &line) == InputLine::kEnd) return std::nullopt;
  return line;
}
