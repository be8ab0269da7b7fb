#include "module/exports.h"

// No class of the extension can be created yet: the object map arrives with the module entry.
HRESULT DllGetClassObject(REFCLSID, REFIID, void** object) {
  if (object != nullptr) *object = nullptr;
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT DllCanUnloadNow() { return S_OK; }

HRESULT DllRegisterServer() { return E_NOTIMPL; }

HRESULT DllUnregisterServer() { return E_NOTIMPL; }
