#include "platform/registry/registry_file.h"

#include <cerrno>
#include <cstring>

#include "platform/registry/registry_state.h"
#include "platform/registry/registry_text.h"
#include "platform/system/host_files.h"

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

// Reads and parses the file into `tree` (left empty for a missing file).
LONG ReadTree(const std::string& path, RegistryTree* tree, RegistryFileError* error) {
  std::string text;
  switch (ReadHostFile(path, std::string::npos, &text)) {
    case HostFileRead::kRead:
      break;
    case HostFileRead::kMissing:
      return ERROR_SUCCESS;
    case HostFileRead::kNotRegular:
      return Failed(error, ERROR_CANTREAD, 0, path + " is not a regular file");
    case HostFileRead::kTooLarge:
    case HostFileRead::kFailed:
      return Failed(error, ERROR_CANTREAD, 0, SystemError("cannot read", path));
  }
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
  registry.content_version.fetch_add(1);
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
  HostFileLock lock(path);
  if (!lock.held()) return Failed(error, ERROR_CANTWRITE, 0, SystemError("cannot lock", path));
  RegistryTree merged;
  if (LONG status = ReadTree(path, &merged, error); status != ERROR_SUCCESS) {
    return status == ERROR_BADDB ? status : ERROR_CANTWRITE;
  }
  ReplayRegistryChanges(changes, &merged);
  if (const int failed = ReplaceHostFile(path, FormatRegistryText(merged)); failed != 0) {
    errno = failed;
    return Failed(error, ERROR_CANTWRITE, 0, SystemError("cannot write", path));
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
  registry.content_version.fetch_add(1);
}
