#include "permissions/new_set.h"

#include <utility>

HRESULT CreateNamedSet(ClassCreator create, BSTR name, REFIID iid, ComPtr<IZARACPermsObj>* set,
                       void** rights) {
  set->Reset();
  *rights = nullptr;
  if (create == nullptr) return CLASS_E_CLASSNOTAVAILABLE;
  ComPtr<IZARACPermsObj> created;
  if (HRESULT hr = create(nullptr, IidOf<IZARACPermsObj>(), created.ReleaseAndGetVoidAddress());
      FAILED(hr)) {
    return hr;
  }
  if (!created || FAILED(created->QueryInterface(iid, rights)) || *rights == nullptr) {
    *rights = nullptr;
    return E_NOINTERFACE;
  }
  // A new set has no owner, so nothing checks the name; an empty one stays unset.
  created->put_Name(name);
  *set = std::move(created);
  return S_OK;
}
