/*
 * Property accessors of AuditRecord: Kind is a plain LONG, and every string goes through
 * CopyFieldOut and CopyFieldIn, so a null string and embedded zero units survive a round trip.
 */
#include "host/audit_record.h"

#include "host/bstr_fields.h"

HRESULT AuditRecord::get_Kind(LONG* kind) {
  // A null pointer gets E_POINTER; put_Kind accepts any kind value.
  if (kind == nullptr) return E_POINTER;
  *kind = kind_;
  return S_OK;
}
HRESULT AuditRecord::put_Kind(LONG kind) {
  kind_ = kind;
  return S_OK;
}
HRESULT AuditRecord::get_Title(BSTR* title) { return CopyFieldOut(title_, title); }
HRESULT AuditRecord::put_Title(BSTR title) { return CopyFieldIn(title, &title_); }
HRESULT AuditRecord::get_Message(BSTR* message) { return CopyFieldOut(message_, message); }
HRESULT AuditRecord::put_Message(BSTR message) { return CopyFieldIn(message, &message_); }
HRESULT AuditRecord::get_Source(BSTR* source) { return CopyFieldOut(source_, source); }
HRESULT AuditRecord::put_Source(BSTR source) { return CopyFieldIn(source, &source_); }
HRESULT AuditRecord::get_ObjectName(BSTR* name) { return CopyFieldOut(object_name_, name); }
HRESULT AuditRecord::put_ObjectName(BSTR name) { return CopyFieldIn(name, &object_name_); }
