// The host's audit trail: the record an extension fills, the log it posts it to, and the host
// extensions through which it learns whether auditing is on (GdxManagerExtension hands out
// GdxAuditSettings).
#pragma once

#include "platform/automation/bstr.h"
#include "platform/com/unknown.h"

inline constexpr CLSID CLSID_AuditRecord = {
    0x7B62E220, 0x776A, 0x11D1, {0x9E, 0x97, 0xF7, 0x79, 0x87, 0x2E, 0xE9, 0x2F}};
inline constexpr CLSID CLSID_GdxManagerExtension = {
    0x9C7E3E43, 0x67D1, 0x11D1, {0x9B, 0x78, 0x00, 0xC0, 0xF0, 0x14, 0xDF, 0x75}};
inline constexpr CLSID CLSID_GdxAuditSettings = {
    0x95F89997, 0x664C, 0x11D1, {0x9B, 0x78, 0x00, 0xC0, 0xF0, 0x14, 0xDF, 0x75}};

struct IAuditRecord : IUnknown {
  GATRIX_IID(0x7B62E21F, 0x776A, 0x11D1, 0x9E, 0x97, 0xF7, 0x79, 0x87, 0x2E, 0xE9, 0x2F);
  // Getters hand out new BSTRs (null when unset); setters copy.
  virtual HRESULT get_Kind(LONG* kind) = 0;
  virtual HRESULT put_Kind(LONG kind) = 0;
  virtual HRESULT get_Title(BSTR* title) = 0;
  virtual HRESULT put_Title(BSTR title) = 0;
  virtual HRESULT get_Message(BSTR* message) = 0;
  virtual HRESULT put_Message(BSTR message) = 0;
  virtual HRESULT get_Source(BSTR* source) = 0;
  virtual HRESULT put_Source(BSTR source) = 0;
  virtual HRESULT get_ObjectName(BSTR* name) = 0;
  virtual HRESULT put_ObjectName(BSTR name) = 0;
};

struct IGdxAuditLog : IUnknown {
  GATRIX_IID(0xE136B834, 0xF76D, 0x11D0, 0xA3, 0xDF, 0x00, 0xC0, 0xF0, 0x14, 0x7F, 0x2A);
  // Stores the record with the time, the login user and the machine added by the host.
  virtual HRESULT PostRecord(IAuditRecord* record) = 0;
  // The host object whose class is named by `clsid_text` (braced GUID text), e.g. the audit
  // settings.
  virtual HRESULT GetSettingsObject(BSTR clsid_text, IUnknown** object) = 0;
};

struct IGdxManagerExtension : IUnknown {
  GATRIX_IID(0x9C7E3E42, 0x67D1, 0x11D1, 0x9B, 0x78, 0x00, 0xC0, 0xF0, 0x14, 0xDF, 0x75);
  // One of the host's manager objects by class; E_FAIL (object null) for an unknown class.
  virtual HRESULT GetObject(REFCLSID clsid, IUnknown** object) = 0;
};

struct IGdxAuditSettings : IUnknown {
  GATRIX_IID(0x95F89996, 0x664C, 0x11D1, 0x9B, 0x78, 0x00, 0xC0, 0xF0, 0x14, 0xDF, 0x75);
  // 1 when auditing is on, 0 when off.
  virtual HRESULT GetAuditEnabled(LONG* enabled) = 0;
};
