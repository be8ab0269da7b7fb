// Where the built binaries lie: ctest sets GATRIX_BIN to the build's bin folder; a test run by
// hand from that folder finds them in ".".
#pragma once

#include <cstdlib>
#include <string>

inline std::string BinPath(const char* name) {
  const char* bin = std::getenv("GATRIX_BIN");
  return std::string(bin != nullptr ? bin : ".") + "/" + name;
}
