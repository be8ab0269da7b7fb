// The base of the tests' user-record doubles: every IZARACUserObj operation answers E_NOTIMPL
// until the double overrides it, so that each double spells out only what its tests use.
//
//   class RecordDouble : public UserRecordStub<RecordDouble, IZARGUIDIdentification> { ... };
#pragma once

#include "idl/zar_ac_user_obj.h"
#include "platform/com/com_object.h"
#include "tests/support/dispatch_stubs.h"

// Derived is handed to ComObject so that the most-derived double is the object created; Extra adds
// further interfaces such as IZARGUIDIdentification.
template <typename Derived, typename... Extra>
class UserRecordStub
    : public ComObject<Derived, DispatchStubs<IZARACUserObj>,
                       Also<DispatchStubs<IZARACUserObj>, IDispatch>, Extra...> {
 public:
  // Initialize and Shutdown fail too, so a double whose tests set up or tear down records
  // overrides both.
  HRESULT Initialize(IUnknown*, IUnknown*, IUnknown*) override { return E_NOTIMPL; }
  HRESULT Shutdown() override { return E_NOTIMPL; }
  // Each getter leaves its output as passed, so nothing is allocated for a caller to free after
  // the failure.
  HRESULT get_Name(BSTR*) override { return E_NOTIMPL; }
  // Each putter ignores its argument, so a put followed by a get returns nothing stored.
  HRESULT put_Name(BSTR) override { return E_NOTIMPL; }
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
  // Boolean, SHORT and DATE outputs are left unwritten as well, so a caller that reads them after
  // the failure keeps its own starting values.
  HRESULT get_PasswordNeverExpires(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT put_PasswordNeverExpires(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT get_AutoExpirePasswordEvery(SHORT*) override { return E_NOTIMPL; }
  HRESULT put_AutoExpirePasswordEvery(SHORT) override { return E_NOTIMPL; }
  HRESULT get_PasswordExpiryDate(DATE*) override { return E_NOTIMPL; }
  HRESULT put_PasswordExpiryDate(DATE) override { return E_NOTIMPL; }
  // Reset ignores the reset type and changes nothing.
  HRESULT Reset(eResetType) override { return E_NOTIMPL; }
  HRESULT get_MaxTimeDisconnected(LONG*) override { return E_NOTIMPL; }
  HRESULT put_MaxTimeDisconnected(LONG) override { return E_NOTIMPL; }
  HRESULT GetPasswordLastChanged(DATE*) override { return E_NOTIMPL; }
  HRESULT PutPasswordLastChanged(DATE) override { return E_NOTIMPL; }
  // The password and connection-date checks fail like the rest, whatever user text they get.
  HRESULT CanChangePassword(BSTR) override { return E_NOTIMPL; }
  HRESULT GetLastDateConnected(BSTR, DATE*) override { return E_NOTIMPL; }
  HRESULT PutLastDateConnected(BSTR, DATE) override { return E_NOTIMPL; }
  HRESULT get_SecureLoginName(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_SecureLoginName(BSTR) override { return E_NOTIMPL; }
  HRESULT get_SecureAuthority(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_SecureAuthority(BSTR) override { return E_NOTIMPL; }
  // The VARIANT is left as the caller passed it, so a caller that clears it afterwards must have
  // initialised it first.
  HRESULT get_Property(LONG, VARIANT*) override { return E_NOTIMPL; }
};
