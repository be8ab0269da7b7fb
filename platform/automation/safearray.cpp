/*
 * Implements one-dimensional safe arrays that hold one element type each. Creation zero-fills
 * storage, values are copied in and out by element type, and destruction clears every element
 * before freeing. CopyElement and ClearElement hold the type switch that every operation shares:
 * BSTRs are duplicated or freed, interface pointers are AddRef'd or Released, VARIANTs go through
 * VariantCopy or VariantClear, and other types are copied as bytes. SafeArrayAccessData raises a
 * lock count that SafeArrayUnaccessData must lower before SafeArrayDestroy will free the array.
 */
#include "platform/automation/safearray.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/automation/idispatch.h"
#include "platform/automation/variant.h"

namespace {

// Resolves an index to the element's address; null when out of bounds.
void* ElementAt(SAFEARRAY* array, const LONG* indices) {
  // The subtraction is done in 64 bits so it cannot wrap. With lower bound 1 and 3 elements, index
  // 3 gives offset 2 (the last slot) and index 0 gives -1, which returns null.
  const int64_t offset =
      static_cast<int64_t>(indices[0]) - static_cast<int64_t>(array->rgsabound[0].lLbound);
  if (offset < 0 || offset >= static_cast<int64_t>(array->rgsabound[0].cElements)) return nullptr;
  return static_cast<unsigned char*>(array->pvData) +
         static_cast<size_t>(offset) * array->cbElements;
}

// Copies one element from `from` (an element or a caller's value) into the empty slot `to`.
HRESULT CopyElement(VARTYPE vt, void* to, const void* from, size_t size) {
  switch (vt) {
    case VT_BSTR: {
      BSTR source = *static_cast<const BSTR*>(from);
      BSTR copy = nullptr;
      if (source != nullptr) {
        // The copy is made by byte length, not as a zero-terminated string, so embedded nulls
        // survive; a null BSTR stays null.
        copy = SysAllocStringByteLen(reinterpret_cast<const char*>(source),
                                     SysStringByteLen(source));
        if (copy == nullptr) return E_OUTOFMEMORY;
      }
      *static_cast<BSTR*>(to) = copy;
      return S_OK;
    }
    case VT_UNKNOWN:
    case VT_DISPATCH: {
      IUnknown* source = vt == VT_UNKNOWN ? *static_cast<IUnknown* const*>(from)
                                          : *static_cast<IDispatch* const*>(from);
      // The copy shares the pointer, so it takes its own reference before the pointer bits are
      // written.
      if (source) source->AddRef();
      std::memcpy(to, from, sizeof(void*));
      return S_OK;
    }
    case VT_VARIANT:
      // The target slot holds no VARIANT yet, so it is initialized before VariantCopy writes into
      // it.
      VariantInit(static_cast<VARIANT*>(to));
      return VariantCopy(static_cast<VARIANT*>(to), static_cast<const VARIANT*>(from));
    default:
      std::memcpy(to, from, size);
      return S_OK;
  }
}

void ClearElement(VARTYPE vt, void* element) {
  switch (vt) {
    case VT_BSTR:
      SysFreeString(*static_cast<BSTR*>(element));
      *static_cast<BSTR*>(element) = nullptr;
      break;
    case VT_UNKNOWN:
      if (IUnknown* p = *static_cast<IUnknown**>(element)) p->Release();
      *static_cast<IUnknown**>(element) = nullptr;
      break;
    case VT_DISPATCH:
      if (IDispatch* p = *static_cast<IDispatch**>(element)) p->Release();
      *static_cast<IDispatch**>(element) = nullptr;
      break;
    case VT_VARIANT:
      VariantClear(static_cast<VARIANT*>(element));
      break;
    default:
      break;
  }
}

}  // namespace

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lower_bound, ULONG count) {
  const UINT size = VariantElementSize(vt);
  if (size == 0) return nullptr;
  // Rejects counts whose total size overflows 32 bits; with 16-byte elements, at most 268435455
  // fit.
  if (count > std::numeric_limits<uint32_t>::max() / size) return nullptr;
  // Every index must be a LONG, the upper bound included.
  if (count > 0 && static_cast<int64_t>(lower_bound) + count - 1 >
                       std::numeric_limits<LONG>::max()) {
    return nullptr;
  }
  auto* array = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
  if (array == nullptr) return nullptr;
  // Zeroed storage is a valid empty value for every element type (null BSTR, VT_EMPTY).
  array->pvData = std::calloc(count == 0 ? 1 : count, size);
  // A count of 0 still allocates one element, so null here always means the allocation failed.
  if (array->pvData == nullptr) {
    std::free(array);
    return nullptr;
  }
  array->cDims = 1;
  array->cbElements = size;
  array->vt = vt;
  array->rgsabound[0] = {count, lower_bound};
  return array;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (array == nullptr) return S_OK;
  // The data may still be in use through SafeArrayAccessData, so a locked array is refused instead
  // of freed.
  if (array->cLocks > 0) return DISP_E_ARRAYISLOCKED;
  auto* data = static_cast<unsigned char*>(array->pvData);
  for (ULONG i = 0; i < array->rgsabound[0].cElements; ++i) {
    ClearElement(array->vt, data + static_cast<size_t>(i) * array->cbElements);
  }
  std::free(array->pvData);
  std::free(array);
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* source, SAFEARRAY** copy) {
  if (copy == nullptr) return E_INVALIDARG;
  *copy = nullptr;
  // A null source gives a null copy with S_OK. Otherwise the copy keeps the source's type, lower
  // bound and count.
  if (source == nullptr) return S_OK;
  SAFEARRAY* target = SafeArrayCreateVector(source->vt, source->rgsabound[0].lLbound,
                                            source->rgsabound[0].cElements);
  if (target == nullptr) return E_OUTOFMEMORY;
  auto* from = static_cast<unsigned char*>(source->pvData);
  auto* to = static_cast<unsigned char*>(target->pvData);
  for (ULONG i = 0; i < source->rgsabound[0].cElements; ++i) {
    const size_t at = static_cast<size_t>(i) * source->cbElements;
    if (HRESULT hr = CopyElement(source->vt, to + at, from + at, source->cbElements); FAILED(hr)) {
      // The target's elements that were not copied are still zero, which clearing treats as empty,
      // so destroying the partial target is sound.
      SafeArrayDestroy(target);
      return hr;
    }
  }
  *copy = target;
  return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, void* value) {
  if (array == nullptr || indices == nullptr) return E_INVALIDARG;
  void* slot = ElementAt(array, indices);
  if (slot == nullptr) return DISP_E_BADINDEX;
  // BSTR and interface elements are passed by value, everything else by address.
  const void* from = value;
  BSTR bstr = nullptr;
  IUnknown* unknown = nullptr;
  // A BSTR or interface value is stored in a local so that CopyElement can read it through an
  // address, like any other element.
  if (array->vt == VT_BSTR) {
    bstr = static_cast<BSTR>(value);
    from = &bstr;
  } else if (array->vt == VT_UNKNOWN || array->vt == VT_DISPATCH) {
    unknown = static_cast<IUnknown*>(value);
    from = &unknown;
  } else if (value == nullptr) {
    return E_INVALIDARG;
  }
  // The copy is built as a VARIANT, BSTR or pointer in place, so the scratch must be aligned.
  alignas(VARIANT) unsigned char fresh[sizeof(VARIANT)];
  // The copy is made before the old element is cleared, so a failed copy leaves the slot
  // unchanged.
  if (HRESULT hr = CopyElement(array->vt, fresh, from, array->cbElements); FAILED(hr)) return hr;
  ClearElement(array->vt, slot);
  std::memcpy(slot, fresh, array->cbElements);
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, const LONG* indices, void* value) {
  if (array == nullptr || indices == nullptr || value == nullptr) return E_INVALIDARG;
  void* slot = ElementAt(array, indices);
  if (slot == nullptr) return DISP_E_BADINDEX;
  // The caller gets its own copy (a new BSTR, an added reference or a copied VARIANT) and must
  // free it; *value is overwritten without being cleared.
  return CopyElement(array->vt, value, slot, array->cbElements);
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound) {
  if (array == nullptr || bound == nullptr) return E_INVALIDARG;
  if (dim != 1) return DISP_E_BADINDEX;
  *bound = array->rgsabound[0].lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound) {
  if (array == nullptr || bound == nullptr) return E_INVALIDARG;
  if (dim != 1) return DISP_E_BADINDEX;
  *bound = static_cast<LONG>(static_cast<int64_t>(array->rgsabound[0].lLbound) +
                             static_cast<int64_t>(array->rgsabound[0].cElements) - 1);
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) { return array ? array->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* array) { return array ? array->cbElements : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt) {
  if (array == nullptr || vt == nullptr) return E_INVALIDARG;
  *vt = array->vt;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
  if (array == nullptr) return E_INVALIDARG;
  if (array->cLocks == 0) return E_UNEXPECTED;
  --array->cLocks;
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (array == nullptr || data == nullptr) return E_INVALIDARG;
  // Each access must be matched by one SafeArrayUnaccessData, or SafeArrayDestroy keeps refusing
  // the array.
  ++array->cLocks;
  *data = array->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) { return SafeArrayUnlock(array); }
