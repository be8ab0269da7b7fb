/*
 * Reads and replaces whole files for the storages, and turns errno values into storage HRESULTs.
 * ReadWholeFile returns a file's bytes with a FileIdentity made of device, inode, size and
 * modification time. ReplaceWholeFile takes the identity from the last read or write and refuses
 * to write when the file on disk no longer matches it. On success it hands back the identity of
 * what it wrote, so calls chain. Writing holds an flock on `<path>.lock`, fills a synced temporary
 * file beside the target and renames it over the target.
 */
#include "platform/storage/storage_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

namespace {

FileIdentity IdentityOf(const struct stat& info) {
  FileIdentity identity;
  identity.exists = true;
  identity.device = info.st_dev;
  identity.inode = info.st_ino;
  identity.size = info.st_size;
  // Nanoseconds since the epoch: 2 s and 5 ns give 2000000005.
  identity.modified_ns = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                         info.st_mtim.tv_nsec;
  return identity;
}

// Closes a descriptor when the scope ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // "a.stg" gives ".", "/a.stg" gives "/", and "d/a.stg" gives "d".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

HRESULT WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    // A write that moves nothing without an error is treated as ENOSPC, so it answers
    // STG_E_MEDIUMFULL instead of looping.
    if (written <= 0) return StorageErrorFromErrno(written < 0 ? errno : ENOSPC, STG_E_WRITEFAULT);
    done += static_cast<size_t>(written);
  }
  return S_OK;
}

}  // namespace

HRESULT StorageErrorFromErrno(int error, HRESULT otherwise) {
  switch (error) {
    case ENOENT: return STG_E_FILENOTFOUND;
    case ENOTDIR:
    case ENAMETOOLONG: return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return STG_E_ACCESSDENIED;
    case EROFS: return STG_E_DISKISWRITEPROTECTED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return STG_E_MEDIUMFULL;
    case EMFILE:
    case ENFILE: return STG_E_TOOMANYOPENFILES;
    case ENOMEM: return STG_E_INSUFFICIENTMEMORY;
    case EWOULDBLOCK: return STG_E_LOCKVIOLATION;
    default: return otherwise;
  }
}

HRESULT CurrentFileIdentity(const std::string& path, FileIdentity* identity) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    *identity = IdentityOf(info);
    return S_OK;
  }
  // A missing file is not an error: it gets a default identity, so a root can be compared before
  // its file exists.
  if (errno == ENOENT) {
    *identity = FileIdentity{};
    return S_OK;
  }
  return StorageErrorFromErrno(errno, STG_E_READFAULT);
}

HRESULT CheckParentFolder(const std::string& path) {
  struct stat info {};
  if (::stat(FolderOf(path).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return STG_E_PATHNOTFOUND;
  }
  return S_OK;
}

HRESULT ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes,
                      FileIdentity* identity) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    // ENOENT is split: a missing folder answers STG_E_PATHNOTFOUND, and a missing file in an
    // existing folder answers STG_E_FILENOTFOUND.
    if (errno == ENOENT && FAILED(CheckParentFolder(path))) return STG_E_PATHNOTFOUND;
    return StorageErrorFromErrno(errno, STG_E_READFAULT);
  }
  struct stat info {};
  // The identity comes from fstat of the open descriptor, so it describes the file read even if
  // the path is replaced afterwards.
  if (::fstat(fd.get(), &info) != 0) return StorageErrorFromErrno(errno, STG_E_READFAULT);
  if (!S_ISREG(info.st_mode)) return STG_E_ACCESSDENIED;
  if (static_cast<uint64_t>(info.st_size) > std::numeric_limits<std::ptrdiff_t>::max()) {
    return STG_E_INSUFFICIENTMEMORY;
  }
  try {
    bytes->resize(static_cast<size_t>(info.st_size));
  } catch (const std::exception&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
  size_t done = 0;
  while (done < bytes->size()) {
    const ssize_t got = ::read(fd.get(), bytes->data() + done, bytes->size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return StorageErrorFromErrno(errno, STG_E_READFAULT);
    if (got == 0) break;  // shortened while being read: keep what was there
    done += static_cast<size_t>(got);
  }
  bytes->resize(done);
  *identity = IdentityOf(info);
  // The identity must describe the bytes read: a file that changed size meanwhile does not.
  identity->size = static_cast<off_t>(done);
  return S_OK;
}

HRESULT ReplaceWholeFile(const std::string& path, const std::vector<uint8_t>& bytes,
                         FileIdentity* identity) {
  const std::string lock_path = path + ".lock";
  Descriptor lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (lock.get() < 0) {
    if (errno == ENOENT) return STG_E_PATHNOTFOUND;
    return StorageErrorFromErrno(errno, STG_E_WRITEFAULT);
  }
  // Blocks until no other writer holds the lock; an interrupted wait is retried.
  while (::flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return StorageErrorFromErrno(errno, STG_E_LOCKVIOLATION);
  }
  // The lock goes with the descriptor when the scope ends.
  FileIdentity now;
  if (HRESULT hr = CurrentFileIdentity(path, &now); FAILED(hr)) return hr;
  // Checked under the lock, so no other writer of this file can replace it between this check and
  // the rename.
  if (!(now == *identity)) return STG_E_NOTCURRENT;

  // The temporary file sits beside the target so the rename stays within one filesystem.
  std::string temporary = path + ".XXXXXX";
  Descriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
  if (out.get() < 0) return StorageErrorFromErrno(errno, STG_E_WRITEFAULT);
  HRESULT hr = WriteAll(out.get(), bytes);
  // Synced before the rename so a crash cannot leave unwritten bytes under the file's name.
  if (SUCCEEDED(hr) && ::fsync(out.get()) != 0) hr = StorageErrorFromErrno(errno, STG_E_WRITEFAULT);
  // release keeps the destructor from closing the descriptor again; close is checked since it can
  // report a write error.
  if (SUCCEEDED(hr) && ::close(out.release()) != 0) {
    hr = StorageErrorFromErrno(errno, STG_E_WRITEFAULT);
  }
  if (SUCCEEDED(hr) && ::rename(temporary.c_str(), path.c_str()) != 0) {
    hr = StorageErrorFromErrno(errno, STG_E_WRITEFAULT);
  }
  if (FAILED(hr)) {
    ::unlink(temporary.c_str());
    return hr;
  }
  // The rename itself must survive a crash too.
  Descriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A folder that cannot be opened or synced does not fail the write, whose rename has already
  // happened.
  if (folder.get() >= 0) ::fsync(folder.get());
  // Refreshes the caller's identity to the file just written, so its next write passes the check.
  return CurrentFileIdentity(path, identity);
}
