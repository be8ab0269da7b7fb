/*
 * Finds the window handle of the host's main window through the extension's framework object; any
 * failed step gives null.
 */
#include "module/main_window.h"

#include "module/extension_module.h"

HWND HostMainWindow() {
  IHostFramework* framework = ExtensionHostFramework();
  IZARMainWindow* window = nullptr;  // not counted: the framework object keeps it
  if (framework == nullptr || framework->GetMainWindow(&window) != S_OK || window == nullptr) {
    return nullptr;
  }
  HWND handle = nullptr;
  if (FAILED(window->GetHwnd(&handle))) return nullptr;
  return handle;
}
