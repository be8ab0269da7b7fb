// Loaded shared objects as module handles: load by path, look up symbols, and find the file a
// module (or an address inside one) came from. The extension uses it for its language library
// and the host for the extensions it loads.
#pragma once

#include <string>

#include "platform/com/types.h"

// Opaque: a module handle remembers the loader's handle and the path it was loaded from.
struct ModuleHandle;
using HMODULE = ModuleHandle*;
using HINSTANCE = HMODULE;

// Loads with every symbol bound now and kept local to the module. Loading a module that is
// already loaded returns the same handle and counts one more load. Null on failure.
HMODULE LoadLibrary(const char* path);

// Undoes one LoadLibrary. After the last one the handle answers nothing (no symbols, no path)
// and its value is never given to another module.
BOOL FreeLibrary(HMODULE module);

void* GetProcAddress(HMODULE module, const char* name);

// The module that holds the given code or data address, without counting a load (so it is never
// freed); null when the address lies in no loaded module. Like any module handle it may be used
// only while its module stays loaded. A shared object finds its own file this way.
HMODULE GetModuleHandleFromAddress(const void* address);

// The full path of the module (a null module means the executable), empty on failure.
std::string GetModuleFilePath(HMODULE module);
