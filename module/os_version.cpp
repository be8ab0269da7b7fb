/*
 * Answers IsWinNT with 1 when the system reports the NT platform and 0 otherwise.
 */
#include "module/os_version.h"

#include "module/extension_module.h"
#include "platform/system/os_version.h"

HRESULT ZAROsVersion::IsWinNT(LONG* is_win_nt) {
  ModuleStateScope state(ExtensionModuleState());
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  // An unreadable version gives S_FALSE and leaves the output unset.
  if (!GetVersionExA(&info)) return S_FALSE;
  if (is_win_nt == nullptr) return E_POINTER;
  *is_win_nt = info.dwPlatformId == VER_PLATFORM_WIN32_NT ? 1 : 0;
  return S_OK;
}
