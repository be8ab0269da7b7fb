// The data set's settings object for tests of its callers: values a test sets, every call
// written to one log in order, a few properties in its type information so that the host's
// inspector can show it, and the "ACProperties" stream it loaded written back unchanged.
//
//   SettingsDouble::Reset();
//   SettingsDouble::values.min_password_length = 6;
//   classes.Replace(CLSID_ZARGatrixProperties, &SettingsDouble::CreateInstance);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hostapi/dispatch_container.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_gatrix_properties.h"
#include "platform/automation/bstr.h"
#include "platform/automation/dispatch_table.h"
#include "platform/automation/utf.h"
#include "platform/com/com_object.h"
#include "platform/storage/stream.h"
#include "tests/support/kept_stream_bytes.h"

// All SettingsDouble instances read these through the static values member, so a test sets them
// once for every object the code under test creates.
struct SettingsDoubleValues {
  // What every getter answers; a failing getter leaves its outputs as they were.
  HRESULT result = S_OK;
  LONG security_provider = 0;
  VARIANT_BOOL auto_login = VARIANT_FALSE;
  VARIANT_BOOL clear_previous = VARIANT_FALSE;
  VARIANT_BOOL checkin_comment = VARIANT_FALSE;
  VARIANT_BOOL checkout_comment = VARIANT_FALSE;
  LONG min_password_length = 0;
  LONG default_esig_type = 0;
  LONG esig_status = 0;
  LONG lock_out_timeout = 0;
  LONG lock_out_speed = 0;
  std::u16string lock_out_text;
  // While true, GetPlantAreaRawData hands out a null BSTR whatever plant_areas holds.
  bool plant_areas_null = true;
  std::u16string plant_areas;  // the raw text, lines ended by CR LF
  // get_Property: the value given for any dispid, as a long.
  LONG property_value = 0;
  // GetDefaultApprovalGroup: the group's name and GUID.
  std::u16string approval_group;
  // Copied out by GetDefaultApprovalGroup together with approval_group whenever result succeeds.
  GUID approval_group_guid{};
};

// The class keeps no per-instance settings; only the stream bytes in kept_ belong to each
// instance.
class SettingsDouble
    : public ComObject<SettingsDouble, DualDispatch<SettingsDouble, IZARGatrixProperties>,
                       Also<IZARGatrixProperties, IDispatch>, IZARDispatchNotify, IPersistStream,
                       Also<IPersistStream, IPersist>> {
 public:
  // Values and calls outlive every instance and test, so a test calls Reset first or it sees the
  // previous test's settings and log.
  static inline SettingsDoubleValues values;
  // "Initialize", "RefreshGroups", "get_MinPasswordLength", ... in call order, all instances.
  static inline std::vector<std::string> calls;
  static void Reset() {
    values = SettingsDoubleValues();
    calls.clear();
  }

  // Three properties reach the host's inspector by dispid: 16, 19 and 23 map to their names,
  // getters and putters; the table is checked at compile time.
  static DispatchEntries<SettingsDouble> DispatchMembers() {
    using D = DispatchOf<SettingsDouble>;
    static constexpr DispatchEntry<SettingsDouble> kTable[] = {
        {16, u"SecurityProvider", D::Get<&SettingsDouble::get_SecurityProvider>,
         D::Put<&SettingsDouble::put_SecurityProvider>, nullptr, VT_I4},
        {19, u"RequireCheckinComment", D::Get<&SettingsDouble::get_RequireCheckinComment>,
         D::Put<&SettingsDouble::put_RequireCheckinComment>, nullptr, VT_BOOL},
        {23, u"MinPasswordLength", D::Get<&SettingsDouble::get_MinPasswordLength>,
         D::Put<&SettingsDouble::put_MinPasswordLength>, nullptr, VT_I4},
    };
    static_assert(DispatchTableIsValid(kTable));
    return kTable;
  }

  // IZARGatrixProperties
  HRESULT Initialize(IZARGatrix*, IZARPropertyDispatch*, IGdxConnect*,
                     IZARFrameWorkSink*) override {
    // The arguments are ignored; the call is only logged.
    return Log("Initialize", S_OK);
  }
  HRESULT GetApprovalPromptRawData(LONG, BSTR* text) override {
    *text = nullptr;
    return Log("GetApprovalPromptRawData", S_OK);
  }
  // When values.result fails, *text is left as passed and the failing code is returned, and the
  // call is still logged.
  HRESULT GetPlantAreaRawData(BSTR* text) override {
    if (SUCCEEDED(values.result)) {
      *text = values.plant_areas_null ? nullptr : Bstr(values.plant_areas).Detach();
    }
    return Log("GetPlantAreaRawData", values.result);
  }
  HRESULT GetScreenSaverSetup(LONG* timeout, LONG* speed, BSTR* text) override {
    // The three outputs are written together or not at all.
    if (SUCCEEDED(values.result)) {
      *timeout = values.lock_out_timeout;
      *speed = values.lock_out_speed;
      *text = Bstr(values.lock_out_text).Detach();
    }
    return Log("GetScreenSaverSetup", values.result);
  }
  HRESULT UpdateAutoLockOutParams(LONG, LONG, BSTR) override {
    return Log("UpdateAutoLockOutParams", S_OK);
  }
  HRESULT RefreshGroups() override { return Log("RefreshGroups", S_OK); }
  // The approval level is always 1 unless values.result fails.
  HRESULT get_ApprovalLevel(LONG* level) override { return Value(level, 1L, "get_ApprovalLevel"); }
  HRESULT get_DefaultESigType(LONG* type) override {
    return Value(type, values.default_esig_type, "get_DefaultESigType");
  }
  // NoText answers S_OK with a null string and logs nothing, so these getters never appear in
  // calls.
  HRESULT get_ApprovalAuditList1(BSTR* text) override { return NoText(text); }
  HRESULT get_ApprovalAuditList2(BSTR* text) override { return NoText(text); }
  HRESULT get_VerifyPrompt(BSTR* text) override { return NoText(text); }
  HRESULT get_ApprovalPrompt(BSTR* text) override { return NoText(text); }
  HRESULT AutoExpandESigProps() override { return Log("AutoExpandESigProps", S_OK); }
  // Every dispid gets the same long value; the log names the dispid, e.g. "get_Property 23".
  HRESULT get_Property(LONG dispid, VARIANT* value) override {
    if (SUCCEEDED(values.result)) {
      value->vt = VT_I4;
      value->lVal = values.property_value;
    }
    return Log("get_Property " + std::to_string(dispid), values.result);
  }
  HRESULT GetDefaultApprovalGroup(LONG action, LONG approver, BSTR* group,
                                  GUID* group_guid) override {
    if (SUCCEEDED(values.result)) {
      *group = Bstr(values.approval_group).Detach();
      *group_guid = values.approval_group_guid;
    }
    // The log carries both arguments, e.g. "GetDefaultApprovalGroup 1 2" for action 1 and approver
    // 2.
    return Log("GetDefaultApprovalGroup " + std::to_string(action) + " " +
                   std::to_string(approver),
               values.result);
  }
  HRESULT get_SecurityProvider(LONG* provider) override {
    return Value(provider, values.security_provider, "get_SecurityProvider");
  }
  // Putters succeed even when values.result is a failure, and later getters answer the stored
  // value.
  HRESULT put_SecurityProvider(LONG provider) override {
    values.security_provider = provider;
    return Log("put_SecurityProvider", S_OK);
  }
  HRESULT get_AutoLogin(VARIANT_BOOL* value) override {
    return Value(value, values.auto_login, "get_AutoLogin");
  }
  HRESULT put_AutoLogin(VARIANT_BOOL value) override {
    values.auto_login = value;
    return Log("put_AutoLogin", S_OK);
  }
  HRESULT get_ClearPreviousUserName(VARIANT_BOOL* value) override {
    return Value(value, values.clear_previous, "get_ClearPreviousUserName");
  }
  HRESULT put_ClearPreviousUserName(VARIANT_BOOL value) override {
    values.clear_previous = value;
    return Log("put_ClearPreviousUserName", S_OK);
  }
  HRESULT get_RequireCheckinComment(VARIANT_BOOL* value) override {
    return Value(value, values.checkin_comment, "get_RequireCheckinComment");
  }
  HRESULT put_RequireCheckinComment(VARIANT_BOOL value) override {
    values.checkin_comment = value;
    return Log("put_RequireCheckinComment", S_OK);
  }
  HRESULT get_RequireCheckoutComment(VARIANT_BOOL* value) override {
    return Value(value, values.checkout_comment, "get_RequireCheckoutComment");
  }
  HRESULT put_RequireCheckoutComment(VARIANT_BOOL value) override {
    values.checkout_comment = value;
    return Log("put_RequireCheckoutComment", S_OK);
  }
  HRESULT get_PlantAreas(BSTR* text) override { return NoText(text); }
  // The putters that answer E_NOTIMPL also leave no entry in calls.
  HRESULT put_PlantAreas(BSTR) override { return E_NOTIMPL; }
  HRESULT get_AutoLockOut(BSTR* text) override { return NoText(text); }
  HRESULT put_AutoLockOut(BSTR) override { return E_NOTIMPL; }
  HRESULT get_MinPasswordLength(LONG* length) override {
    return Value(length, values.min_password_length, "get_MinPasswordLength");
  }
  HRESULT put_MinPasswordLength(LONG length) override {
    values.min_password_length = length;
    return Log("put_MinPasswordLength", S_OK);
  }
  HRESULT get_ESigStatus(LONG* status) override {
    return Value(status, values.esig_status, "get_ESigStatus");
  }
  HRESULT put_ESigStatus(LONG) override { return E_NOTIMPL; }
  HRESULT get_ESigProperties(VARIANT* value) override {
    // The VARIANT is made empty before the failure, so a caller can clear it safely.
    value->vt = VT_EMPTY;
    return E_NOTIMPL;
  }
  HRESULT put_ESigProperties(VARIANT) override { return E_NOTIMPL; }
  HRESULT get_PwsdChgWarningPeriod(LONG* days) override {
    return Value(days, 0L, "get_PwsdChgWarningPeriod");
  }
  HRESULT put_PwsdChgWarningPeriod(LONG) override { return E_NOTIMPL; }

  // IZARDispatchNotify
  HRESULT PropertyChanged() override { return Log("PropertyChanged", S_OK); }
  HRESULT UpdateContextIdInfo(IDispatch*, DISPID id) override {
    return Log("UpdateContextIdInfo " + std::to_string(id), S_OK);
  }

  // IPersistStream
  HRESULT GetClassID(CLSID* clsid) override {
    *clsid = CLSID_ZARGatrixProperties;
    return S_OK;
  }
  // The double never reports unsaved changes, even after a putter has run.
  HRESULT IsDirty() override { return S_FALSE; }
  // Save writes back exactly the bytes that Load kept, and GetSizeMax reports their size.
  HRESULT Load(IStream* stream) override { return kept_.Load(stream); }
  HRESULT Save(IStream* stream, BOOL) override { return kept_.Save(stream, std::string_view()); }
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override {
    size->QuadPart = kept_.SaveSize(std::string_view());
    return S_OK;
  }

 private:
  // Records the call before returning, so a failing answer still appears in calls in order.
  static HRESULT Log(std::string call, HRESULT result) {
    calls.push_back(std::move(call));
    return result;
  }
  template <typename T, typename V>
  static HRESULT Value(T* out, V value, const char* call) {
    if (SUCCEEDED(values.result)) *out = static_cast<T>(value);
    return Log(call, values.result);
  }
  static HRESULT NoText(BSTR* text) {
    *text = nullptr;
    return S_OK;
  }

  // Per instance, unlike values and calls.
  KeptStreamBytes kept_;
};
