#include "platform/registry/registry_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/registry/registry_state.h"
#include "platform/registry/registry_text.h"

namespace {

LONG Failed(RegistryFileError* error, LONG status, size_t line, std::string message) {
  if (error != nullptr) {
    error->line = line;
    error->message = std::move(message);
  }
  return status;
}

std::string SystemError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// Holds a flock on "<file>.lock" for as long as it lives. The lock lives in its own file so that
// renaming a new registry file into place never drops it.
class FileLock {
 public:
  FileLock(const std::string& file, int operation) {
    fd_ = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    while (::flock(fd_, operation) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Reads the whole file; a missing file reads as `*exists` false.
bool ReadWholeFile(const std::string& path, std::string* text, bool* exists) {
  text->clear();
  *exists = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;
  *exists = true;
  char buffer[65536];
  while (true) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int saved = errno;
      ::close(fd);
      errno = saved;
      return false;
    }
    if (got == 0) break;
    text->append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return true;
}

bool WriteWholeFile(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0600) == 0;  // a stale temporary file may carry other bits
  size_t done = 0;
  while (ok && done < text.size()) {
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put < 0 && errno == EINTR) continue;
    ok = put > 0;
    if (ok) done += static_cast<size_t>(put);
  }
  ok = ok && ::fsync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

// Reads and parses the file into `tree` (left empty for a missing file).
LONG ReadTree(const std::string& path, RegistryTree* tree, RegistryFileError* error) {
  std::string text;
  bool exists = false;
  if (!ReadWholeFile(path, &text, &exists)) {
    return Failed(error, ERROR_CANTREAD, 0, SystemError("cannot read", path));
  }
  if (!exists) return ERROR_SUCCESS;
  RegistryParseError parse_error;
  if (!ParseRegistryText(text, tree, &parse_error)) {
    return Failed(error, ERROR_BADDB, parse_error.line,
                  path + ":" + std::to_string(parse_error.line) + ": " + parse_error.message);
  }
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegistryLoadFile(const std::string& path, RegistryFileError* error) {
  // Parsed into a fresh tree outside the registry's lock, taken over only when all of it read.
  // No file lock: writers replace the file by renaming, so a reader sees one whole version.
  auto fresh = std::make_unique<RegistryTree>();
  if (LONG status = ReadTree(path, fresh.get(), error); status != ERROR_SUCCESS) return status;
  RegistryState& registry = TheRegistry();
  std::lock_guard guard(registry.mutex);
  for (int i = 0; i < kRegistryRootCount; ++i) {
    ReplaceKeyContent(registry.tree.roots[i].get(), fresh->roots[i].get());
  }
  registry.changes.clear();
  registry.file = path;
  ++registry.generation;
  return ERROR_SUCCESS;
}

LONG RegistrySaveFile(RegistryFileError* error) {
  RegistryState& registry = TheRegistry();
  // The registry's own lock is not held while waiting for the file's lock, which another
  // process may hold for a while; changes made meanwhile stay for the next save.
  std::lock_guard saving(registry.save_mutex);
  std::string path;
  std::vector<RegistryChange> changes;
  uint64_t generation = 0;
  {
    std::lock_guard guard(registry.mutex);
    path = registry.file;
    changes = registry.changes;
    generation = registry.generation;
  }
  if (path.empty()) return Failed(error, ERROR_CANTWRITE, 0, "no registry file is bound");
  if (changes.empty()) return ERROR_SUCCESS;
  FileLock lock(path, LOCK_EX);
  if (!lock.held()) return Failed(error, ERROR_CANTWRITE, 0, SystemError("cannot lock", path));
  RegistryTree merged;
  if (LONG status = ReadTree(path, &merged, error); status != ERROR_SUCCESS) {
    return status == ERROR_BADDB ? status : ERROR_CANTWRITE;
  }
  ReplayRegistryChanges(changes, &merged);
  const std::string temporary = path + ".tmp";
  if (!WriteWholeFile(temporary, FormatRegistryText(merged))) {
    const std::string message = SystemError("cannot write", temporary);
    ::unlink(temporary.c_str());
    return Failed(error, ERROR_CANTWRITE, 0, message);
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string message = SystemError("cannot replace", path);
    ::unlink(temporary.c_str());
    return Failed(error, ERROR_CANTWRITE, 0, message);
  }
  std::lock_guard guard(registry.mutex);
  // A load or clear meanwhile has already dropped the changes this save wrote.
  if (registry.generation == generation) {
    registry.changes.erase(registry.changes.begin(),
                           registry.changes.begin() + static_cast<ptrdiff_t>(changes.size()));
  }
  return ERROR_SUCCESS;
}

void RegistryClear() {
  RegistryState& registry = TheRegistry();
  std::lock_guard guard(registry.mutex);
  for (auto& root : registry.tree.roots) ClearKey(root.get());
  registry.changes.clear();
  registry.file.clear();
  ++registry.generation;
}
