// Texts of a resource module's string table, in UTF-8. A null module means the current module
// state's resource handle.
#pragma once

#include <string>

#include "platform/com/types.h"
#include "platform/modules/module.h"

// Copies the text, cut to size - 1 bytes at a UTF-8 character boundary, and a terminator.
// Returns the bytes copied without the terminator; 0 (and an empty buffer) when the id is missing.
int LoadString(HINSTANCE module, UINT id, char* buffer, int size);

// The whole text; false and an empty string when the id is missing.
bool LoadString(HINSTANCE module, UINT id, std::string* text);
