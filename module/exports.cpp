/*
 * Holds the exported entry points. All but DllCanUnloadNow run start-up first and answer E_FAIL if
 * it failed; each then enters the module state before it touches the object map.
 */
#include "module/exports.h"

#include "module/extension_module.h"
#include "module/object_map.h"
#include "module/registration.h"
#include "platform/com/module_counts.h"

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (FAILED(EnsureExtensionStarted())) return E_FAIL;
  ModuleStateScope state(ExtensionModuleState());
  const ObjectMapEntry* entry = FindObjectMapEntry(clsid);
  if (entry == nullptr) return CLASS_E_CLASSNOTAVAILABLE;
  return GetObjectMapClassObject(*entry, riid, object);
}

HRESULT DllCanUnloadNow() {
  // This call never starts the extension. An unstarted module answers from the module's object
  // counts alone.
  ModuleStateScope state(ExtensionModuleState());
  // A module whose start-up failed holds nothing and serves nothing.
  if (ExtensionStartupFailed()) return S_OK;
  return ThisModule().CanUnload() ? S_OK : S_FALSE;
}

HRESULT DllRegisterServer() {
  if (FAILED(EnsureExtensionStarted())) return E_FAIL;
  ModuleStateScope state(ExtensionModuleState());
  return RegisterObjectMap(ExtensionModulePath());
}

HRESULT DllUnregisterServer() {
  if (FAILED(EnsureExtensionStarted())) return E_FAIL;
  ModuleStateScope state(ExtensionModuleState());
  return UnregisterObjectMap();
}
