// Users the manager adds for its callers: no message, no navigator, and a result code for every
// refusal, tested in a fixed order before anything is stored.
#include "users_groups/user_list.h"

#include "idl/gatrix_classes.h"
#include "module/create_in_process.h"
#include "module/resource_strings.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/text/ascii_case.h"
#include "resources/ids.h"

HRESULT ZARACUserList::AddUserInternal(BSTR user, BSTR password, BSTR remote_user, BSTR domain,
                                       IUnknown** created) {
  ModuleStateScope scope(ExtensionModuleState());
  if (created == nullptr) return E_POINTER;
  *created = nullptr;
  if (users_.size() >= kMaxUsers) return ZAR_E_USER_LIMIT;
  if (SysStringLen(user) == 0) return E_INVALIDARG;
  switch (CheckName(user)) {
    case NameProblem::kCharacters: return ZAR_E_USER_NAME_CHARACTERS;
    case NameProblem::kLength: return ZAR_E_USER_NAME_LENGTH;
    default: break;
  }
  ComPtr<IZARACUser_Priv> node;
  if (FAILED(CreateInProcess(CLSID_ZARACUser, &node)) || !node) return E_FAIL;
  if (CheckName(user) == NameProblem::kTaken) return ZAR_E_USER_EXISTS;
  if (AskMapped(domain, remote_user) == S_OK) return ZAR_E_USER_EXISTS;
  LONG minimum = 0;
  if (AsksPassword(&minimum) && SysStringLen(password) < static_cast<UINT>(minimum)) {
    return ZAR_E_USER_PASSWORD;
  }
  InitializeUser(node.Get());
  if (HRESULT refused = CheckNewUser(node.Get(), user, password, false); refused != S_OK) {
    node->Shutdown();
    return refused;
  }
  Audit(IDS_AUDIT_USER_ADDED, Utf8FromBstr(user));
  node->SetName(user);
  if (SysStringLen(password) != 0) node->SetPassword(password);
  if (remote_user != nullptr) {
    node->PutSecureLoginName(remote_user);
    node->PutSecureAuthority(domain);
  }
  // In the list before it joins the everyone group, so that the group finds it by its GUID.
  const uint64_t order = Adopt(node.Get());
  JoinEveryoneGroup(node.Get());
  ComPtr<IZARACUserObj> record = users_.at(order).record;
  if (record) record->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(created));
  return S_OK;
}
