// Files outside the store that commands read (outside input: a regular file within a size limit;
// a link, FIFO or device is refused without being opened) and write (never through a symbolic
// link, never over anything but a regular file, the old file kept until the new one is whole on
// disk).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How large a file may be, and the words that name the limit in messages.
struct FileLimit {
  size_t bytes;
  const char* more_than;  // "... holds N bytes, more than <more_than> (L bytes)"
  const char* grew_past;  // "... grew past <grew_past> (L bytes) while it was read"
};

// Opens `name` in the folder `dir_fd` for reading once it is found, without following a link,
// to be a regular file, and checks that the file opened is that one and within the limit; false
// with a message (a descriptor in `*fd` is the caller's to close).
bool OpenLimitedFile(int dir_fd, const char* name, const FileLimit& limit, int* fd,
                     std::string* error);
// Reads the whole file, refusing it when it grows past the limit while it is read.
bool ReadLimitedFile(int fd, const char* name, const FileLimit& limit,
                     std::vector<uint8_t>* bytes, std::string* error);
// Both, for a path.
bool ReadOutsideFile(const std::string& path, const FileLimit& limit,
                     std::vector<uint8_t>* bytes, std::string* error);

// Whether `name` in `dir_fd` may be replaced: nothing or a regular file holds it.
bool MayReplaceFile(int dir_fd, const char* name, std::string* error);
// Writes `bytes` into a new file of a fresh name in `dir_fd` (mode 0600, on disk before the
// call returns); `*temporary` names it.
bool WriteTemporaryFile(int dir_fd, const char* name, const std::vector<uint8_t>& bytes,
                        std::string* temporary, std::string* error);
// Puts `bytes` at `path` through a temporary file renamed over it.
bool WriteOutsideFile(const std::string& path, const std::vector<uint8_t>& bytes,
                      std::string* error);
