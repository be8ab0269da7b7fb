// The host's own classes, registered with the COM runtime so that extensions create them in
// process by CLSID: ZARCommandUI, ZARDispatchContainer, HostFramework, NTAuthentication,
// ZARSecuritySettings and AuditRecord.
// A test leaves a class out to reach an extension's "class not registered" paths.
#pragma once

#include "platform/com/unknown.h"

struct HostClassSet {
  bool command_ui = true;
  bool dispatch_container = true;
  bool host_framework = true;
  bool nt_authentication = true;
  bool security_settings = true;
  bool audit_record = true;
};

// Registers the chosen classes; a class registered already by this process is replaced.
HRESULT RegisterHostClasses(const HostClassSet& classes = {});
// Revokes every host class this process registered.
void RevokeHostClasses();
