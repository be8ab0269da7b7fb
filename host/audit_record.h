// AuditRecord, the host class an extension creates in process, fills and posts through
// IGdxAuditLog. It only carries the fields; the log adds the time, user and machine.
#pragma once

#include "hostapi/gdx_audit.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_object.h"

class AuditRecord final : public ComObject<AuditRecord, IAuditRecord> {
 public:
  static constexpr bool kAggregatable = false;

  HRESULT get_Kind(LONG* kind) override;
  HRESULT put_Kind(LONG kind) override;
  HRESULT get_Title(BSTR* title) override;
  HRESULT put_Title(BSTR title) override;
  HRESULT get_Message(BSTR* message) override;
  HRESULT put_Message(BSTR message) override;
  HRESULT get_Source(BSTR* source) override;
  HRESULT put_Source(BSTR source) override;
  HRESULT get_ObjectName(BSTR* name) override;
  HRESULT put_ObjectName(BSTR name) override;

 private:
  LONG kind_ = 0;
  Bstr title_;
  Bstr message_;
  Bstr source_;
  Bstr object_name_;
};
