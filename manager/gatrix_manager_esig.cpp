// What the electronic-signature operations share: whose identity a signer is checked by, the
// output-pane report, and the signers a host collected itself.
#include "manager/gatrix_manager.h"
#include "module/output_pane.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/text/ascii_case.h"
#include "resources/ids.h"

bool ZARGatrix::UsesWindowsIdentity() {
  Bstr provider;
  if (FAILED(GetSecurityProvider(provider.Out()))) return false;
  return !EqualsIgnoringAsciiCase(Utf8FromBstr(provider.Get()),
                                  LoadResourceString(IDS_PROVIDER_OWN_USERS));
}

void ZARGatrix::WriteESigOutputLine(UINT string_id) {
  OutputPane::Open(host_framework_.Get()).Line(LoadResourceString(static_cast<int>(string_id)));
}

void ZARGatrix::ClearExternalAuditInfo() {
  external_audit_info_.product_type.Reset();
  external_audit_info_.project.Reset();
  external_audit_info_.audit.Reset();
}
