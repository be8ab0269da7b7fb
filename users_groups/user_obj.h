// ZARACUserObj: the data of one user (login name, contact fields, password with its ageing
// values, connection dates, the Windows account it is mapped to) as its user node owns it. It
// keeps the renaming and password rules, writes their audit entries, tells the rest of the
// extension about changed properties, and reads and writes its part of the user's record.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "hostapi/framework_sink.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/property_hooks.h"
#include "idl/zar_ac_user.h"
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_gatrix_priv.h"
#include "idl/zar_guid_identification.h"
#include "idl/zar_os_version.h"
#include "idl/zar_user_password_check.h"
#include "platform/automation/bstr.h"
#include "platform/automation/dispatch_table.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/storage/stream.h"

// The persisted part of a user record. Load fills a fresh one and takes it only when the whole
// record was read.
struct UserRecordFields {
  // The strings in stream order.
  enum Text {
    kName,
    kFullName,
    kTitle,
    kEmailAddress,
    kTelephone,
    kPager,
    kFax,
    kShift,
    kPassword,
    kSecureLoginName,
    kSecureAuthority,
    kTextCount
  };
  static constexpr DATE kDefaultExpiryDate = 45658.0;  // 1 January 2025
  static constexpr SHORT kDefaultExpireEvery = 365;

  uint32_t version = 4;
  // Held as given: a null and an empty string save differently.
  std::array<Bstr, kTextCount> texts;
  GUID guid{};
  VARIANT_BOOL password_never_expires = VARIANT_TRUE;
  SHORT auto_expire_every = kDefaultExpireEvery;
  DATE password_expiry_date = kDefaultExpiryDate;
  LONG max_time_disconnected = -1;
  DATE password_last_changed = -1.0;  // not known yet
  DATE last_date_connected = 0.0;
  // texts[kPassword] holds the password as the stream stores it, enciphered, until its first use
  // deciphers it: loading a data set of twenty thousand users deciphers none.
  bool password_enciphered = false;
  // The stored form the load read, kept once the first use deciphered the password and until the
  // password is set: a save writes it as it was read. A stored form that enciphering its clear
  // form again would not give (one cut at a zero unit) is never changed by a save.
  std::optional<Bstr> password_as_stored;
};

class ZARACUserObj final
    : public ComObject<ZARACUserObj, DualDispatch<ZARACUserObj, IZARACUserObj>,
                       Also<IZARACUserObj, IDispatch>, IZARGUIDIdentification, IPersistStream,
                       Also<IPersistStream, IPersist>, IZARUserPasswordCheck,
                       IZARPropertyVisibility, IZARPropertyReadOnly,
                       IZARPropertyInspectorCustomEdit2,
                       Also<IZARPropertyInspectorCustomEdit2, IZARPropertyInspectorCustomEdit>> {
 public:
  static constexpr bool kAggregatable = false;
  static constexpr uint32_t kVersion = 4;
  // The dispatch ids of the properties whose changes are reported.
  static constexpr LONG kNameId = 3;
  static constexpr LONG kPasswordId = 11;
  static constexpr LONG kExpireEveryId = 13;
  static constexpr LONG kExpiryDateId = 14;
  static constexpr LONG kMaxTimeDisconnectedId = 16;
  static constexpr LONG kSecureLoginNameId = 22;

  ZARACUserObj();
  ~ZARACUserObj();
  ZARACUserObj(const ZARACUserObj&) = delete;
  ZARACUserObj& operator=(const ZARACUserObj&) = delete;

  static DispatchEntries<ZARACUserObj> DispatchMembers();

  // IZARACUserObj
  HRESULT Initialize(IUnknown* framework_sink, IUnknown* extensions, IUnknown* parent) override;
  HRESULT Shutdown() override;
  HRESULT get_Name(BSTR* name) override;
  HRESULT put_Name(BSTR name) override;
  HRESULT get_FullName(BSTR* value) override;
  HRESULT put_FullName(BSTR value) override;
  HRESULT get_Title(BSTR* value) override;
  HRESULT put_Title(BSTR value) override;
  HRESULT get_EmailAddress(BSTR* value) override;
  HRESULT put_EmailAddress(BSTR value) override;
  HRESULT get_Telephone(BSTR* value) override;
  HRESULT put_Telephone(BSTR value) override;
  HRESULT get_Pager(BSTR* value) override;
  HRESULT put_Pager(BSTR value) override;
  HRESULT get_Fax(BSTR* value) override;
  HRESULT put_Fax(BSTR value) override;
  HRESULT get_Shift(BSTR* value) override;
  HRESULT put_Shift(BSTR value) override;
  HRESULT get_Password(BSTR* password) override;
  HRESULT put_Password(BSTR password) override;
  HRESULT get_PasswordNeverExpires(VARIANT_BOOL* never) override;
  HRESULT put_PasswordNeverExpires(VARIANT_BOOL never) override;
  HRESULT get_AutoExpirePasswordEvery(SHORT* days) override;
  HRESULT put_AutoExpirePasswordEvery(SHORT days) override;
  HRESULT get_PasswordExpiryDate(DATE* date) override;
  HRESULT put_PasswordExpiryDate(DATE date) override;
  HRESULT Reset(eResetType type) override;
  HRESULT get_MaxTimeDisconnected(LONG* value) override;
  HRESULT put_MaxTimeDisconnected(LONG value) override;
  HRESULT GetPasswordLastChanged(DATE* date) override;
  HRESULT PutPasswordLastChanged(DATE date) override;
  HRESULT CanChangePassword(BSTR password) override;
  HRESULT GetLastDateConnected(BSTR server, DATE* date) override;
  HRESULT PutLastDateConnected(BSTR server, DATE date) override;
  HRESULT get_SecureLoginName(BSTR* value) override;
  HRESULT put_SecureLoginName(BSTR value) override;
  HRESULT get_SecureAuthority(BSTR* value) override;
  HRESULT put_SecureAuthority(BSTR value) override;
  HRESULT get_Property(LONG dispid, VARIANT* value) override;

  // IZARGUIDIdentification
  HRESULT IsEqualGUID(GUID* guid) override;
  HRESULT GetGUID(GUID* guid) override;

  // IPersistStream. Load starts after the leading GUID, which the user list reads itself.
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clear_dirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

  // IZARUserPasswordCheck
  HRESULT CheckNewPassword(BSTR password, VARIANT_BOOL show) override;
  HRESULT SetNewPassword(BSTR password, VARIANT_BOOL show) override;

  // IZARPropertyVisibility, IZARPropertyReadOnly
  HRESULT IsPropertyHidden(IDispatch* object, DISPID id, LONG* hidden) override;
  HRESULT IsPropertyReadOnly(IDispatch* object, DISPID id, VARIANT_BOOL* read_only) override;

  // IZARPropertyInspectorCustomEdit2. The Windows account is chosen in its own dialog.
  HRESULT SupportCustomEditDialog(IDispatch* object, DISPID id, LONG* result) override;
  HRESULT DisplayCustomEditDialog(HWND parent, IDispatch* object, DISPID id,
                                  LONG* result) override;
  HRESULT SupportIconOnLeft(IDispatch* object, DISPID id, LONG* result) override;
  HRESULT GetLeftIconHandle(IDispatch* object, DISPID id, HBITMAP* icon) override;
  HRESULT SupportCustomViewOnRight(IDispatch* object, DISPID id, LONG* result) override;
  HRESULT GetCustomViewInfo(IDispatch* object, DISPID id, BSTR* text, LONG* result) override;
  HRESULT GetCustomPropertyName(IDispatch* object, DISPID id, BSTR* text, LONG* result) override;
  HRESULT HasCustomEditDialog(DISPID id) override;

 private:
  using Text = UserRecordFields::Text;

  HRESULT GetText(Text text, BSTR* value);
  // Stores a copy (null for an empty value) and reports `report_id` unless it is 0.
  HRESULT PutText(Text text, BSTR value, LONG report_id);
  // The current user's right to give this user `password`, and the password policy.
  HRESULT CheckPasswordChange(BSTR password, bool show);
  // The one place where a new password is checked and, with `store`, taken; messages only with
  // `show`.
  HRESULT SetPassword(BSTR password, bool show, bool store);
  // The dispatch get of the password, which no caller of IDispatch may read.
  HRESULT DispatchGetPassword(BSTR* password);
  // The password in clear, deciphered first when it is still as stored; E_FAIL when the cipher
  // failed.
  HRESULT ClearPassword(const Bstr** password);
  // The password's stored form as the load read it, or null once it was set or read in clear.
  const Bstr* StoredFormAsRead() const;
  // Tells the other extensions through the host's extension list.
  void NotifyPropChanged(LONG property_id);

  UserRecordFields fields_;
  bool dirty_ = true;
  LONG win_nt_ = 0;
  ComPtr<IZAROsVersion> os_version_;
  ComPtr<IZARFrameWorkSink> framework_sink_;
  ComPtr<IZARACUserSink> parent_;
  ComPtr<IGdxExtensions> extensions_;
  ComPtr<IZARGatrix_Priv> manager_;
};

// The administrator's expiry-date warning is filtered by state kept for the whole process; tests
// start it afresh.
void ResetExpiryDateWarningForTesting();
