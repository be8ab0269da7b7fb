/*
 * Reads one version value by opening the module file read-only and handing it to the ELF note
 * reader as an ElfByteSource, then picking the key out of the note text. The file source only
 * answers its size and positioned reads. The note reader decides which bytes to ask for.
 */
#include "platform/modules/file_version.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/modules/elf_version_note.h"

namespace {

class FileByteSource final : public ElfByteSource {
 public:
  explicit FileByteSource(const std::string& path)
      : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    struct stat info{};
    if (fd_ >= 0 && fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
      size_ = static_cast<uint64_t>(info.st_size);
    }
  }
  ~FileByteSource() {
    if (fd_ >= 0) close(fd_);
  }
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;

  uint64_t size() const override { return size_; }

  bool Read(uint64_t offset, void* out, size_t count) const override {
    // Comparing count with size_ - offset rather than offset + count with size_ avoids overflow on
    // huge offsets.
    if (fd_ < 0 || offset > size_ || count > size_ - offset) return false;
    auto* bytes = static_cast<uint8_t*>(out);
    while (count > 0) {
      const ssize_t got = pread(fd_, bytes, count, static_cast<off_t>(offset));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;  // the file shrank under us
      bytes += got;
      offset += static_cast<uint64_t>(got);
      count -= static_cast<size_t>(got);
    }
    return true;
  }

 private:
  int fd_;
  uint64_t size_ = 0;  // 0 for anything but a readable regular file, so every read fails
};

}  // namespace

bool ReadFileVersionValue(const std::string& path, const char* key, std::string* value) {
  value->clear();
  FileByteSource source(path);
  std::string note;
  return ReadElfVersionNote(source, &note) && FindVersionValue(note, key, value);
}
