// Persistence of the process's registry in one REGEDIT4 text file, for the host. Loading
// replaces the registry's content and binds it to the file; saving merges this process's own
// changes since the load or the last save into whatever the file holds now, so processes that
// share the file never lose each other's changes.
#pragma once

#include <cstddef>
#include <string>

#include "platform/com/types.h"

struct RegistryFileError {
  size_t line = 0;      // line of a damaged file, 0 when the fault is not in the text
  std::string message;  // says what went wrong, with the file and line
};

// Reads `path` into the registry. A missing file gives an empty registry (the first save
// creates it). A damaged file answers ERROR_BADDB and leaves the registry as it was; a file
// that cannot be read answers ERROR_CANTREAD. Keys opened before the load see ERROR_KEY_DELETED.
LONG RegistryLoadFile(const std::string& path, RegistryFileError* error = nullptr);

// Writes this process's sets and deletes since the load or last save into the bound file:
// under an exclusive lock on "<file>.lock" it reads the file again, applies them, writes
// "<file>.tmp" (mode 0600) and renames it over the file. Nothing is written when nothing
// changed. ERROR_BADDB when the file became damaged, ERROR_CANTWRITE for every other failure
// (no file bound included); the changes are kept for the next attempt. Volatile keys are never
// saved. The in-memory registry stays as it is: it does not take in other processes' changes.
LONG RegistrySaveFile(RegistryFileError* error = nullptr);

// Empties the registry, forgets its changes and unbinds the file (hosts at reset, and tests).
void RegistryClear();
