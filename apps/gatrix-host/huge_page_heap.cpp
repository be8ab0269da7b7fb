/*
 * Re-executes this program with the C library's heap on huge pages by appending
 * glibc.malloc.hugetlb=1 to GLIBC_TUNABLES, unless a sanitizer owns the heap, the variable already
 * names the tunable, or the C library is older than 2.35. The restarted program finds the tunable
 * named and returns at once, so the restart happens only once; when execv fails, the variable is
 * put back as it was.
 */
#include "apps/gatrix-host/huge_page_heap.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

namespace {

constexpr const char* kTunables = "GLIBC_TUNABLES";
constexpr const char* kHugePageTunable = "glibc.malloc.hugetlb";

// The tunable came with the C library 2.35.
bool LibraryReadsTunable() {
#if defined(__GLIBC__)
  int major = 0;
  int minor = 0;
  if (std::sscanf(gnu_get_libc_version(), "%d.%d", &major, &minor) != 2) return false;
  return major > 2 || (major == 2 && minor >= 35);
#else
  return false;
#endif
}

}  // namespace

void RunOnHugePageHeap(char** argv) {
  if (!kHeapIsTheCLibrarys) return;
  const char* given = std::getenv(kTunables);
  const std::optional<std::string> before =
      given != nullptr ? std::optional<std::string>(given) : std::nullopt;
  if ((before && before->find(kHugePageTunable) != std::string::npos) || !LibraryReadsTunable()) {
    return;
  }
  // Tunables already set are kept before a colon, so "x=1" becomes "x=1:glibc.malloc.hugetlb=1".
  const std::string value =
      (before && !before->empty() ? *before + ":" : std::string()) + kHugePageTunable + "=1";
  if (setenv(kTunables, value.c_str(), 1) != 0) return;
  execv("/proc/self/exe", argv);
  // Not started again: the environment is left as this program found it.
  if (before) {
    setenv(kTunables, before->c_str(), 1);
  } else {
    unsetenv(kTunables);
  }
}
