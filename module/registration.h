// Registration of the object map's classes and of the type library under HKEY_CLASSES_ROOT,
// as the extension's DllRegisterServer and DllUnregisterServer do it.
#pragma once

#include <string>

#include "module/object_map.h"

// Writes the ProgID, version-independent ProgID and CLSID keys of every class, then the type
// library; stops at the first failure and answers it.
HRESULT RegisterObjectMap(const std::string& module_path);
// Removes what registration wrote for the classes; keys already missing are no fault, so the
// answer is always S_OK. HKEY_CLASSES_ROOT\CLSID and the type library stay.
HRESULT UnregisterObjectMap();

HRESULT RegisterObjectMapEntry(const ObjectMapEntry& entry, const std::string& module_path);
void UnregisterObjectMapEntry(const ObjectMapEntry& entry);
HRESULT RegisterTypeLibrary(const std::string& module_path);

inline constexpr char kTypeLibraryHelpString[] = "Gatrix 1.0 Type Library";
