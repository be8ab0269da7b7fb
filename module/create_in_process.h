// How the extension makes the objects it owns (nodes, records, sets, the host's containers):
// in process, by class id, through the COM runtime, so that a class registered by the host or
// a test stands in for ours.
#pragma once

#include "platform/com/com_ptr.h"
#include "platform/com/runtime.h"

template <typename T>
HRESULT CreateInProcess(REFCLSID clsid, ComPtr<T>* out) {
  return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IidOf<T>(),
                          out->ReleaseAndGetVoidAddress());
}
