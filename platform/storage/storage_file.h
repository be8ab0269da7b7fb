// Whole-file reads and replacing writes for compound files, and the identity by which a writer
// tells that a file is still the one it read or wrote last.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/hresult.h"

struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modified_ns = 0;

  bool operator==(const FileIdentity&) const = default;
};

// The identity of `path` now (a missing file is an identity too).
HRESULT CurrentFileIdentity(const std::string& path, FileIdentity* identity);

// Reads the whole file and the identity of what was read.
HRESULT ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes,
                      FileIdentity* identity);

// Replaces the file with `bytes` while holding an exclusive flock on `<path>.lock`: written to a
// synced 0600 temporary file beside it, renamed over it. STG_E_NOTCURRENT, writing nothing,
// when the file's identity is no longer `*identity`; on success `*identity` is the new file's.
HRESULT ReplaceWholeFile(const std::string& path, const std::vector<uint8_t>& bytes,
                         FileIdentity* identity);

// Whether the folder that would hold `path` exists (STG_E_PATHNOTFOUND when not).
HRESULT CheckParentFolder(const std::string& path);

// The storage error for an errno of a file operation.
HRESULT StorageErrorFromErrno(int error, HRESULT otherwise);
