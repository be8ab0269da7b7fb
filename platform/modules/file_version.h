// The version strings of a module, read from the version note in its file rather than from the
// loaded image, so that a module's version can be checked without running any of its code.
#pragma once

#include <cstddef>
#include <string>

#include "platform/modules/module.h"

// Copies the value of `key` (for example "FileVersion") into the buffer, cut to size - 1 bytes
// at a UTF-8 character boundary and terminated. False, with an empty buffer, when the file
// cannot be read, has no version note, or the note has no such key.
bool GetFileVersionString(HMODULE module, const char* key, char* buffer, size_t size);
bool GetFileVersionString(const std::string& path, const char* key, char* buffer, size_t size);

// The whole value, for callers that keep it as a string.
bool ReadFileVersionValue(const std::string& path, const char* key, std::string* value);
