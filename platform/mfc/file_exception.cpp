#include "platform/mfc/file_exception.h"

#include <utility>

FileException::FileException(Cause cause, LONG os_error, std::string file_name)
    : cause_(cause), os_error_(os_error), file_name_(std::move(file_name)) {
  what_ = "file exception " + std::to_string(static_cast<int>(cause_)) + " for '" + file_name_ +
          "'";
}

// Defined here so that the type's identity lives in the platform library, which every module
// shares: an extension can then catch what another module threw.
FileException::~FileException() = default;
