// The "ACProperties" stream: written in the newest layout, read in every layout since the first.
// The e-signature and approval-group records stand in the middle of it, written and read by the
// embedded objects themselves.
#include "manager/security_provider_table.h"
#include "module/extension_module.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "resources/ids.h"
#include "settings/gatrix_properties.h"
#include "util/coding.h"

namespace {

// The version, eight 32-bit values and four VARIANT_BOOLs: everything but the texts and the
// embedded records.
constexpr uint64_t kFixedSize = 9 * sizeof(uint32_t) + 4 * sizeof(VARIANT_BOOL);

// A missing or empty prompt reads as the default prompt text.
Bstr PromptOrDefault(Bstr prompt, int default_id) {
  if (prompt.Length() > 0) return prompt;
  return BstrFromUtf8(LoadResourceString(default_id));
}

uint64_t SizeMaxOf(IPersistStream* persist) {
  ULARGE_INTEGER size{};
  if (persist == nullptr || FAILED(persist->GetSizeMax(&size))) return 0;
  return size.QuadPart;
}

}  // namespace

HRESULT ZARGatrixProperties::Save(IStream* stream, BOOL clear_dirty) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  if (HRESULT hr = SaveFields(stream, clear_dirty); FAILED(hr)) return hr;
  dirty_ = false;
  return S_OK;
}

// Field by field straight into the stream; the first failing write ends the save.
HRESULT ZARGatrixProperties::SaveFields(IStream* stream, BOOL clear_dirty) {
  ComPtr<IZARESigValues> values = ESigValues();
  ComPtr<IPersistStream> esig_record = ESigPersist();
  ComPtr<IPersistStream> approval_record = ApprovalPersist();
  if (!values || !esig_record || !approval_record) return E_FAIL;
  LONG level = 0, type = 0;
  Bstr approval_prompt, verify_prompt, list1, list2;
  if (HRESULT hr = values->GetValues(&level, &type, approval_prompt.Out(), verify_prompt.Out(),
                                     list1.Out(), list2.Out());
      FAILED(hr)) {
    return hr;
  }
  const OwnFields& f = fields_;
  HRESULT hr = WriteU32(stream, kStreamVersion);
  if (SUCCEEDED(hr)) hr = WriteI32(stream, f.security_provider);
  if (SUCCEEDED(hr)) hr = WriteVariantBool(stream, f.auto_login);
  if (SUCCEEDED(hr)) hr = WriteVariantBool(stream, f.clear_previous_user_name);
  if (SUCCEEDED(hr)) hr = WriteI32(stream, level);
  if (SUCCEEDED(hr)) hr = WriteStreamString(stream, approval_prompt.Get());
  if (SUCCEEDED(hr)) hr = WriteStreamString(stream, list1.Get());
  if (SUCCEEDED(hr)) hr = WriteStreamString(stream, list2.Get());
  if (SUCCEEDED(hr)) hr = WriteVariantBool(stream, f.require_checkin_comment);
  if (SUCCEEDED(hr)) hr = WriteVariantBool(stream, f.require_checkout_comment);
  if (SUCCEEDED(hr)) hr = WriteStreamString(stream, f.plant_areas.Get());
  if (SUCCEEDED(hr)) hr = WriteI32(stream, f.lock_out_timeout);
  if (SUCCEEDED(hr)) hr = WriteI32(stream, f.lock_out_speed);
  if (SUCCEEDED(hr)) hr = WriteStreamString(stream, f.lock_out_text.Get());
  if (SUCCEEDED(hr)) hr = WriteI32(stream, f.min_password_length);
  if (SUCCEEDED(hr)) hr = WriteI32(stream, type);
  if (SUCCEEDED(hr)) hr = WriteStreamString(stream, verify_prompt.Get());
  if (SUCCEEDED(hr)) hr = WriteI32(stream, f.esig_status);
  // A record that could not be written would leave the fields after it out of place.
  if (SUCCEEDED(hr)) hr = esig_record->Save(stream, clear_dirty);
  if (SUCCEEDED(hr)) hr = approval_record->Save(stream, clear_dirty);
  if (SUCCEEDED(hr)) hr = WriteI32(stream, f.warning_period);
  return hr;
}

HRESULT ZARGatrixProperties::Load(IStream* stream) {
  ModuleStateScope scope(ExtensionModuleState());
  if (stream == nullptr) return E_POINTER;
  uint64_t left = 0;
  if (HRESULT hr = StreamBytesLeft(stream, &left); FAILED(hr)) return hr;
  // Earlier builds wrote the stream empty: it holds no settings, so a new object's apply.
  if (left == 0) {
    fields_ = OwnFields{};
    dirty_ = false;
    return S_OK;
  }
  return LoadFields(stream);
}

// Fields are stored as they are read, so a read that fails leaves those before it in place;
// the e-signature values are handed over only at the end, whole.
HRESULT ZARGatrixProperties::LoadFields(IStream* stream) {
  ComPtr<IZARESigValues> values = ESigValues();
  ComPtr<IPersistStream> esig_record = ESigPersist();
  ComPtr<IPersistStream> approval_record = ApprovalPersist();
  if (!values || !esig_record || !approval_record) return E_FAIL;
  OwnFields& f = fields_;
  uint32_t version = 0;
  if (HRESULT hr = ReadU32(stream, &version); FAILED(hr)) return hr;
  loaded_version_ = version;
  // Version tests are unsigned: 0 reads like 1 and anything above the newest like the newest.

  if (version < 8) {
    // The provider was stored by its internal name.
    Bstr name;
    if (HRESULT hr = ReadStreamString(stream, name.Out()); FAILED(hr)) return hr;
    int index = 0;
    FindSecurityProvider(Utf8FromBstr(name.Get()), &index);
    f.security_provider = index;
  } else {
    int32_t provider = 0;
    if (HRESULT hr = ReadI32(stream, &provider); FAILED(hr)) return hr;
    f.security_provider = provider;
  }
  if (HRESULT hr = ReadVariantBool(stream, &f.auto_login); FAILED(hr)) return hr;
  if (HRESULT hr = ReadVariantBool(stream, &f.clear_previous_user_name); FAILED(hr)) return hr;

  int32_t level = 1;
  Bstr approval_prompt, list1, list2, verify_prompt;
  if (version >= 2) {
    if (HRESULT hr = ReadI32(stream, &level); FAILED(hr)) return hr;
    if (HRESULT hr = ReadStreamString(stream, approval_prompt.Out()); FAILED(hr)) return hr;
    if (HRESULT hr = ReadStreamString(stream, list1.Out()); FAILED(hr)) return hr;
    if (HRESULT hr = ReadStreamString(stream, list2.Out()); FAILED(hr)) return hr;
  }
  if (version >= 3) {
    if (HRESULT hr = ReadVariantBool(stream, &f.require_checkin_comment); FAILED(hr)) return hr;
    if (HRESULT hr = ReadVariantBool(stream, &f.require_checkout_comment); FAILED(hr)) return hr;
  } else {
    f.require_checkin_comment = 0;
    f.require_checkout_comment = 0;
  }
  // Below version 4 the plant areas keep what the object held.
  if (version >= 4) {
    Bstr plant_areas;
    if (HRESULT hr = ReadStreamString(stream, plant_areas.Out()); FAILED(hr)) return hr;
    f.plant_areas = std::move(plant_areas);
  }
  if (version >= 5) {
    int32_t timeout = 0, speed = 0, min_length = 0;
    Bstr text;
    if (HRESULT hr = ReadI32(stream, &timeout); FAILED(hr)) return hr;
    f.lock_out_timeout = timeout;
    if (HRESULT hr = ReadI32(stream, &speed); FAILED(hr)) return hr;
    f.lock_out_speed = speed;
    if (HRESULT hr = ReadStreamString(stream, text.Out()); FAILED(hr)) return hr;
    f.lock_out_text = std::move(text);
    if (HRESULT hr = ReadI32(stream, &min_length); FAILED(hr)) return hr;
    f.min_password_length = min_length;
  } else {
    f.lock_out_timeout = 0;
    f.lock_out_speed = 0;
    f.lock_out_text = Bstr(u"");
    f.min_password_length = 0;
  }
  // Streams before version 6 do not store the type: they get the e-signature object's default.
  int32_t type = 3;
  if (version >= 6) {
    if (HRESULT hr = ReadI32(stream, &type); FAILED(hr)) return hr;
    // Type 2 changed its meaning after version 6; only that version stored the old one.
    if (version == 6 && type == 2) type = 3;
  }
  if (version >= 7) {
    if (HRESULT hr = ReadStreamString(stream, verify_prompt.Out()); FAILED(hr)) return hr;
  }
  if (version < 8) {
    // The status was implied by the approval level, where level 0 meant "no signatures".
    if (level == 0) {
      f.esig_status = 0;
      level = 1;
    } else if (level > 0) {
      f.esig_status = 1;
    }
  } else {
    int32_t status = 0;
    if (HRESULT hr = ReadI32(stream, &status); FAILED(hr)) return hr;
    f.esig_status = status;
    if (HRESULT hr = esig_record->Load(stream); FAILED(hr)) return hr;
    if (HRESULT hr = approval_record->Load(stream); FAILED(hr)) return hr;
  }
  if (version >= 10) {
    int32_t days = 0;
    if (HRESULT hr = ReadI32(stream, &days); FAILED(hr)) return hr;
    f.warning_period = days;
  } else {
    f.warning_period = 0;
  }
  dirty_ = false;
  approval_prompt = PromptOrDefault(std::move(approval_prompt), IDS_DEFAULT_APPROVAL_PROMPT);
  verify_prompt = PromptOrDefault(std::move(verify_prompt), IDS_DEFAULT_VERIFY_PROMPT);
  return values->SetValues(level, type, approval_prompt.Get(), verify_prompt.Get(), list1.Get(),
                           list2.Get());
}

HRESULT ZARGatrixProperties::GetSizeMax(ULARGE_INTEGER* size) {
  ModuleStateScope scope(ExtensionModuleState());
  if (size == nullptr) return E_POINTER;
  uint64_t total = kFixedSize;
  if (ComPtr<IZARESigValues> values = ESigValues()) {
    LONG level = 0, type = 0;
    Bstr approval_prompt, verify_prompt, list1, list2;
    if (SUCCEEDED(values->GetValues(&level, &type, approval_prompt.Out(), verify_prompt.Out(),
                                    list1.Out(), list2.Out()))) {
      for (const Bstr* text : {&approval_prompt, &verify_prompt, &list1, &list2}) {
        total += StreamStringSize(text->Get());
      }
    }
  }
  total += StreamStringSize(fields_.plant_areas.Get()) +
           StreamStringSize(fields_.lock_out_text.Get());
  total += SizeMaxOf(ESigPersist().Get()) + SizeMaxOf(ApprovalPersist().Get());
  size->QuadPart = total;
  return S_OK;
}
