// The four entry points through which a host loads, registers and asks for the extension's
// classes. They are the only symbols the extension exports.
#pragma once

#include "platform/com/unknown.h"

#define GATRIX_EXPORT extern "C" __attribute__((visibility("default")))

GATRIX_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object);
GATRIX_EXPORT HRESULT DllCanUnloadNow();
GATRIX_EXPORT HRESULT DllRegisterServer();
GATRIX_EXPORT HRESULT DllUnregisterServer();
