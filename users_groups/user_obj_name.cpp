// The user record's renaming rules.
#include "manager/audit_writer.h"
#include "module/extension_module.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"
#include "users_groups/membership_changes.h"
#include "users_groups/user_obj.h"
#include "util/bstr_helpers.h"

// Refuses to rename the signed-in user, to take an empty name, or to rename a built-in or reserved
// user. A record with a parent must also be cleared by CanChangeName, and the parent hears of the
// new name last.
HRESULT ZARACUserObj::put_Name(BSTR name) {
  ModuleStateScope scope(ExtensionModuleState());
  const BSTR current = fields_.texts[Text::kName].Get();
  // A record with no name yet skips the manager and signed-in user checks, and later its audit
  // entry.
  const bool named = SysStringLen(current) > 0;
  if (named) {
    if (!manager_) return E_FAIL;
    Bstr current_user;
    manager_->GetCurrentUser(current_user.Out());
    if (CompareBSTRNoCase(current, current_user.Get()) == 0) {
      // The message box appears only when a framework sink is set; the refusal stands either way.
      if (framework_sink_) {
        AfxMessageBox(LoadResourceString(IDS_LOGGED_IN_USER_RENAME_REFUSED),
                      MB_OK | MB_ICONERROR);
      }
      return E_FAIL;
    }
  }
  // The name is taken as it will be stored: cut at its first zero unit.
  Bstr new_name;
  AssignBSTR(new_name.Out(), name);
  if (new_name.Length() == 0) return E_FAIL;
  // An identical name succeeds without audit or notification. A name that differs only in case
  // goes on and is stored, but is not audited.
  if (new_name.View() == fields_.texts[Text::kName].View()) return S_OK;
  if (IsBuiltInUserName(current) || IsReservedUserName(current)) {
    if (framework_sink_) {
      MessageBox(nullptr,
                 FormatResourceText(LoadResourceString(IDS_BUILT_IN_USER_RENAME_REFUSED),
                                    {Utf8FromBstr(current)}),
                 LoadResourceString(IDS_USER_CAPTION), MB_OK | MB_ICONWARNING);
    }
    return E_FAIL;
  }
  // Without a parent there is no CanChangeName check, no audit and no property notification.
  if (!parent_) {
    fields_.texts[Text::kName] = std::move(new_name);
    NoteUserNameChange();
    return S_OK;
  }
  // The node and the list may call back into this record; hold what is used afterwards.
  ComPtr<IZARACUserSink> parent = parent_;
  if (parent->CanChangeName(&fields_.guid, new_name.Get()) != S_OK) return E_FAIL;
  if (named && CompareBSTRNoCase(fields_.texts[Text::kName].Get(), new_name.Get()) != 0) {
    WriteAuditEntry(FormatResourceText(LoadResourceString(IDS_AUDIT_USER_RENAMED),
                                       {Utf8FromBstr(fields_.texts[Text::kName].Get()),
                                        Utf8FromBstr(new_name.Get())}),
                    extensions_.Get(), IDS_AUDIT_TITLE_USERS_GROUPS, IDS_AUDIT_SOURCE);
  }
  fields_.texts[Text::kName] = std::move(new_name);
  NoteUserNameChange();
  NotifyPropChanged(kNameId);
  // The parent is told after the stored name and the property notification, so its callback sees
  // the new name.
  parent->NameChanged(&fields_.guid);
  return S_OK;
}
