// The user record's part of a user's entry in the "Users" stream.
#include "idl/gatrix_classes.h"
#include "module/extension_module.h"
#include "module/name_tests.h"
#include "platform/system/clock.h"
#include "users_groups/membership_changes.h"
#include "users_groups/stored_password.h"
#include "users_groups/user_obj.h"
#include "users_groups/user_password_settings.h"
#include "util/coding.h"

namespace {

using Fields = UserRecordFields;

// Records of version 2 or lower hold no Windows account, and their empty strings mean none.
constexpr uint32_t kFirstWithAccount = 2;
// Records of version 3 or lower hold the password in clear text.
constexpr uint32_t kFirstEnciphered = 4;

// Dates that stand for "never set" in records of earlier versions.
bool IsUnsetDate(DATE date) { return date == 0.0 || date == 1.0; }

HRESULT ReadRecord(IStream* stream, Fields* read) {
  if (HRESULT hr = ReadU32(stream, &read->version); FAILED(hr)) return hr;
  for (int text = Fields::kName; text <= Fields::kShift; ++text) {
    if (HRESULT hr = ReadStreamString(stream, read->texts[text].Out()); FAILED(hr)) return hr;
  }
  Bstr& password = read->texts[Fields::kPassword];
  if (HRESULT hr = ReadStreamString(stream, password.Out()); FAILED(hr)) return hr;
  read->password_enciphered = read->version >= kFirstEnciphered;
  // Whatever was stored, this user's password is the build's.
  if (IsAdministratorName(read->texts[Fields::kName].Get())) {
    password = Bstr(BuiltInAdministratorPassword);
    read->password_enciphered = false;
  }
  if (HRESULT hr = ReadGuid(stream, &read->guid); FAILED(hr)) return hr;
  if (HRESULT hr = ReadVariantBool(stream, &read->password_never_expires); FAILED(hr)) return hr;
  if (HRESULT hr = ReadI16(stream, &read->auto_expire_every); FAILED(hr)) return hr;
  if (read->auto_expire_every == 0) read->auto_expire_every = Fields::kDefaultExpireEvery;
  if (HRESULT hr = ReadDouble(stream, &read->password_expiry_date); FAILED(hr)) return hr;
  if (read->password_expiry_date == 0.0) read->password_expiry_date = Fields::kDefaultExpiryDate;
  int32_t max_time = 0;
  if (HRESULT hr = ReadI32(stream, &max_time); FAILED(hr)) return hr;
  read->max_time_disconnected = max_time;
  // One moment for both dates of the record.
  const DATE now = CurrentLocalTime();
  for (DATE* date : {&read->password_last_changed, &read->last_date_connected}) {
    if (HRESULT hr = ReadDouble(stream, date); FAILED(hr)) return hr;
    if (IsUnsetDate(*date)) *date = now;
  }
  if (read->version >= kFirstWithAccount) {
    for (int text : {Fields::kSecureLoginName, Fields::kSecureAuthority}) {
      if (HRESULT hr = ReadStreamString(stream, read->texts[text].Out()); FAILED(hr)) return hr;
    }
  }
  if (read->version <= kFirstWithAccount) {
    for (Bstr& text : read->texts) {
      if (!text.IsNull() && text.Length() == 0) text.Reset();
    }
  }
  return S_OK;
}

}  // namespace

HRESULT ZARACUserObj::GetClassID(CLSID* clsid) {
  if (clsid == nullptr) return E_POINTER;
  *clsid = CLSID_ZARACUserObj;
  return S_OK;
}

HRESULT ZARACUserObj::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

HRESULT ZARACUserObj::Load(IStream* stream) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  // Everything is read before anything is taken, so that a failed load changes nothing.
  Fields read;
  if (HRESULT hr = ReadRecord(stream, &read); FAILED(hr)) return hr;
  fields_ = std::move(read);
  NoteUserNameChange();
  dirty_ = false;
  return S_OK;
}

const Bstr* ZARACUserObj::StoredFormAsRead() const {
  if (fields_.password_enciphered) return &fields_.texts[Fields::kPassword];
  return fields_.password_as_stored ? &*fields_.password_as_stored : nullptr;
}

HRESULT ZARACUserObj::Save(IStream* stream, BOOL) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  // A password still as the load read it is written as it was read: enciphering its clear form
  // again gives the same bytes, except where the stored form was cut, which a save must not
  // change. Any other is enciphered first, so that a cipher failure writes nothing, and a
  // password whose stored form does not read back is written as the format gives it all the same.
  const Bstr* stored = StoredFormAsRead();
  Bstr password;
  if (stored == nullptr) {
    if (!TransformStoredPassword(fields_.texts[Fields::kPassword].Get(), true, &password)) {
      return E_FAIL;
    }
    stored = &password;
  }
  if (HRESULT hr = WriteGuid(stream, fields_.guid); FAILED(hr)) return hr;
  if (HRESULT hr = WriteU32(stream, kVersion); FAILED(hr)) return hr;
  for (int text = Fields::kName; text <= Fields::kShift; ++text) {
    if (HRESULT hr = WriteStreamString(stream, fields_.texts[text].Get()); FAILED(hr)) return hr;
  }
  if (HRESULT hr = WriteStreamString(stream, stored->Get()); FAILED(hr)) return hr;
  if (HRESULT hr = WriteGuid(stream, fields_.guid); FAILED(hr)) return hr;
  if (HRESULT hr = WriteVariantBool(stream, fields_.password_never_expires); FAILED(hr)) {
    return hr;
  }
  if (HRESULT hr = WriteI16(stream, fields_.auto_expire_every); FAILED(hr)) return hr;
  if (HRESULT hr = WriteDouble(stream, fields_.password_expiry_date); FAILED(hr)) return hr;
  if (HRESULT hr = WriteI32(stream, fields_.max_time_disconnected); FAILED(hr)) return hr;
  if (HRESULT hr = WriteDouble(stream, fields_.password_last_changed); FAILED(hr)) return hr;
  if (HRESULT hr = WriteDouble(stream, fields_.last_date_connected); FAILED(hr)) return hr;
  for (int text : {Fields::kSecureLoginName, Fields::kSecureAuthority}) {
    if (HRESULT hr = WriteStreamString(stream, fields_.texts[text].Get()); FAILED(hr)) return hr;
  }
  // Saved is clean, whatever the caller asked.
  dirty_ = false;
  return S_OK;
}

HRESULT ZARACUserObj::GetSizeMax(ULARGE_INTEGER* size) {
  if (size == nullptr) return E_POINTER;
  // The GUID twice, the version, the password flags and ageing, the time disconnected and the
  // two dates.
  uint64_t total = 2 * kGuidByteLength + sizeof(uint32_t) + sizeof(VARIANT_BOOL) +
                   sizeof(int16_t) + sizeof(DATE) + sizeof(int32_t) + 2 * sizeof(DATE);
  for (int text = 0; text < Fields::kTextCount; ++text) {
    if (text != Fields::kPassword) total += StreamStringSize(fields_.texts[text].Get());
  }
  // The password is stored enciphered, whose length is bounded but not that of the clear text.
  const Bstr* stored = StoredFormAsRead();
  total += stored != nullptr ? StreamStringSize(stored->Get())
                             : StoredPasswordSizeMax(fields_.texts[Fields::kPassword].Get());
  size->QuadPart = total;
  return S_OK;
}
