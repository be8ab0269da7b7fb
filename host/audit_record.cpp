#include "host/audit_record.h"

namespace {

HRESULT CopyOut(const Bstr& value, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (value.IsNull()) return S_OK;
  *out = SysAllocStringLen(value.Get(), value.Length());
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT CopyIn(BSTR value, Bstr* slot) {
  if (value == nullptr) {
    slot->Reset();
    return S_OK;
  }
  BSTR copy = SysAllocStringLen(value, SysStringLen(value));
  if (copy == nullptr) return E_OUTOFMEMORY;
  *slot = Bstr::Attach(copy);
  return S_OK;
}

}  // namespace

HRESULT AuditRecord::get_Kind(LONG* kind) {
  if (kind == nullptr) return E_POINTER;
  *kind = kind_;
  return S_OK;
}
HRESULT AuditRecord::put_Kind(LONG kind) {
  kind_ = kind;
  return S_OK;
}
HRESULT AuditRecord::get_Title(BSTR* title) { return CopyOut(title_, title); }
HRESULT AuditRecord::put_Title(BSTR title) { return CopyIn(title, &title_); }
HRESULT AuditRecord::get_Message(BSTR* message) { return CopyOut(message_, message); }
HRESULT AuditRecord::put_Message(BSTR message) { return CopyIn(message, &message_); }
HRESULT AuditRecord::get_Source(BSTR* source) { return CopyOut(source_, source); }
HRESULT AuditRecord::put_Source(BSTR source) { return CopyIn(source, &source_); }
HRESULT AuditRecord::get_ObjectName(BSTR* name) { return CopyOut(object_name_, name); }
HRESULT AuditRecord::put_ObjectName(BSTR name) { return CopyIn(name, &object_name_); }
