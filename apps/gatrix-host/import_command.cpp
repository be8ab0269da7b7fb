// gatrix-host import DIR: commits the four stream files of DIR as a new version of the data set
// in one transaction. Only a logged-in user who holds the check-out on this machine may do so,
// and the restore is audited in the commit that stores it. The files are outside input: each
// must be a regular file within the store's stream size limit, the extension's own readers must
// read them whole (import_check.h), and nothing is written unless all of that holds.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "apps/gatrix-host/host_settings.h"
#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/data_set_files.h"
#include "apps/gatrix-host/host_audit_entry.h"
#include "apps/gatrix-host/host_store.h"
#include "apps/gatrix-host/import_check.h"
#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/outside_files.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "host/store_stream.h"
#include "hostapi/gdx_storage.h"

namespace {

// One of the four files, opened and found fit to read.
struct ImportFile {
  const char* name;
  int fd = -1;
};

constexpr FileLimit kStreamFileLimit = {kMaxDocumentStreamSize, "the store keeps in one stream",
                                        "the store's limit for one stream"};

// Reads the four files of `dir` in the data set's order; nothing is read unless all four are fit.
bool ReadStreamFiles(const std::string& dir, std::vector<StoredStream>* streams,
                     std::string* error) {
  const int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) {
    *error = "cannot open " + EscapeField(dir) + ": " + std::strerror(errno);
    return false;
  }
  std::vector<ImportFile> files;
  bool ok = true;
  for (const char* name : kDataSetStreams) {
    files.push_back({name, -1});
    if (!OpenLimitedFile(dir_fd, name, kStreamFileLimit, &files.back().fd, error)) {
      ok = false;
      break;
    }
  }
  for (const ImportFile& file : files) {
    if (!ok) break;
    streams->push_back({file.name, {}});
    ok = ReadLimitedFile(file.fd, file.name, kStreamFileLimit, &streams->back().data, error);
  }
  for (const ImportFile& file : files) {
    if (file.fd >= 0) close(file.fd);
  }
  close(dir_fd);
  return ok;
}

// The folder as the audit record names it: absolute, so that it says where the data came from
// whatever the folder the command ran in.
std::string RestoredFrom(const std::string& dir) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(dir, ignored);
  return absolute.empty() ? dir : absolute.lexically_normal().string();
}

int Import(const HostOptions& options, const std::string& dir) {
  std::vector<StoredStream> streams;
  std::string error;
  if (!ReadStreamFiles(dir, &streams, &error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return kExitFailed;
  }

  ComPtr<GdxLocal> local;
  if (!OpenHostStore(options, StoreUse::kWrite, &local, &error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return kExitFailed;
  }
  ProjectStore& store = local->store();
  StoreItemRecord item;
  HRESULT hr = store.FindItem(kDataSetFolder, kDataSetDocument, &item);
  if (hr == GDX_E_ITEMNOTFOUND) {
    local->Shutdown();
    std::fprintf(stderr, "gatrix-host: refused: %s does not hold the check-out: the store has no"
                 " data set\n", EscapeField(options.user).c_str());
    return kExitFailed;
  }
  if (SUCCEEDED(hr) && store.CheckOutStateOf(item) != kGdxCheckedOutByMe) {
    local->Shutdown();
    std::fprintf(stderr, "gatrix-host: refused: %s does not hold the check-out on %s\n",
                 EscapeField(options.user).c_str(), EscapeField(store.machine()).c_str());
    return kExitFailed;
  }
  // Bytes the extension cannot read would become a data set that nobody can log in to.
  if (SUCCEEDED(hr)) {
    std::string unreadable;
    if (!FindUnreadableStream(options, streams, &unreadable, &error)) {
      local->Shutdown();
      std::fprintf(stderr, "gatrix-host: the import was not checked: %s\n", error.c_str());
      return kExitFailed;
    }
    if (!unreadable.empty()) {
      local->Shutdown();
      std::fprintf(stderr,
                   "gatrix-host: refused: the stream %s cannot be read by the extension; the"
                   " data set was left as it was\n",
                   unreadable.c_str());
      return kExitFailed;
    }
  }
  // The commit checks the holder again in its own transaction, so a check-in between the check
  // above and the commit refuses the import rather than slipping past it.
  int64_t base_version = 0;
  int64_t version = 0;
  if (SUCCEEDED(hr)) {
    hr = store.CreateDocument(kDataSetFolder, kDataSetDocument, false, &base_version);
  }
  // The record waits for the commit and is written in its transaction: a restore that was not
  // stored leaves none.
  if (SUCCEEDED(hr) && HostAuditEnabled()) {
    hr = local->audit_log().Defer(HostAuditEntry(
        "Restore", "The access-control data was restored from " + RestoredFrom(dir)));
  }
  if (SUCCEEDED(hr)) {
    hr = store.CommitDocument(kDataSetFolder, kDataSetDocument, base_version, streams, &version);
  }
  local->Shutdown();
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: the import was not committed: %s\n", ResultText(hr).c_str());
    return kExitFailed;
  }
  for (const StoredStream& stream : streams) {
    std::printf("%-12s %zu bytes\n", stream.name.c_str(), stream.data.size());
  }
  std::printf("committed version %lld\n", static_cast<long long>(version));
  return kExitDone;
}

}  // namespace

int RunImportCommand(const HostOptions& options, const CommandArgs& args) {
  if (!LogsIn(options)) return RefuseWithoutLogin("import");
  return RunLoggedIn(options,
                     [&](const HostOptions& logged_in) { return Import(logged_in, args.at(0)); });
}
