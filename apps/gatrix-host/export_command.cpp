// gatrix-host export DIR: writes the committed data set's four streams into DIR as files of the
// streams' names (mode 0600), without loading the extension. A stream the data set lacks has no
// file afterwards, so DIR always shows the data set as it is. Files are never written through a
// symbolic link.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/data_set_files.h"
#include "apps/gatrix-host/host_store.h"
#include "hostapi/gdx_storage.h"

namespace {

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Creates or replaces `name` in the folder `dir_fd`; false with a message.
bool WriteStreamFile(int dir_fd, const char* name, const std::vector<uint8_t>& bytes,
                     std::string* error) {
  // Non-blocking, so that a FIFO planted under the name fails instead of hanging the export.
  const int fd =
      openat(dir_fd, name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
             0600);
  if (fd < 0) {
    *error = std::string("cannot create ") + name + ": " + std::strerror(errno);
    return false;
  }
  struct stat st = {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) *error = std::string(name) + " is not a regular file";
  // A file already there keeps its mode through O_CREAT; the data set must not stay readable.
  if (ok && fchmod(fd, 0600) != 0) {
    *error = std::string("cannot make ") + name + " private: " + std::strerror(errno);
    ok = false;
  }
  if (ok && !WriteAll(fd, bytes)) {
    *error = std::string("cannot write ") + name + ": " + std::strerror(errno);
    ok = false;
  }
  if (close(fd) != 0 && ok) {
    *error = std::string("cannot write ") + name + ": " + std::strerror(errno);
    ok = false;
  }
  return ok;
}

int Export(const HostOptions& options, const std::string& dir) {
  ComPtr<GdxLocal> local;
  std::string error;
  if (!OpenHostStore(options, &local, &error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return 1;
  }
  std::vector<StoredStream> streams;
  int64_t version = 0;
  const HRESULT hr =
      local->store().OpenDocument(kDataSetFolder, kDataSetDocument, false, &streams, &version);
  local->Shutdown();
  if (hr == GDX_E_ITEMNOTFOUND || hr == STG_E_FILENOTFOUND) {
    std::fputs("gatrix-host: the store holds no access-control data set\n", stderr);
    return 1;
  }
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: cannot read the data set: %s\n", HresultText(hr).c_str());
    return 1;
  }
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "gatrix-host: cannot create %s: %s\n", dir.c_str(), std::strerror(errno));
    return 1;
  }
  const int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) {
    std::fprintf(stderr, "gatrix-host: cannot open %s: %s\n", dir.c_str(), std::strerror(errno));
    return 1;
  }
  int status = 0;
  for (const char* name : kDataSetStreams) {
    const StoredStream* stream = nullptr;
    for (const StoredStream& s : streams) {
      if (FoldStoreName(s.name) == FoldStoreName(name)) stream = &s;
    }
    if (stream == nullptr) {
      if (unlinkat(dir_fd, name, 0) != 0 && errno != ENOENT) {
        std::fprintf(stderr, "gatrix-host: cannot remove %s: %s\n", name, std::strerror(errno));
        status = 1;
        break;
      }
      std::printf("%-12s not in the data set\n", name);
      continue;
    }
    if (!WriteStreamFile(dir_fd, name, stream->data, &error)) {
      std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
      status = 1;
      break;
    }
    std::printf("%-12s %zu bytes\n", name, stream->data.size());
  }
  close(dir_fd);
  if (status == 0) std::printf("exported version %lld\n", static_cast<long long>(version));
  return status;
}

}  // namespace

int RunExportCommand(const HostOptions& options, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("gatrix-host: export needs one folder\n", stderr);
    return 2;
  }
  return Export(options, args[0]);
}
