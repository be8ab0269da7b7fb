// A stand-in for the MFC file exception: what went wrong (a cause), the operating system's code
// when there is one, and the file it concerns. Thrown by file helpers that report by exception.
#pragma once

#include <exception>
#include <string>

#include "platform/com/types.h"

class FileException : public std::exception {
 public:
  // The MFC causes; only some are raised here.
  enum Cause : int {
    kNone = 0,
    kGeneric = 1,
    kFileNotFound = 2,
    kBadPath = 3,
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
    kInvalidFile = 6,
    kRemoveCurrentDir = 7,
    kDirectoryFull = 8,
    kBadSeek = 9,
    kHardIO = 10,
    kSharingViolation = 11,
    kLockViolation = 12,
    kDiskFull = 13,
    kEndOfFile = 14,
  };

  // `os_error` is -1 when no operating-system code applies.
  FileException(Cause cause, LONG os_error, std::string file_name);
  ~FileException() override;

  Cause cause() const { return cause_; }
  LONG os_error() const { return os_error_; }
  const std::string& file_name() const { return file_name_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  Cause cause_;
  LONG os_error_;
  std::string file_name_;
  std::string what_;
};
