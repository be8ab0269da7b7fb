/*
 * Answers whether a program is running by listing the all-digit entries of the process table
 * folder (/proc unless a test root is set). For each entry it reads the exe link, normalizes it
 * and compares it with the wanted base name or full path. The table root is shared state behind a
 * mutex, and each call copies it once, so a change to it while a scan is under way does not affect
 * that scan.
 */
#include "util/process_running.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <mutex>
#include <string_view>

#include "platform/com/hresult.h"
#include "util/debug_trace.h"
#include "util/file_codes.h"
#include "util/path_text.h"

namespace {

std::mutex g_table_mutex;
std::string g_table_root;  // empty: /proc

std::string ProcessTableRoot() {
  std::lock_guard lock(g_table_mutex);
  return g_table_root.empty() ? "/proc" : g_table_root;
}

// Only all-digit names are processes; other entries of the table are skipped.
bool IsProcessId(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name) {
    if (*name < '0' || *name > '9') return false;
  }
  return true;
}

// The executable of a process, normalized; empty when it cannot be read.
std::string ProcessExecutable(const std::string& table, const char* pid) {
  const std::string link = table + "/" + pid + "/exe";
  char target[PATH_MAX];
  const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
  // readlink writes no terminator, and a result that fills the whole buffer may be cut short, so
  // it counts as unreadable.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof target) return {};
  std::string path(target, static_cast<size_t>(length));
  // With flags 0, "/usr/bin/app" becomes "usr\bin\app". This is why the wanted text is joined with
  // "\" and the base name is cut after the last "\".
  NormalizeSeparators(&path, 0);
  return path;
}

}  // namespace

DWORD IsProcessRunning(const char* executable, const char* folder, BOOL* running) {
  std::string program = executable != nullptr ? executable : "";
  std::string place = folder != nullptr ? folder : "";
  NormalizeSeparators(&program, 0);
  NormalizeSeparators(&place, 0);
  if (running == nullptr || program.empty()) {
    Trace("IsProcessRunning('%s', '%s', %p) - Invalid parameter", program.c_str(), place.c_str(),
          static_cast<void*>(running));
    return ERROR_INVALID_PARAMETER;
  }
  const std::string table = ProcessTableRoot();
  DIR* processes = ::opendir(table.c_str());
  if (processes == nullptr) {
    const DWORD error = Win32ErrorFromErrno(errno);
    Trace("IsProcessRunning - EnumProcesses failed. Error:%lu", static_cast<unsigned long>(error));
    return error;
  }
  // For example, folder "/usr/bin" and executable "app" give "usr\bin\app".
  const std::string wanted = place.empty() ? program : place + "\\" + program;
  bool found = false;
  // The scan stops at the first match, or when readdir runs out of entries.
  while (!found) {
    const dirent* entry = ::readdir(processes);
    if (entry == nullptr) break;
    if (!IsProcessId(entry->d_name)) continue;
    const std::string path = ProcessExecutable(table, entry->d_name);
    if (path.empty()) continue;
    if (place.empty()) {
      const size_t last = path.find_last_of('\\');
      found = std::string_view(path).substr(last == std::string::npos ? 0 : last + 1) == wanted;
    } else {
      found = path == wanted;
    }
  }
  ::closedir(processes);
  *running = found ? TRUE : FALSE;
  Trace("IsProcessRunning('%s', '%s') result: %d", program.c_str(), place.c_str(), found ? 1 : 0);
  return ERROR_SUCCESS;
}

void SetProcessTableForTesting(std::string root) {
  std::lock_guard lock(g_table_mutex);
  g_table_root = std::move(root);
}
