// The group list's name rules: which names a group may take, and the groups added by name.
#include "users_groups/group_list.h"

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group_obj.h"
#include "module/create_in_process.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"

HRESULT ZARACGroupList::CanChangeName(GUID* group, BSTR name) {
  ModuleStateScope scope(ExtensionModuleState());
  const std::string text = Utf8FromBstr(name);
  if (!IsNameText(text)) {
    Warn(LoadResourceString(IDS_GROUP_NAME_CHARACTERS));
    return E_FAIL;
  }
  // The group that asks counts too: a change of letter case alone is refused.
  if (NameTaken(text)) {
    Warn(FormatResourceText(LoadResourceString(IDS_GROUP_NAME_TAKEN), {text}));
    return E_FAIL;
  }
  if (group != nullptr) groups_.NoteRenamed(*group);
  return S_OK;
}

void ZARACGroupList::Warn(const std::string& message) {
  const NodeState& node = node_state();
  if (!node.framework()) return;
  MessageBox(node.window(), message, LoadResourceString(IDS_GROUP_CAPTION), MB_ICONWARNING);
}

HRESULT ZARACGroupList::AddGroupInternal(BSTR group, IUnknown** created) {
  ModuleStateScope scope(ExtensionModuleState());
  if (created == nullptr) return E_POINTER;
  *created = nullptr;
  if (groups_.size() >= kMaxGroups) return ZAR_E_GROUP_LIMIT;
  if (SysStringLen(group) == 0) return E_INVALIDARG;
  const std::string text = Utf8FromBstr(group);
  if (!IsNameText(text)) return ZAR_E_GROUP_NAME_CHARACTERS;
  // Only name characters are left, one byte each.
  if (text.size() > kMaxNameLength) return ZAR_E_GROUP_NAME_LENGTH;
  ComPtr<IZARACGroup_Priv> node;
  if (HRESULT hr = CreateInProcess(CLSID_ZARACGroup, &node); FAILED(hr)) return hr;
  if (!node) return E_FAIL;
  if (NameTaken(text)) return ZAR_E_GROUP_EXISTS;
  Audit(IDS_AUDIT_GROUP_ADDED, text);
  // Neither shown nor reset: its sets keep what they were made with.
  AdoptNamed(node.Get(), group);
  ComPtr<IZARACGroupObj> record;
  node->GetGroupObject(record.GetAddressOf());
  if (record) record->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(created));
  return S_OK;
}
