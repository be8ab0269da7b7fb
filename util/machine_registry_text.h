// Text values under HKEY_LOCAL_MACHINE as the product family's configuration keeps them: read
// into a buffer of a fixed size, written as REG_SZ into keys that must already exist.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/com/types.h"

// The text of a REG_SZ or REG_EXPAND_SZ value that fits `buffer_size` bytes with its
// terminator; none when the key or value is missing, of another type, or too long.
std::optional<std::string> ReadMachineText(const std::string& key, const char* value,
                                           size_t buffer_size);

// Writes the text and its terminator as REG_SZ; false when the key does not exist or the
// write fails. Keys are never created.
bool WriteMachineText(const std::string& key, const char* value, const std::string& text);

// The 4-byte REG_DWORD value; none for any other type or size.
std::optional<DWORD> ReadMachineDword(const std::string& key, const char* value);
