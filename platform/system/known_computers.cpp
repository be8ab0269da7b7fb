/*
 * Builds the list of known computers from a file named at run time plus this machine's name. The
 * path is kept behind a mutex and copied before reading, so the file itself is read without the
 * lock. The result is sorted with ASCII case ignored.
 */
#include "platform/system/known_computers.h"

#include <algorithm>
#include <fstream>
#include <mutex>

#include "platform/system/computer_name.h"
#include "platform/text/ascii_case.h"

namespace {

std::mutex& FileMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& FilePath() {
  static std::string path;
  return path;
}

std::string Trimmed(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const size_t last = line.find_last_not_of(" \t\r");
  // Only spaces, tabs and carriage returns are trimmed; the carriage return covers lines that end
  // in "\r\n".
  return line.substr(first, last - first + 1);
}

}  // namespace

void SetKnownComputersFile(std::string path) {
  std::lock_guard<std::mutex> lock(FileMutex());
  FilePath() = std::move(path);
}

std::string KnownComputersFile() {
  std::lock_guard<std::mutex> lock(FileMutex());
  return FilePath();
}

std::vector<std::string> KnownComputers() {
  std::vector<std::string> names;
  const std::string path = KnownComputersFile();
  if (!path.empty()) {
    // A file that cannot be opened yields no lines, which leaves only this machine's name.
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
      std::string name = Trimmed(line);
      if (name.empty() || name[0] == '#') continue;
      names.push_back(std::move(name));
    }
  }
  const std::string own = GetComputerName();
  const bool listed = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
    return EqualsIgnoringAsciiCase(name, own);
  });
  // An empty computer name, as when the system gives no host name, is never added.
  if (!own.empty() && !listed) names.push_back(own);
  // The sort is stable, so names equal apart from case ("ALPHA", "alpha") keep their file order.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return LowerAscii(a) < LowerAscii(b);
  });
  return names;
}
