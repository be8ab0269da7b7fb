// What a fuzz target that drives the extension's own classes needs for a whole run: every class
// of the object map registered in this process as a host registers them, the language library
// beside the target as the extension's resources, and the extension's debug output kept out of
// the fuzzer's.
#pragma once

#include <unistd.h>

#include <climits>
#include <string>

#include "module/extension_module.h"
#include "platform/modules/module.h"
#include "platform/system/trace.h"
#include "tests/support/extension_classes.h"

inline void FuzzCheck(bool condition) {
  if (!condition) __builtin_trap();
}

inline void PrepareExtensionInProcess() {
  static ExtensionClasses classes;
  static const bool quiet = (SetTraceSink([](std::string_view) {}), true);
  (void)quiet;
  static HMODULE language = [] {
    char path[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    const std::string exe(path, length > 0 ? static_cast<size_t>(length) : 0);
    HMODULE library = LoadLibrary((exe.substr(0, exe.rfind('/')) + "/Gatrix.ENU").c_str());
    ExtensionModuleState()->resource_handle = library;
    return library;
  }();
  FuzzCheck(language != nullptr);
}
