/*
 * Loads one string resource under the extension's module state, and answers empty for a negative
 * or unknown id.
 */
#include "module/resource_strings.h"

#include "module/extension_module.h"
#include "platform/resources/string_resources.h"

std::string LoadResourceString(int id) {
  ModuleStateScope state(ExtensionModuleState());
  std::string text;
  if (id < 0 || !LoadString(nullptr, static_cast<UINT>(id), &text)) return {};
  return text;
}
