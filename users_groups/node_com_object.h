// The COM base of every navigator node class: the host reads nodes through their vtables only,
// so the IDispatch that their dual interfaces carry answers no type information and no names.
#pragma once

#include "platform/automation/idispatch.h"
#include "platform/com/com_object.h"

template <typename Derived, typename... Entries>
class NodeComObject : public ComObject<Derived, Entries...> {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    return E_NOTIMPL;
  }

 protected:
  NodeComObject() = default;
};
