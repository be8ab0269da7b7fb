// Arbitrary bytes read as a profile (ini) file: every kind of call must stay inside its buffer
// and terminate it, whatever the file holds.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/system/profile.h"

namespace {

void CheckValue(const char* buffer, DWORD size, DWORD count) {
  if (count >= size || buffer[count] != '\0') std::abort();
}

// A whole list ends in two NULs at count - 1 and count; a cut one has them at size - 2 and size - 1.
void CheckList(const char* buffer, DWORD size, DWORD count) {
  if (count >= size || buffer[count] != '\0') std::abort();
  if (count == 0 || buffer[count - 1] == '\0') return;
  if (count != size - 2 || buffer[count + 1] != '\0') std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = memfd_create("profile", MFD_CLOEXEC);
  if (fd < 0) return 0;
  size_t written = 0;
  while (written < size) {
    const ssize_t n = write(fd, data + written, size - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);

  for (DWORD buffer_size : {1u, 2u, 7u, 64u}) {
    char buffer[64];
    std::memset(buffer, 'X', sizeof buffer);
    CheckValue(buffer, buffer_size,
               GetPrivateProfileStringA("s", "k", "default", buffer, buffer_size, path.c_str()));
    CheckList(buffer, buffer_size,
              GetPrivateProfileStringA(nullptr, nullptr, "", buffer, buffer_size, path.c_str()));
    CheckList(buffer, buffer_size,
              GetPrivateProfileStringA("s", nullptr, "", buffer, buffer_size, path.c_str()));
  }
  GetPrivateProfileIntA("s", "k", 5, path.c_str());
  close(fd);
  return 0;
}
