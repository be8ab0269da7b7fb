// What the users-and-groups tests' host doubles answer alike: the edit check's permission set
// and the line an audit entry leaves in their log.
#pragma once

#include <string>

#include "hostapi/gdx_audit.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "idl/zar_ac_perms_obj.h"
#include "module/create_in_process.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"

// A set of the administrators group's rights when the user may edit and the environment
// manager's set is asked for; E_NOINTERFACE and no set otherwise.
inline HRESULT AdministratorsRights(bool may_edit, const GUID* perm_type, IUnknown** perms) {
  *perms = nullptr;
  if (!may_edit || *perm_type != IZARACPermsLMManager::kIID) return E_NOINTERFACE;
  ComPtr<IZARACPermsObj> set;
  if (HRESULT hr = CreateInProcess(CLSID_ZARACPermsLMManager, &set); FAILED(hr)) return hr;
  set->Reset(ertAdmin);
  return set->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(perms));
}

// "audit MESSAGE".
inline std::string AuditLine(IAuditRecord* record) {
  Bstr message;
  record->get_Message(message.Out());
  return "audit " + Utf8FromBstr(message.Get());
}
