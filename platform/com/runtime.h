// The COM runtime's class look-up: creating objects by CLSID, the ProgID <-> CLSID mapping, and
// the in-process servers it loads. A class is found first among the factories this process
// registered itself (the host's own classes), then in the registry under
// HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32, whose default value names the module to load.
#pragma once

#include <string>
#include <vector>

#include "platform/com/unknown.h"

inline constexpr HRESULT CO_E_OBJISREG = MakeHresult(0x800401FB);

// Only in-process contexts are served; anything else answers REGDB_E_CLASSNOTREG.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void* server_info, REFIID riid,
                         void** object);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid,
                         void** object);

// The ProgID of a class: the one it was registered with in this process, else the default
// value of HKEY_CLASSES_ROOT\CLSID\{clsid}\ProgID. The text is CoTaskMemAlloc'd.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* prog_id);
// The reverse, ignoring ASCII case: this process's registrations, else
// HKEY_CLASSES_ROOT\<ProgID>\CLSID, else the class of the ProgID named by its CurVer subkey.
// An unknown ProgID answers CO_E_CLASSSTRING.
HRESULT CLSIDFromProgID(LPCOLESTR prog_id, CLSID* clsid);

// Makes a class of this process creatable by CLSID (and by its UTF-8 ProgID when one is given)
// until it is revoked. The runtime holds a reference to the factory meanwhile.
HRESULT RegisterClassFactory(REFCLSID clsid, IClassFactory* factory, const char* prog_id = nullptr);
// E_INVALIDARG when the class was not registered in this process.
HRESULT RevokeClassFactory(REFCLSID clsid);

// Unloads every loaded module whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();
// The paths of the modules loaded now, in load order (for diagnostics and tests).
std::vector<std::string> CoLoadedModulePaths();
