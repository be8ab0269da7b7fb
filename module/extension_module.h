// The extension's module-wide state: start-up (run once, by the first entry point that needs
// it), the host framework object, the module state whose resource handle is the language
// library, and exit when the module is unloaded. Every COM method of the extension opens a
// ModuleStateScope on ExtensionModuleState() before it does anything else.
#pragma once

#include <string>

#include "hostapi/host_framework.h"
#include "platform/modules/module.h"
#include "platform/resources/module_state.h"

inline ModuleState* ExtensionModuleState() { return ThisModuleState(); }

// Runs start-up the first time it is called and answers its outcome then and ever after: S_OK,
// or E_FAIL when the language library could not be loaded.
HRESULT EnsureExtensionStarted();
// True once start-up has run and failed; such a module answers E_FAIL to every entry point.
bool ExtensionStartupFailed();

// The host's framework object, null when the host registers no such class or
// start-up has not run. Not a counted reference: the module holds it until exit.
IHostFramework* ExtensionHostFramework();

// The extension's own module and the file it was loaded from.
HINSTANCE ExtensionInstance();
std::string ExtensionModulePath();

inline constexpr char kLanguageLibraryBaseName[] = "Gatrix";
inline constexpr char kLanguageErrorCaption[] = "Access Control Error";
