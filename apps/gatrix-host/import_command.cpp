// gatrix-host import DIR: commits the four stream files of DIR as a new version of the data set
// in one transaction, without loading the extension. Only the user who holds the check-out on
// this machine may do so. The files are outside input: each must be a regular file within the
// store's stream size limit, and nothing is written unless all four are read whole.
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
#include "host/store_stream.h"
#include "hostapi/gdx_storage.h"

namespace {

// Reads `name` from the folder `dir_fd`; false with a message.
bool ReadStreamFile(int dir_fd, const char* name, std::vector<uint8_t>* bytes,
                    std::string* error) {
  const int fd = openat(dir_fd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *error = std::string("cannot open ") + name + ": " + std::strerror(errno);
    return false;
  }
  struct stat st = {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (!ok) *error = std::string(name) + " is not a regular file";
  if (ok && static_cast<uint64_t>(st.st_size) > kMaxDocumentStreamSize) {
    *error = std::string(name) + " holds " + std::to_string(st.st_size) +
             " bytes, more than the store's stream limit of " +
             std::to_string(kMaxDocumentStreamSize);
    ok = false;
  }
  // The size is only a first guess: the file may grow while it is read, never past the limit.
  uint8_t buffer[65536];
  while (ok) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = std::string("cannot read ") + name + ": " + std::strerror(errno);
      ok = false;
    } else if (n == 0) {
      break;
    } else if (bytes->size() + static_cast<size_t>(n) > kMaxDocumentStreamSize) {
      *error = std::string(name) + " grew past the store's stream limit while it was read";
      ok = false;
    } else {
      bytes->insert(bytes->end(), buffer, buffer + n);
    }
  }
  close(fd);
  return ok;
}

std::string HolderText(const StoreItemRecord& item) {
  if (!item.holder_user) return "nobody holds it";
  return "it is held by " + *item.holder_user + " on " + item.holder_machine.value_or("?");
}

int Import(const HostOptions& options, const std::string& dir) {
  const int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) {
    std::fprintf(stderr, "gatrix-host: cannot open %s: %s\n", dir.c_str(), std::strerror(errno));
    return 1;
  }
  std::vector<StoredStream> streams;
  std::string error;
  bool ok = true;
  for (const char* name : kDataSetStreams) {
    streams.push_back({name, {}});
    if (!ReadStreamFile(dir_fd, name, &streams.back().data, &error)) {
      ok = false;
      break;
    }
  }
  close(dir_fd);
  if (!ok) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return 1;
  }

  ComPtr<GdxLocal> local;
  if (!OpenHostStore(options, &local, &error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return 1;
  }
  ProjectStore& store = local->store();
  StoreItemRecord item;
  HRESULT hr = store.FindItem(kDataSetFolder, kDataSetDocument, &item);
  if (hr == GDX_E_ITEMNOTFOUND) {
    local->Shutdown();
    std::fprintf(stderr, "gatrix-host: refused: %s does not hold the check-out: the store has no"
                 " data set\n", options.user.c_str());
    return 1;
  }
  if (SUCCEEDED(hr) && store.CheckOutStateOf(item) != kGdxCheckedOutByMe) {
    local->Shutdown();
    std::fprintf(stderr, "gatrix-host: refused: %s does not hold the check-out on %s: %s\n",
                 options.user.c_str(), store.machine().c_str(), HolderText(item).c_str());
    return 1;
  }
  // The commit checks the holder again in its own transaction, so a check-in between the check
  // above and the commit refuses the import rather than slipping past it.
  int64_t base_version = 0;
  int64_t version = 0;
  if (SUCCEEDED(hr)) hr = store.CreateDocument(kDataSetFolder, kDataSetDocument, false, &base_version);
  if (SUCCEEDED(hr)) {
    hr = store.CommitDocument(kDataSetFolder, kDataSetDocument, base_version, streams, &version);
  }
  local->Shutdown();
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: the import was not committed: %s\n", HresultText(hr).c_str());
    return 1;
  }
  for (const StoredStream& stream : streams) {
    std::printf("%-12s %zu bytes\n", stream.name.c_str(), stream.data.size());
  }
  std::printf("committed version %lld\n", static_cast<long long>(version));
  return 0;
}

}  // namespace

int RunImportCommand(const HostOptions& options, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("gatrix-host: import needs one folder\n", stderr);
    return 2;
  }
  return Import(options, args[0]);
}
