// A user's record for tests of the nodes that show one: it holds a name and a GUID of its own
// and answers nothing else (E_NOTIMPL).
//
//   ComPtr<IZARACUserObj> alice = MakeUserRecord(u"alice");
#pragma once

#include "idl/zar_ac_user_obj.h"
#include "idl/zar_guid_identification.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_object.h"
#include "platform/com/task_memory.h"

// The double holds a name and a GUID created at construction. IsEqualGUID and GetGUID both work on
// that GUID. Every other member, including all of IDispatch, returns E_NOTIMPL, so a test that
// reaches any of them gets a failing HRESULT.
class UserRecordDouble : public ComObject<UserRecordDouble, IZARACUserObj, IZARGUIDIdentification> {
 public:
  // CoCreateGuid gives each instance its own GUID, so two doubles compare unequal through
  // IsEqualGUID.
  UserRecordDouble() { CoCreateGuid(&guid_); }

  // A null pointer leaves the name as a null Bstr, which get_Name returns as a null BSTR.
  void SetName(const char16_t* name) { name_ = name != nullptr ? Bstr(name) : Bstr(); }

  // A copy is detached into the out parameter, which the caller then owns. The stored name is
  // unaffected.
  HRESULT get_Name(BSTR* name) override {
    *name = Bstr(name_).Detach();
    return S_OK;
  }
  HRESULT put_Name(BSTR name) override {
    // The length comes from SysStringLen rather than the first NUL, so a name with embedded NULs
    // is stored whole.
    name_ = name != nullptr ? Bstr(std::u16string_view(name, SysStringLen(name))) : Bstr();
    return S_OK;
  }

  // The result is S_OK on a match and S_FALSE otherwise, never an error. The pointer is
  // dereferenced unchecked.
  HRESULT IsEqualGUID(GUID* guid) override { return *guid == guid_ ? S_OK : S_FALSE; }
  HRESULT GetGUID(GUID* guid) override {
    *guid = guid_;
    return S_OK;
  }

  // This record has no type information and cannot be reached through Invoke.
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT Initialize(IUnknown*, IUnknown*, IUnknown*) override { return E_NOTIMPL; }
  HRESULT Shutdown() override { return E_NOTIMPL; }
  HRESULT get_FullName(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_FullName(BSTR) override { return E_NOTIMPL; }
  HRESULT get_Title(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_Title(BSTR) override { return E_NOTIMPL; }
  HRESULT get_EmailAddress(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_EmailAddress(BSTR) override { return E_NOTIMPL; }
  HRESULT get_Telephone(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_Telephone(BSTR) override { return E_NOTIMPL; }
  HRESULT get_Pager(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_Pager(BSTR) override { return E_NOTIMPL; }
  HRESULT get_Fax(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_Fax(BSTR) override { return E_NOTIMPL; }
  HRESULT get_Shift(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_Shift(BSTR) override { return E_NOTIMPL; }
  HRESULT get_Password(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_Password(BSTR) override { return E_NOTIMPL; }
  HRESULT get_PasswordNeverExpires(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT put_PasswordNeverExpires(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT get_AutoExpirePasswordEvery(SHORT*) override { return E_NOTIMPL; }
  HRESULT put_AutoExpirePasswordEvery(SHORT) override { return E_NOTIMPL; }
  HRESULT get_PasswordExpiryDate(DATE*) override { return E_NOTIMPL; }
  HRESULT put_PasswordExpiryDate(DATE) override { return E_NOTIMPL; }
  HRESULT Reset(eResetType) override { return E_NOTIMPL; }
  HRESULT get_MaxTimeDisconnected(LONG*) override { return E_NOTIMPL; }
  HRESULT put_MaxTimeDisconnected(LONG) override { return E_NOTIMPL; }
  HRESULT GetPasswordLastChanged(DATE*) override { return E_NOTIMPL; }
  HRESULT PutPasswordLastChanged(DATE) override { return E_NOTIMPL; }
  HRESULT CanChangePassword(BSTR) override { return E_NOTIMPL; }
  HRESULT GetLastDateConnected(BSTR, DATE*) override { return E_NOTIMPL; }
  HRESULT PutLastDateConnected(BSTR, DATE) override { return E_NOTIMPL; }
  HRESULT get_SecureLoginName(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_SecureLoginName(BSTR) override { return E_NOTIMPL; }
  HRESULT get_SecureAuthority(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_SecureAuthority(BSTR) override { return E_NOTIMPL; }
  HRESULT get_Property(LONG, VARIANT*) override { return E_NOTIMPL; }

 private:
  // A null Bstr stands for a record read without a name.
  Bstr name_;
  GUID guid_{};
};

// A record named `name` (null: a record read without a name).
inline ComPtr<IZARACUserObj> MakeUserRecord(const char16_t* name) {
  ComPtr<UserRecordDouble> record;
  // If creation fails, null is returned, so callers must check the result before use.
  if (FAILED(UserRecordDouble::CreateObject(&record))) return nullptr;
  record->SetName(name);
  // The concrete pointer is moved into the interface pointer, so no extra reference is left
  // behind.
  return ComPtr<IZARACUserObj>(std::move(record));
}
