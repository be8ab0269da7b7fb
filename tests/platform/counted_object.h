// A dispatch object that does nothing but count references, so the VARIANT and SAFEARRAY tests
// can show that every reference they take is given back.
#pragma once

#include "platform/automation/idispatch.h"
#include "platform/com/com_object.h"

class CountedObject : public ComObject<CountedObject, IDispatch> {
 public:
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  ULONG Refs() {
    AddRef();
    return Release();
  }

  static ComPtr<CountedObject> Make() {
    ComPtr<CountedObject> object;
    CreateObject(&object);
    return object;
  }
};
