// IZARACUserObj, the dual interface of a user's record: attachment to its user node, the login
// name and contact fields, the password with its ageing values, the connection dates and the
// Windows account the user is mapped to. Implemented by ZARACUserObj.
#pragma once

#include "idl/zar_ac_perms_obj.h"
#include "platform/automation/idispatch.h"
#include "platform/automation/variant.h"

struct IZARACUserObj : IDispatch {
  GATRIX_IID(0x3D14556F, 0x70FB, 0x11D1, 0xA6, 0x90, 0x82, 0x5F, 0x75, 0xF9, 0xC4, 0x75);
  // The framework sink may be null (no user interface); always S_OK.
  virtual HRESULT Initialize(IUnknown* framework_sink, IUnknown* extensions, IUnknown* parent) = 0;
  virtual HRESULT Shutdown() = 0;
  // String getters give a new BSTR the caller frees (null for an empty value).
  virtual HRESULT get_Name(BSTR* name) = 0;
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT get_FullName(BSTR* value) = 0;
  virtual HRESULT put_FullName(BSTR value) = 0;
  virtual HRESULT get_Title(BSTR* value) = 0;
  virtual HRESULT put_Title(BSTR value) = 0;
  virtual HRESULT get_EmailAddress(BSTR* value) = 0;
  virtual HRESULT put_EmailAddress(BSTR value) = 0;
  virtual HRESULT get_Telephone(BSTR* value) = 0;
  virtual HRESULT put_Telephone(BSTR value) = 0;
  virtual HRESULT get_Pager(BSTR* value) = 0;
  virtual HRESULT put_Pager(BSTR value) = 0;
  virtual HRESULT get_Fax(BSTR* value) = 0;
  virtual HRESULT put_Fax(BSTR value) = 0;
  virtual HRESULT get_Shift(BSTR* value) = 0;
  virtual HRESULT put_Shift(BSTR value) = 0;
  virtual HRESULT get_Password(BSTR* password) = 0;
  virtual HRESULT put_Password(BSTR password) = 0;
  virtual HRESULT get_PasswordNeverExpires(VARIANT_BOOL* never) = 0;
  virtual HRESULT put_PasswordNeverExpires(VARIANT_BOOL never) = 0;
  virtual HRESULT get_AutoExpirePasswordEvery(SHORT* days) = 0;
  virtual HRESULT put_AutoExpirePasswordEvery(SHORT days) = 0;
  virtual HRESULT get_PasswordExpiryDate(DATE* date) = 0;
  virtual HRESULT put_PasswordExpiryDate(DATE date) = 0;
  // ertDeleted, ertAdmin, ert_Admin and ertEveryone; any other type is refused with E_FAIL.
  virtual HRESULT Reset(eResetType type) = 0;
  virtual HRESULT get_MaxTimeDisconnected(LONG* value) = 0;
  virtual HRESULT put_MaxTimeDisconnected(LONG value) = 0;
  virtual HRESULT GetPasswordLastChanged(DATE* date) = 0;
  virtual HRESULT PutPasswordLastChanged(DATE date) = 0;
  // S_OK when the current user may give this user `password`, else E_FAIL.
  virtual HRESULT CanChangePassword(BSTR password) = 0;
  virtual HRESULT GetLastDateConnected(BSTR server, DATE* date) = 0;
  virtual HRESULT PutLastDateConnected(BSTR server, DATE date) = 0;
  virtual HRESULT get_SecureLoginName(BSTR* value) = 0;
  virtual HRESULT put_SecureLoginName(BSTR value) = 0;
  virtual HRESULT get_SecureAuthority(BSTR* value) = 0;
  virtual HRESULT put_SecureAuthority(BSTR value) = 0;
  // The property with dispatch id 1 to 24 as a dispatch get would give it; E_INVALIDARG else.
  virtual HRESULT get_Property(LONG dispid, VARIANT* value) = 0;
};
