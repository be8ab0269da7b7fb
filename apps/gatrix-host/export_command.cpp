// gatrix-host export DIR: writes the committed data set's four streams into DIR as files of the
// streams' names (mode 0600), without loading the extension; it only reads, so the store is
// opened read-only. DIR never shows files of two versions: every stream is first written whole
// into a new temporary file in DIR, and only when all are written are they renamed over the
// names; on a failure before that the old files stay as they were and the temporaries go. A
// stream the data set lacks has no file afterwards. Nothing is written through a symbolic link,
// and a name held by anything but a regular file stops the export before anything is written.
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
#include "apps/gatrix-host/outside_files.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "hostapi/gdx_storage.h"

namespace {

// One of the four names: the stream to write under it (null when the data set lacks it) and the
// temporary file that holds it until the export is complete.
struct ExportFile {
  const char* name;
  const StoredStream* stream = nullptr;
  std::string temporary;
};

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

void RemoveTemporaries(int dir_fd, std::vector<ExportFile>& files) {
  for (ExportFile& file : files) {
    if (!file.temporary.empty()) unlinkat(dir_fd, file.temporary.c_str(), 0);
    file.temporary.clear();
  }
}

// Puts the written files in place of the old ones and removes the files of streams the data set
// lacks. Everything that can fail for a foreseeable reason was checked before.
bool Replace(int dir_fd, std::vector<ExportFile>& files, std::string* error) {
  for (ExportFile& file : files) {
    if (file.stream == nullptr) continue;
    if (renameat(dir_fd, file.temporary.c_str(), dir_fd, file.name) != 0) {
      *error = SystemError(std::string("cannot put ") + file.name + " in place");
      return false;
    }
    file.temporary.clear();
  }
  for (const ExportFile& file : files) {
    if (file.stream == nullptr && unlinkat(dir_fd, file.name, 0) != 0 && errno != ENOENT) {
      *error = SystemError(std::string("cannot remove ") + file.name);
      return false;
    }
  }
  if (fsync(dir_fd) != 0) {
    *error = SystemError("cannot write the folder");
    return false;
  }
  return true;
}

bool ExportInto(int dir_fd, std::vector<ExportFile>& files, std::string* error) {
  for (const ExportFile& file : files) {
    if (!MayReplaceFile(dir_fd, file.name, error)) return false;
  }
  for (ExportFile& file : files) {
    if (file.stream != nullptr &&
        !WriteTemporaryFile(dir_fd, file.name, file.stream->data, &file.temporary, error)) {
      return false;
    }
  }
  return Replace(dir_fd, files, error);
}

}  // namespace

int RunExportCommand(const HostOptions& options, const CommandArgs& args) {
  const std::string& dir = args.at(0);
  ComPtr<GdxLocal> local;
  std::string error;
  if (!OpenHostStore(options, StoreUse::kRead, &local, &error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return kExitFailed;
  }
  std::vector<StoredStream> streams;
  int64_t version = 0;
  // What everyone reads: a holder's changes are exported once they are checked in.
  const HRESULT hr =
      local->store().ReadCheckedInDocument(kDataSetFolder, kDataSetDocument, &streams, &version);
  local->Shutdown();
  if (hr == GDX_E_ITEMNOTFOUND || hr == STG_E_FILENOTFOUND) {
    std::fputs("gatrix-host: the store holds no access-control data set\n", stderr);
    return kExitFailed;
  }
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: cannot read the data set: %s\n", ResultText(hr).c_str());
    return kExitFailed;
  }
  std::vector<ExportFile> files;
  for (const char* name : kDataSetStreams) {
    files.push_back({name, nullptr, {}});
    for (const StoredStream& s : streams) {
      if (FoldStoreName(s.name) == FoldStoreName(name)) files.back().stream = &s;
    }
  }

  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "gatrix-host: cannot create %s: %s\n", EscapeField(dir).c_str(),
                 std::strerror(errno));
    return kExitFailed;
  }
  const int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) {
    std::fprintf(stderr, "gatrix-host: cannot open %s: %s\n", EscapeField(dir).c_str(),
                 std::strerror(errno));
    return kExitFailed;
  }
  const bool ok = ExportInto(dir_fd, files, &error);
  RemoveTemporaries(dir_fd, files);
  close(dir_fd);
  if (!ok) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return kExitFailed;
  }
  for (const ExportFile& file : files) {
    if (file.stream == nullptr) {
      std::printf("%-12s not in the data set\n", file.name);
    } else {
      std::printf("%-12s %zu bytes\n", file.name, file.stream->data.size());
    }
  }
  std::printf("exported version %lld\n", static_cast<long long>(version));
  return std::fflush(stdout) == 0 ? kExitDone : kExitFailed;
}
