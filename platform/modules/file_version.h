// The version strings of a module, read from the version note in its file rather than from the
// loaded image, so that a module's version can be checked without running any of its code.
#pragma once

#include <string>

// The value of `key` (for example "FileVersion"). False, with an empty value, when the file
// cannot be read, has no version note, or the note has no such key.
bool ReadFileVersionValue(const std::string& path, const char* key, std::string* value);
