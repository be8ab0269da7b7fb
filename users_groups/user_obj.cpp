/*
 * Implements the user record object. The constructor gives each record a fresh GUID and asks the
 * OS version object once whether the system is of the Windows NT family. Initialize gathers the
 * host sink, the parent, the extension list and the manager found in that list, and Shutdown lets
 * all four go. The text properties share GetText and PutText over fields_.texts, and most setters
 * report their dispatch id to the extension list through NotifyPropChanged. A loaded password
 * stays enciphered until ClearPassword first needs it in clear, and get_Property reads any
 * dispatch member by id through the object's own Invoke.
 */
#include "users_groups/user_obj.h"

#include "idl/gatrix_classes.h"
#include "module/create_in_process.h"
#include "module/extension_module.h"
#include "module/name_tests.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/com/task_memory.h"
#include "platform/system/locale.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"
#include "users_groups/membership_changes.h"
#include "users_groups/stored_password.h"
#include "users_groups/user_password_settings.h"
#include "util/bstr_helpers.h"

ZARACUserObj::ZARACUserObj() {
  // Every new record starts with its own identity, which IsEqualGUID, GetGUID and each property
  // report use.
  CoCreateGuid(&fields_.guid);
  // Without an answer the record counts as not on a Windows NT family system.
  if (SUCCEEDED(CreateInProcess(CLSID_ZAROsVersion, &os_version_)) && os_version_) {
    LONG win_nt = 0;
    // Only S_OK counts: S_FALSE or a failure leaves win_nt_ at 0.
    if (os_version_->IsWinNT(&win_nt) == S_OK) win_nt_ = win_nt;
  }
}

ZARACUserObj::~ZARACUserObj() = default;

DispatchEntries<ZARACUserObj> ZARACUserObj::DispatchMembers() {
  using D = DispatchOf<ZARACUserObj>;
  using U = ZARACUserObj;
  // The table is static, so the entries returned stay valid after the call; its ids run from 1 to
  // 24, the range get_Property accepts, and the password's get goes to DispatchGetPassword rather
  // than get_Password.
  static constexpr DispatchEntry<ZARACUserObj> kTable[] = {
      {1, u"Initialize", nullptr, nullptr, D::Call<&U::Initialize>, VT_EMPTY},
      {2, u"Shutdown", nullptr, nullptr, D::Call<&U::Shutdown>, VT_EMPTY},
      {kNameId, u"Name", D::Get<&U::get_Name>, D::Put<&U::put_Name>, nullptr, VT_BSTR},
      {4, u"FullName", D::Get<&U::get_FullName>, D::Put<&U::put_FullName>, nullptr, VT_BSTR},
      {5, u"Title", D::Get<&U::get_Title>, D::Put<&U::put_Title>, nullptr, VT_BSTR},
      {6, u"EmailAddress", D::Get<&U::get_EmailAddress>, D::Put<&U::put_EmailAddress>, nullptr,
       VT_BSTR},
      {7, u"Telephone", D::Get<&U::get_Telephone>, D::Put<&U::put_Telephone>, nullptr, VT_BSTR},
      {8, u"Pager", D::Get<&U::get_Pager>, D::Put<&U::put_Pager>, nullptr, VT_BSTR},
      {9, u"Fax", D::Get<&U::get_Fax>, D::Put<&U::put_Fax>, nullptr, VT_BSTR},
      {10, u"Shift", D::Get<&U::get_Shift>, D::Put<&U::put_Shift>, nullptr, VT_BSTR},
      {kPasswordId, u"Password", D::Get<&U::DispatchGetPassword>, D::Put<&U::put_Password>,
       nullptr, VT_BSTR},
      {12, u"PasswordNeverExpires", D::Get<&U::get_PasswordNeverExpires>,
       D::Put<&U::put_PasswordNeverExpires>, nullptr, VT_BOOL},
      {kExpireEveryId, u"AutoExpirePasswordEvery", D::Get<&U::get_AutoExpirePasswordEvery>,
       D::Put<&U::put_AutoExpirePasswordEvery>, nullptr, VT_I2},
      {kExpiryDateId, u"PasswordExpiryDate", D::Get<&U::get_PasswordExpiryDate>,
       D::Put<&U::put_PasswordExpiryDate>, nullptr, VT_DATE},
      {15, u"Reset", nullptr, nullptr, D::Call<&U::Reset>, VT_EMPTY},
      {kMaxTimeDisconnectedId, u"MaxTimeDisconnected", D::Get<&U::get_MaxTimeDisconnected>,
       D::Put<&U::put_MaxTimeDisconnected>, nullptr, VT_I4},
      // A read-only property, so that the inspector lists the date.
      {17, u"GetPasswordLastChanged", D::Get<&U::GetPasswordLastChanged>, nullptr, nullptr,
       VT_DATE},
      {18, u"PutPasswordLastChanged", nullptr, nullptr,
       D::Call<&U::PutPasswordLastChanged, VT_DATE>, VT_EMPTY},
      {19, u"CanChangePassword", nullptr, nullptr, D::Call<&U::CanChangePassword>, VT_EMPTY},
      {20, u"GetLastDateConnected", nullptr, nullptr, D::Call<&U::GetLastDateConnected>,
       VT_DATE},
      {21, u"PutLastDateConnected", nullptr, nullptr,
       D::Call<&U::PutLastDateConnected, VT_BSTR, VT_DATE>, VT_EMPTY},
      {kSecureLoginNameId, u"SecureLoginName", D::Get<&U::get_SecureLoginName>,
       D::Put<&U::put_SecureLoginName>, nullptr, VT_BSTR},
      {23, u"SecureAuthority", D::Get<&U::get_SecureAuthority>, D::Put<&U::put_SecureAuthority>,
       nullptr, VT_BSTR},
      {24, u"Property", nullptr, nullptr, D::Call<&U::get_Property>, VT_VARIANT},
  };
  // A table that fails DispatchTableIsValid stops the build instead of failing at a call.
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}

HRESULT ZARACUserObj::Initialize(IUnknown* framework_sink, IUnknown* extensions,
                                 IUnknown* parent) {
  ModuleStateScope scope(ExtensionModuleState());
  // Each is held only when it is given and answers; a failed query leaves nothing held.
  ComQuery(framework_sink, &framework_sink_);
  ComQuery(parent, &parent_);
  ComQuery(extensions, &extensions_);
  // manager_ is set only when the extension list holds the manager's extension and that extension
  // answers IZARGatrix_Priv; otherwise it stays empty.
  if (extensions_) {
    ComPtr<IUnknown> manager;
    if (SUCCEEDED(extensions_->FindGdxExtension(CLSID_ZARGatrix, manager.GetAddressOf()))) {
      ComQuery(manager.Get(), &manager_);
    }
  }
  // Succeeds even when nothing was held, so callers cannot tell from the result which references
  // were taken.
  return S_OK;
}

// os_version_ is not released here; it is kept until the object is destroyed.
HRESULT ZARACUserObj::Shutdown() {
  ModuleStateScope scope(ExtensionModuleState());
  framework_sink_.Reset();
  parent_.Reset();
  extensions_.Reset();
  manager_.Reset();
  return S_OK;
}

// Every text getter goes through here, with the index into fields_.texts chosen by the Text enum.
HRESULT ZARACUserObj::GetText(Text text, BSTR* value) {
  ModuleStateScope scope(ExtensionModuleState());
  if (value == nullptr) return E_POINTER;
  *value = nullptr;
  AssignBSTR(value, fields_.texts[text].Get());
  return S_OK;
}

// The copy is built before the old value is replaced. With report_id 0 nothing is reported:
// put_SecureAuthority passes 0, so a changed authority goes untold, while put_SecureLoginName
// reports 22.
HRESULT ZARACUserObj::PutText(Text text, BSTR value, LONG report_id) {
  ModuleStateScope scope(ExtensionModuleState());
  Bstr copy;
  AssignBSTR(copy.Out(), value);
  fields_.texts[text] = std::move(copy);
  // Only the name change is noted here, before any report goes out.
  if (text == Text::kName) NoteUserNameChange();
  if (report_id != 0) NotifyPropChanged(report_id);
  return S_OK;
}

HRESULT ZARACUserObj::get_Name(BSTR* name) { return GetText(Text::kName, name); }
HRESULT ZARACUserObj::get_FullName(BSTR* value) { return GetText(Text::kFullName, value); }
// The literal report ids 4 to 10 in these setters equal the dispatch ids of the same properties in
// the table above, so the two must stay matched.
HRESULT ZARACUserObj::put_FullName(BSTR value) { return PutText(Text::kFullName, value, 4); }
HRESULT ZARACUserObj::get_Title(BSTR* value) { return GetText(Text::kTitle, value); }
HRESULT ZARACUserObj::put_Title(BSTR value) { return PutText(Text::kTitle, value, 5); }
HRESULT ZARACUserObj::get_EmailAddress(BSTR* value) {
  return GetText(Text::kEmailAddress, value);
}
HRESULT ZARACUserObj::put_EmailAddress(BSTR value) {
  return PutText(Text::kEmailAddress, value, 6);
}
HRESULT ZARACUserObj::get_Telephone(BSTR* value) { return GetText(Text::kTelephone, value); }
HRESULT ZARACUserObj::put_Telephone(BSTR value) { return PutText(Text::kTelephone, value, 7); }
HRESULT ZARACUserObj::get_Pager(BSTR* value) { return GetText(Text::kPager, value); }
HRESULT ZARACUserObj::put_Pager(BSTR value) { return PutText(Text::kPager, value, 8); }
HRESULT ZARACUserObj::get_Fax(BSTR* value) { return GetText(Text::kFax, value); }
HRESULT ZARACUserObj::put_Fax(BSTR value) { return PutText(Text::kFax, value, 9); }
HRESULT ZARACUserObj::get_Shift(BSTR* value) { return GetText(Text::kShift, value); }
HRESULT ZARACUserObj::put_Shift(BSTR value) { return PutText(Text::kShift, value, 10); }
HRESULT ZARACUserObj::get_SecureLoginName(BSTR* value) {
  return GetText(Text::kSecureLoginName, value);
}
HRESULT ZARACUserObj::put_SecureLoginName(BSTR value) {
  return PutText(Text::kSecureLoginName, value, kSecureLoginNameId);
}
HRESULT ZARACUserObj::get_SecureAuthority(BSTR* value) {
  return GetText(Text::kSecureAuthority, value);
}
HRESULT ZARACUserObj::put_SecureAuthority(BSTR value) {
  return PutText(Text::kSecureAuthority, value, 0);
}

// This vtable get returns the password in clear, unlike the dispatch get.
HRESULT ZARACUserObj::get_Password(BSTR* password) {
  if (password == nullptr) return E_POINTER;
  *password = nullptr;
  const Bstr* clear = nullptr;
  if (HRESULT hr = ClearPassword(&clear); FAILED(hr)) return hr;
  // Unit for unit: a password is never cut or converted.
  const Bstr& held = *clear;
  *password = held.IsNull() ? nullptr : SysAllocStringLen(held.Get(), held.Length());
  // A null password gives S_OK with a null result; a failed allocation for a non-null password
  // gives E_OUTOFMEMORY.
  return held.IsNull() || *password != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Deciphers at most once. The stored form moves to password_as_stored, the clear form takes its
// place and the flag drops. When the cipher fails, nothing changes and the flag stays set, so the
// next call tries again. The pointer handed out refers into fields_.
HRESULT ZARACUserObj::ClearPassword(const Bstr** password) {
  Bstr& held = fields_.texts[Text::kPassword];
  if (fields_.password_enciphered) {
    Bstr clear;
    if (!TransformStoredPassword(held.Get(), false, &clear)) return E_FAIL;
    fields_.password_as_stored = std::move(held);
    held = std::move(clear);
    fields_.password_enciphered = false;
  }
  *password = &held;
  return S_OK;
}

// Every IDispatch read of the password, get_Property with id 11 included, ends here with
// E_ACCESSDENIED.
HRESULT ZARACUserObj::DispatchGetPassword(BSTR* password) {
  if (password != nullptr) *password = nullptr;
  return E_ACCESSDENIED;
}

HRESULT ZARACUserObj::get_PasswordNeverExpires(VARIANT_BOOL* never) {
  if (never == nullptr) return E_POINTER;
  // Passwords never expire, whatever a record holds.
  *never = VARIANT_TRUE;
  return S_OK;
}

// The value is ignored, as the get always answers true.
HRESULT ZARACUserObj::put_PasswordNeverExpires(VARIANT_BOOL) { return S_OK; }

HRESULT ZARACUserObj::get_AutoExpirePasswordEvery(SHORT* days) {
  if (days == nullptr) return E_POINTER;
  *days = fields_.auto_expire_every;
  return S_OK;
}

HRESULT ZARACUserObj::put_AutoExpirePasswordEvery(SHORT days) {
  ModuleStateScope scope(ExtensionModuleState());
  // For example, 0 or 366 fail with E_FAIL and leave the value as it was. The message appears only
  // while a framework sink is held, so a caller without one sees only the code.
  if (days < 1 || days > 365) {
    if (framework_sink_) {
      AfxMessageBox(LoadResourceString(IDS_EXPIRE_EVERY_OUT_OF_RANGE), MB_OK | MB_ICONERROR);
    }
    return E_FAIL;
  }
  fields_.auto_expire_every = days;
  NotifyPropChanged(kExpireEveryId);
  return S_OK;
}

HRESULT ZARACUserObj::get_PasswordExpiryDate(DATE* date) {
  if (date == nullptr) return E_POINTER;
  *date = fields_.password_expiry_date;
  return S_OK;
}

HRESULT ZARACUserObj::get_MaxTimeDisconnected(LONG* value) {
  if (value == nullptr) return E_POINTER;
  *value = fields_.max_time_disconnected;
  return S_OK;
}

HRESULT ZARACUserObj::put_MaxTimeDisconnected(LONG value) {
  ModuleStateScope scope(ExtensionModuleState());
  // Any LONG is taken without a range check; the field starts at -1.
  fields_.max_time_disconnected = value;
  NotifyPropChanged(kMaxTimeDisconnectedId);
  return S_OK;
}

// Clears the texts from kName through kPassword, which leaves the secure login name and authority
// as they were. An unknown type returns E_FAIL before any field is touched. ertDeleted leaves the
// name null.
HRESULT ZARACUserObj::Reset(eResetType type) {
  ModuleStateScope scope(ExtensionModuleState());
  std::string name;
  Bstr password;
  switch (type) {
    case ertDeleted:
      break;
    case ertAdmin:
      name = LoadResourceString(IDS_ADMIN_USER_NAME);
      break;
    case ert_Admin:
      name = kSpecialAdministratorName;
      password = Bstr(BuiltInAdministratorPassword);
      break;
    case ertEveryone:
      name = LoadResourceString(IDS_EVERYONE_USER_NAME);
      break;
    default:
      return E_FAIL;
  }
  // Set directly: a preset is no change that anyone is told of.
  for (int text = Text::kName; text <= Text::kPassword; ++text) fields_.texts[text].Reset();
  // Called even when the name stays null, as it does for ertDeleted.
  NoteUserNameChange();
  if (!name.empty()) {
    fields_.texts[Text::kName] = BstrFromUtf8(name);
    fields_.texts[Text::kFullName] = BstrFromUtf8(name);
  }
  // The preset password is in clear, so the flag and the stored form both go; otherwise a later
  // ClearPassword would try to decipher it.
  fields_.texts[Text::kPassword] = std::move(password);
  fields_.password_enciphered = false;
  fields_.password_as_stored.reset();
  fields_.password_never_expires = VARIANT_TRUE;
  fields_.auto_expire_every = UserRecordFields::kDefaultExpireEvery;
  fields_.password_expiry_date = UserRecordFields::kDefaultExpiryDate;
  fields_.last_date_connected = 0.0;
  // -1.0 marks the last change as not known yet.
  fields_.password_last_changed = -1.0;
  return S_OK;
}

HRESULT ZARACUserObj::get_Property(LONG dispid, VARIANT* value) {
  ModuleStateScope scope(ExtensionModuleState());
  // The id is checked before the pointer, so an id outside 1 to 24 gives E_INVALIDARG even with a
  // null value.
  if (dispid < 1 || dispid > 24) return E_INVALIDARG;
  if (value == nullptr) return E_POINTER;
  // The variant is initialised first, so a caller may clear it even when Invoke fails.
  VariantInit(value);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  return static_cast<IZARACUserObj*>(this)->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT,
                                                   DISPATCH_PROPERTYGET, &none, value, nullptr,
                                                   nullptr);
}

HRESULT ZARACUserObj::IsEqualGUID(GUID* guid) {
  if (guid == nullptr) return E_POINTER;
  // A different GUID gives S_FALSE, not an error.
  return *guid == fields_.guid ? S_OK : S_FALSE;
}

HRESULT ZARACUserObj::GetGUID(GUID* guid) {
  if (guid == nullptr) return E_POINTER;
  *guid = fields_.guid;
  return S_OK;
}

void ZARACUserObj::NotifyPropChanged(LONG property_id) {
  ComPtr<IGdxExtPropNotify> notify;
  // Before Initialize, or after Shutdown, extensions_ is empty and no change is reported.
  if (extensions_ && SUCCEEDED(ComQuery(extensions_.Get(), &notify))) {
    notify->PropChanged(&fields_.guid, property_id);
  }
}
