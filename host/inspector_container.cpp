/*
 * Keeps an ordered list of dispatch objects and an intersect flag: callers insert and clear,
 * readers take the count and fetch by index, and each held pointer keeps its object alive until
 * cleared.
 */
#include "host/inspector_container.h"

HRESULT DispatchContainer::InsertAt(LONG index, IDispatch* object) {
  if (object == nullptr) return E_POINTER;
  // An index equal to the count appends.
  if (index < 0 || static_cast<size_t>(index) > objects_.size()) return E_INVALIDARG;
  objects_.insert(objects_.begin() + index, ComPtr<IDispatch>(object));
  return S_OK;
}

HRESULT DispatchContainer::Clear() {
  // Releases run when the local list goes out of scope, after the member is already empty.
  std::vector<ComPtr<IDispatch>> gone = std::move(objects_);
  objects_.clear();
  return S_OK;
}

HRESULT DispatchContainer::SetIntersect(BOOL intersect) {
  intersect_ = intersect ? 1 : 0;
  return S_OK;
}

HRESULT DispatchContainer::GetCount(LONG* count) {
  if (count == nullptr) return E_POINTER;
  *count = static_cast<LONG>(objects_.size());
  return S_OK;
}

// The output is nulled first, so any failure leaves it null.
HRESULT DispatchContainer::GetAt(LONG index, IDispatch** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (index < 0 || static_cast<size_t>(index) >= objects_.size()) return E_INVALIDARG;
  return objects_[static_cast<size_t>(index)].CopyTo(object);
}

HRESULT DispatchContainer::GetIntersect(BOOL* intersect) {
  if (intersect == nullptr) return E_POINTER;
  *intersect = intersect_;
  return S_OK;
}

HRESULT CreateDispatchContainer(IUnknown* outer, REFIID riid, void** object) {
  return DispatchContainer::CreateInstance(outer, riid, object);
}
