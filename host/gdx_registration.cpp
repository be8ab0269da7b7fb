/*
 * Registers one class factory, for AuditRecord, under its CLSID and the name Gdx.AuditRecord;
 * revoking uses the same CLSID.
 */
#include "host/gdx_registration.h"

#include "host/audit_record.h"
#include "platform/com/class_factory.h"
#include "platform/com/runtime.h"

HRESULT RegisterHostClasses() {
  ComPtr<IClassFactory> factory;
  if (HRESULT hr =
          CreateClassFactoryFor<AuditRecord>(IID_IClassFactory, factory.ReleaseAndGetVoidAddress());
      FAILED(hr)) {
    return hr;
  }
  return RegisterClassFactory(CLSID_AuditRecord, factory.Get(), "Gdx.AuditRecord");
}

void RevokeHostClasses() { RevokeClassFactory(CLSID_AuditRecord); }
