// IDispatch's four operations answering E_NOTIMPL, under a dual interface, for doubles whose
// tests call the interface's own operations only.
//
//   struct WidgetStubs : DispatchStubs<IWidget> { ... the interface's operations ... };
#pragma once

#include "platform/automation/idispatch.h"

template <typename Interface>
struct DispatchStubs : Interface {
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
};
