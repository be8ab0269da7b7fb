/*
 * Frees and copies automation values by their type tag. VariantElementSize tells scalar types,
 * which own nothing, from types that cannot be values. VariantClear releases what a value owns,
 * then resets it to VT_EMPTY. VariantCopy builds the whole copy in a local first, so a failure
 * while building leaves the target untouched. A VT_BYREF value is never released or deeply copied;
 * only its pointer moves.
 */
#include "platform/automation/variant.h"

#include "platform/automation/idispatch.h"

UINT VariantElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
      return 4;
    case VT_R8:
    case VT_DATE:
    case VT_I8:
    case VT_UI8:
    case VT_CY:
      return 8;
    case VT_BSTR:
    case VT_UNKNOWN:
    case VT_DISPATCH:
      return sizeof(void*);
    case VT_VARIANT:
      return sizeof(VARIANT);
    default:
      return 0;
  }
}

void VariantInit(VARIANT* v) {
  if (v == nullptr) return;
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
  v->llVal = 0;
}

HRESULT VariantClear(VARIANT* v) {
  if (v == nullptr) return E_INVALIDARG;
  const VARTYPE vt = v->vt;
  if ((vt & VT_BYREF) == 0) {
    if (vt & VT_ARRAY) {
      if (HRESULT hr = SafeArrayDestroy(v->parray); FAILED(hr)) return hr;
    } else {
      switch (vt) {
        case VT_EMPTY:
        case VT_NULL:
          break;
        case VT_BSTR:
          SysFreeString(v->bstrVal);
          break;
        case VT_UNKNOWN:
          if (v->punkVal) v->punkVal->Release();
          break;
        case VT_DISPATCH:
          if (v->pdispVal) v->pdispVal->Release();
          break;
        default:
          // A scalar with a nonzero size needs no release. Size 0, or a bare VT_VARIANT without
          // VT_BYREF, is refused: for example, vt 24 (kVtVoid) answers DISP_E_BADVARTYPE.
          if (VariantElementSize(vt) == 0 || vt == VT_VARIANT) return DISP_E_BADVARTYPE;
          break;
      }
    }
  }
  // By-reference values also land here, so their pointee is left alone.
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source) {
  if (target == nullptr || source == nullptr) return E_INVALIDARG;
  if (target == source) return S_OK;
  // The bitwise copy already carries scalars and by-reference pointers; owned parts are replaced
  // below.
  VARIANT copy = *source;
  const VARTYPE vt = source->vt;
  if ((vt & VT_BYREF) == 0) {
    if (vt & VT_ARRAY) {
      // A null source array stays null rather than sharing the source's pointer.
      copy.parray = nullptr;
      if (source->parray != nullptr) {
        if (HRESULT hr = SafeArrayCopy(source->parray, &copy.parray); FAILED(hr)) return hr;
      }
    } else {
      switch (vt) {
        case VT_EMPTY:
        case VT_NULL:
          break;
        case VT_BSTR:
          if (source->bstrVal != nullptr) {
            // Copying by byte length keeps embedded nulls and odd byte counts.
            copy.bstrVal =
                SysAllocStringByteLen(reinterpret_cast<const char*>(source->bstrVal),
                                      SysStringByteLen(source->bstrVal));
            if (copy.bstrVal == nullptr) return E_OUTOFMEMORY;
          }
          break;
        case VT_UNKNOWN:
          if (copy.punkVal) copy.punkVal->AddRef();
          break;
        case VT_DISPATCH:
          if (copy.pdispVal) copy.pdispVal->AddRef();
          break;
        default:
          if (VariantElementSize(vt) == 0 || vt == VT_VARIANT) return DISP_E_BADVARTYPE;
          break;
      }
    }
  }
  // If the old value cannot be released, the finished copy is released too, so nothing leaks.
  if (HRESULT hr = VariantClear(target); FAILED(hr)) {
    VariantClear(&copy);
    return hr;
  }
  *target = copy;
  return S_OK;
}
