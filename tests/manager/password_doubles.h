// Doubles for the manager's password operations: a user record with a password, its expiry
// fields and its disconnected-work fields, whose password setter notes whether it may show its
// refusals (put into the user-list double of the user queries), and a login server that checks
// passwords itself.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "hostapi/gdx_server_authentication.h"
#include "idl/zar_user_password_check.h"
#include "tests/manager/manager_fixture.h"
#include "tests/manager/user_doubles.h"

namespace manager_test {

// The host's Windows account service in the tests: few hash iterations, and a fixed time.
inline constexpr uint32_t kFastIterations = 1000;
inline constexpr int64_t kAccountsNow = 1700000000;

class PasswordRecord : public UserRecordDouble, public IZARUserPasswordCheck {
 public:
  std::u16string password;
  VARIANT_BOOL never_expires = VARIANT_FALSE;
  SHORT expire_every = 90;
  DATE last_changed = 0;
  DATE expiry_date = 0;
  LONG max_disconnected = -1;
  DATE last_connected = 0;
  std::vector<std::u16string> servers_asked;  // by GetLastDateConnected
  HRESULT set_result = S_OK;                   // what the setter answers (a failure stores nothing)
  // Every SetNewPassword (and put_Password, which shows): the password and the show flag.
  std::vector<std::pair<std::u16string, bool>> sets;

  // Adds a record to the user-list double's users.
  static ComPtr<PasswordRecord> Add(std::u16string name, std::u16string password,
                                    std::u16string login = u"", std::u16string authority = u"") {
    static uint32_t next_guid = 0x70000000;
    ComPtr<PasswordRecord> record;
    CreateDerived<PasswordRecord>(nullptr, IidOf<IZARACUserObj>(),
                                  record.ReleaseAndGetVoidAddress());
    record->name = std::move(name);
    record->password = std::move(password);
    record->login_name = std::move(login);
    record->authority = std::move(authority);
    record->guid.Data1 = next_guid++;
    UserLookupListDouble::users.emplace_back(static_cast<UserRecordDouble*>(record.Get()));
    return record;
  }

  // IZARACUserObj's and IZARUserPasswordCheck's IUnknown are the record's.
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object != nullptr && IsEqualIID(riid, IidOf<IZARUserPasswordCheck>())) {
      *object = static_cast<IZARUserPasswordCheck*>(this);
      AddRef();
      return S_OK;
    }
    return UserRecordDouble::QueryInterface(riid, object);
  }
  ULONG AddRef() override { return UserRecordDouble::AddRef(); }
  ULONG Release() override { return UserRecordDouble::Release(); }

  HRESULT get_Password(BSTR* value) override {
    *value = Bstr(password).Detach();
    return S_OK;
  }
  HRESULT put_Password(BSTR value) override { return SetNewPassword(value, VARIANT_TRUE); }
  HRESULT get_PasswordNeverExpires(VARIANT_BOOL* value) override {
    *value = never_expires;
    return S_OK;
  }
  HRESULT get_AutoExpirePasswordEvery(SHORT* value) override {
    *value = expire_every;
    return S_OK;
  }
  HRESULT get_PasswordExpiryDate(DATE* value) override {
    *value = expiry_date;
    return S_OK;
  }
  HRESULT GetPasswordLastChanged(DATE* value) override {
    *value = last_changed;
    return S_OK;
  }
  HRESULT get_MaxTimeDisconnected(LONG* value) override {
    *value = max_disconnected;
    return S_OK;
  }
  HRESULT GetLastDateConnected(BSTR server, DATE* value) override {
    servers_asked.emplace_back(server, SysStringLen(server));
    *value = last_connected;
    return S_OK;
  }

  HRESULT CheckNewPassword(BSTR, VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT SetNewPassword(BSTR value, VARIANT_BOOL show) override {
    const std::u16string text(value, SysStringLen(value));
    sets.emplace_back(text, show != VARIANT_FALSE);
    if (FAILED(set_result)) return set_result;
    password = text;
    return S_OK;
  }
};

// A login server that knows one user and password; notes every check.
class ServerAuthenticationDouble
    : public ComObject<ServerAuthenticationDouble, IGdxServerAuthentication> {
 public:
  std::u16string user = u"alice";
  std::u16string password = u"Server-1";
  HRESULT result = S_OK;
  std::vector<std::u16string> checked;  // "user/password"

  HRESULT ValidateUser(BSTR user_name, BSTR given, BSTR* error, LONG* valid) override {
    const std::u16string name(user_name, SysStringLen(user_name));
    const std::u16string text(given, SysStringLen(given));
    checked.push_back(name + u"/" + text);
    const bool right = name == user && text == password;
    *error = right ? nullptr : Bstr(u"refused").Detach();
    *valid = right ? 1 : 0;
    return result;
  }
};

}  // namespace manager_test
