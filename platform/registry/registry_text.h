// The registry file's text: REGEDIT4, UTF-8, one "[ROOT\key\...]" section per key followed by
// its values ("name" or @ for the default value, then "text", dword:xxxxxxxx, hex:.. for binary
// data, hex(2):.. for REG_EXPAND_SZ as UTF-16LE with its terminator, hex(N):.. for other types).
// Used by the registry's load and save and by the file's fuzz target.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/registry/registry_key.h"

struct RegistryParseError {
  size_t line = 0;  // 1-based line of the fault
  std::string message;
};

// Reads the text into `tree`, which should be fresh: on failure it holds part of the text and
// is to be thrown away. Accepts a UTF-8 byte-order mark, CRLF line ends, ";" comment lines,
// blank lines, and hex data continued on the next line by a "\" at the end of the line.
bool ParseRegistryText(std::string_view text, RegistryTree* tree, RegistryParseError* error);

// Writes every non-volatile key and value in enumeration order. A root appears only when it
// holds values; every other key appears even when empty, so that it survives a reload.
std::string FormatRegistryText(const RegistryTree& tree);
