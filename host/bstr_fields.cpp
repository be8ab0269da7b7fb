/*
 * Copies BSTR fields in and out by explicit length, so embedded zero units are kept and a null
 * string stays null rather than becoming empty.
 */
#include "host/bstr_fields.h"

HRESULT CopyFieldOut(const Bstr& value, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (value.IsNull()) return S_OK;
  *out = SysAllocStringLen(value.Get(), value.Length());
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT CopyFieldIn(BSTR value, Bstr* slot) {
  if (value == nullptr) {
    slot->Reset();
    return S_OK;
  }
  BSTR copy = SysAllocStringLen(value, SysStringLen(value));
  if (copy == nullptr) return E_OUTOFMEMORY;
  *slot = Bstr::Attach(copy);
  return S_OK;
}
