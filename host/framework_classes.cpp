/*
 * Registers the host's own COM classes from one fixed table, where each entry pairs a CLSID, a
 * ProgID, a creator function and the HostClassSet flag that says whether the caller wants it.
 * RegisterHostClasses first revokes the whole table, then builds a class factory for each wanted
 * entry and registers it in table order. On the first failure it revokes every class in the table
 * and returns that error. RevokeHostClasses walks the same table.
 */
#include "host/framework_classes.h"

#include "host/account_service.h"
#include "host/audit_record.h"
#include "host/framework_command_ui.h"
#include "host/framework_host_object.h"
#include "host/framework_security_settings.h"
#include "host/inspector_container.h"
#include "hostapi/command.h"
#include "hostapi/dispatch_container.h"
#include "hostapi/gdx_audit.h"
#include "hostapi/host_framework.h"
#include "hostapi/nt_authentication.h"
#include "hostapi/security_settings.h"
#include "platform/com/class_factory.h"
#include "platform/com/runtime.h"

namespace {

HRESULT CreateAuditRecord(IUnknown* outer, REFIID riid, void** object) {
  return AuditRecord::CreateInstance(outer, riid, object);
}

struct HostClass {
  const CLSID* clsid;
  const char* prog_id;
  ClassCreator create;
  // A pointer to one bool member of HostClassSet, read at registration as classes.*c.wanted; a set
  // with audit_record false skips only the AuditRecord entry.
  bool HostClassSet::*wanted;
};

const HostClass kHostClasses[] = {
    {&CLSID_ZARCommandUI, "ZARFramework.ZARCommandUI.1", &CreateCommandUI,
     &HostClassSet::command_ui},
    {&CLSID_ZARDispatchContainer, "ZARFramework.ZARDispatchContainer.1", &CreateDispatchContainer,
     &HostClassSet::dispatch_container},
    {&CLSID_HostFramework, "ZARFramework.HostFramework.1", &CreateHostFramework,
     &HostClassSet::host_framework},
    {&CLSID_NTAuthentication, "NTAuthentication.NTAuthentication.1", &CreateNTAuthentication,
     &HostClassSet::nt_authentication},
    {&CLSID_ZARSecuritySettings, "ZARFramework.ZARSecuritySettings.1", &CreateSecuritySettings,
     &HostClassSet::security_settings},
    {&CLSID_AuditRecord, "Gdx.AuditRecord", &CreateAuditRecord, &HostClassSet::audit_record},
};

}  // namespace

HRESULT CreateCommandUI(IUnknown* outer, REFIID riid, void** object) {
  return CommandUI::CreateInstance(outer, riid, object);
}

HRESULT RegisterHostClasses(const HostClassSet& classes) {
  // Revoking before registering is what replaces a class this process registered already, instead
  // of registering its CLSID a second time.
  RevokeHostClasses();
  for (const HostClass& c : kHostClasses) {
    if (!(classes.*c.wanted)) continue;
    ComPtr<IClassFactory> factory;
    if (HRESULT hr = ClassFactory::Create(c.create, IID_IClassFactory,
                                          factory.ReleaseAndGetVoidAddress());
        FAILED(hr)) {
      RevokeHostClasses();
      return hr;
    }
    if (HRESULT hr = RegisterClassFactory(*c.clsid, factory.Get(), c.prog_id); FAILED(hr)) {
      RevokeHostClasses();
      return hr;
    }
  }
  return S_OK;
}

void RevokeHostClasses() {
  // Covers every CLSID in the table, including those the last registration did not choose.
  for (const HostClass& c : kHostClasses) RevokeClassFactory(*c.clsid);
}
