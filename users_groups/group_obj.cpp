#include "users_groups/group_obj.h"

#include <string>

#include "idl/gatrix_classes.h"
#include "manager/audit_writer.h"
#include "module/extension_module.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/task_memory.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"
#include "util/bstr_helpers.h"
#include "util/coding.h"

ZARACGroupObj::ZARACGroupObj() { CoCreateGuid(&guid_); }

ZARACGroupObj::~ZARACGroupObj() {
  SysFreeString(name_);
  SysFreeString(description_);
}

DispatchEntries<ZARACGroupObj> ZARACGroupObj::DispatchMembers() {
  using D = DispatchOf<ZARACGroupObj>;
  using G = ZARACGroupObj;
  static constexpr DispatchEntry<ZARACGroupObj> kTable[] = {
      {1, u"Initialize", nullptr, nullptr, D::Call<&G::Initialize>, VT_EMPTY},
      {2, u"Shutdown", nullptr, nullptr, D::Call<&G::Shutdown>, VT_EMPTY},
      {kNameId, u"Name", D::Get<&G::get_Name>, D::Put<&G::put_Name>, nullptr, VT_BSTR},
      {kDescriptionId, u"Description", D::Get<&G::get_Description>, D::Put<&G::put_Description>,
       nullptr, VT_BSTR},
      {5, u"Reset", nullptr, nullptr, D::Call<&G::Reset>, VT_EMPTY},
  };
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}

HRESULT ZARACGroupObj::Initialize(IUnknown* framework_sink, IUnknown* extensions,
                                  IUnknown* parent) {
  ModuleStateScope scope(ExtensionModuleState());
  // Each is held only when it is given and answers; a failed query leaves nothing held.
  ComQuery(framework_sink, &framework_sink_);
  ComQuery(parent, &parent_);
  ComQuery(extensions, &extensions_);
  return S_OK;
}

HRESULT ZARACGroupObj::Shutdown() {
  ModuleStateScope scope(ExtensionModuleState());
  framework_sink_.Reset();
  parent_.Reset();
  extensions_.Reset();
  return S_OK;
}

HRESULT ZARACGroupObj::get_Name(BSTR* name) {
  ModuleStateScope scope(ExtensionModuleState());
  if (name == nullptr) return E_POINTER;
  *name = nullptr;
  AssignBSTR(name, name_);
  return S_OK;
}

HRESULT ZARACGroupObj::put_Name(BSTR name) {
  ModuleStateScope scope(ExtensionModuleState());
  const bool admin = IsAdminGroupName(name_);
  if (admin || IsEveryoneGroupName(name_)) {
    if (framework_sink_) {
      MessageBox(nullptr,
                 LoadResourceString(admin ? IDS_ADMIN_GROUP_RENAME_REFUSED
                                          : IDS_EVERYONE_GROUP_RENAME_REFUSED),
                 LoadResourceString(IDS_GROUP_CAPTION), MB_ICONWARNING);
    }
    return E_FAIL;
  }
  // The name is taken as it will be stored: cut at its first zero unit.
  Bstr new_name;
  AssignStoredBSTR(new_name.Out(), name);
  if (new_name.IsNull()) return E_FAIL;
  const std::string old_text = Utf8FromBstr(name_);
  const std::string new_text = Utf8FromBstr(new_name.Get());
  if (new_text == old_text) return S_OK;
  if (!parent_) {
    AssignStoredBSTR(&name_, new_name.Get());
    return S_OK;
  }
  // The sink and the list may call back into this record; hold what is used afterwards.
  ComPtr<IZARACGroupSink> parent = parent_;
  if (parent->CanChangeName(&guid_, new_name.Get()) != S_OK) return E_FAIL;
  // A new group gets its first name through here: that is no rename, so nothing is audited or
  // sent.
  const bool renamed = !old_text.empty();
  if (renamed) {
    WriteAuditEntry(
        FormatResourceText(LoadResourceString(IDS_AUDIT_GROUP_RENAMED), {old_text, new_text}),
        extensions_.Get(), IDS_AUDIT_TITLE_USERS_GROUPS, IDS_AUDIT_SOURCE);
  }
  AssignStoredBSTR(&name_, new_name.Get());
  if (renamed) {
    NotifyPropChanged(kNameId);
    parent->NameChanged(&guid_);
  }
  return S_OK;
}

HRESULT ZARACGroupObj::get_Description(BSTR* description) {
  ModuleStateScope scope(ExtensionModuleState());
  if (description == nullptr) return E_POINTER;
  *description = nullptr;
  AssignBSTR(description, description_);
  return S_OK;
}

HRESULT ZARACGroupObj::put_Description(BSTR description) {
  ModuleStateScope scope(ExtensionModuleState());
  const bool had_one = description_ != nullptr;
  AssignStoredBSTR(&description_, description);
  if (had_one) NotifyPropChanged(kDescriptionId);
  return S_OK;
}

HRESULT ZARACGroupObj::Reset(eResetType type) {
  ModuleStateScope scope(ExtensionModuleState());
  int name_id = 0;
  int description_id = 0;
  switch (type) {
    case ertDeleted:
      AssignStoredBSTR(&name_, nullptr);
      AssignStoredBSTR(&description_, nullptr);
      return S_OK;
    case ertAdmin:
      name_id = IDS_ADMIN_GROUP_NAME;
      description_id = IDS_ADMIN_GROUP_DESCRIPTION;
      break;
    case ertEveryone:
      name_id = IDS_EVERYONE_GROUP_NAME;
      description_id = IDS_EVERYONE_GROUP_DESCRIPTION;
      break;
    default:
      return E_FAIL;
  }
  // A language whose built-in name fails the list's name test leaves the group unnamed.
  put_Name(BstrFromUtf8(LoadResourceString(name_id)).Get());
  put_Description(BstrFromUtf8(LoadResourceString(description_id)).Get());
  return S_OK;
}

HRESULT ZARACGroupObj::IsEqualGUID(GUID* guid) {
  if (guid == nullptr) return E_POINTER;
  return *guid == guid_ ? S_OK : S_FALSE;
}

HRESULT ZARACGroupObj::GetGUID(GUID* guid) {
  if (guid == nullptr) return E_POINTER;
  *guid = guid_;
  return S_OK;
}

HRESULT ZARACGroupObj::GetClassID(CLSID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  *clsid = CLSID_ZARACGroupObj;
  return S_OK;
}

HRESULT ZARACGroupObj::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

HRESULT ZARACGroupObj::Load(IStream* stream) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  load_outcome_ = kLoadOutcomeRead;
  uint32_t version = 0;
  if (HRESULT hr = ReadU32(stream, &version); FAILED(hr)) return hr;
  // A record of another version is left unread: the owner learns of it through the outcome and
  // decides what it means.
  if (version != kVersion) {
    version_ = version;
    load_outcome_ = kLoadOutcomeOtherVersion;
    return S_OK;
  }
  // Everything is read before anything is taken, so that a failed load changes nothing.
  Bstr name, description;
  GUID guid{};
  if (HRESULT hr = ReadStreamString(stream, name.Out()); FAILED(hr)) return hr;
  if (HRESULT hr = ReadStreamString(stream, description.Out()); FAILED(hr)) return hr;
  if (HRESULT hr = ReadGuid(stream, &guid); FAILED(hr)) return hr;
  version_ = version;
  AssignStoredBSTR(&name_, name.Get());
  AssignStoredBSTR(&description_, description.Get());
  // The copy after the texts is the identity; the leading one is the list's to match.
  guid_ = guid;
  dirty_ = false;
  return S_OK;
}

HRESULT ZARACGroupObj::Save(IStream* stream, BOOL) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  if (HRESULT hr = WriteGuid(stream, guid_); FAILED(hr)) return hr;
  if (HRESULT hr = WriteU32(stream, version_); FAILED(hr)) return hr;
  if (HRESULT hr = WriteStreamString(stream, name_); FAILED(hr)) return hr;
  if (HRESULT hr = WriteStreamString(stream, description_); FAILED(hr)) return hr;
  if (HRESULT hr = WriteGuid(stream, guid_); FAILED(hr)) return hr;
  // Saved is clean, whatever the caller asked.
  dirty_ = false;
  return S_OK;
}

HRESULT ZARACGroupObj::GetSizeMax(ULARGE_INTEGER* size) {
  if (size == nullptr) return E_POINTER;
  // The GUID before and after the texts, and the version.
  size->QuadPart = 2 * kGuidByteLength + sizeof(uint32_t) + StreamStringSize(name_) +
                   StreamStringSize(description_);
  return S_OK;
}

HRESULT ZARACGroupObj::GetLoadOutcome(LONG* outcome) {
  if (outcome == nullptr) return E_POINTER;
  *outcome = load_outcome_;
  return S_OK;
}

void ZARACGroupObj::NotifyPropChanged(LONG property_id) {
  ComPtr<IGdxExtPropNotify> notify;
  if (extensions_ && SUCCEEDED(ComQuery(extensions_.Get(), &notify))) {
    notify->PropChanged(&guid_, property_id);
  }
}
