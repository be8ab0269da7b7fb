// Doubles for the manager's user queries: a user record that holds a name, a Windows account,
// an e-mail address and a GUID and notes the connection dates it is given; a user list over the
// records a test puts in `UserLookupListDouble::users`, answering both the array query (with its
// full-array result) and the indexed look-up, and logging the internal adds and deletes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "idl/zar_ac_user_list.h"
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_guid_identification.h"
#include "idl/zar_list_results.h"
#include "idl/zar_user_lookup.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/com_object.h"
#include "platform/text/ascii_case.h"
#include "tests/support/user_record_stub.h"

namespace manager_test {

// A user record whose public fields a test fills in directly; its getters hand the fields out
// through Give, so an empty field comes back as a null BSTR.
class UserRecordDouble : public UserRecordStub<UserRecordDouble, IZARGUIDIdentification> {
 public:
  std::u16string name;
  std::u16string login_name;
  std::u16string authority;
  std::u16string email;
  // Zero until Make sets Data1 from its counter.
  GUID guid{};
  // Every PutLastDateConnected, in order.
  std::vector<std::pair<std::u16string, DATE>> connections;

  static ComPtr<UserRecordDouble> Make(std::u16string name, std::u16string login_name = u"",
                                       std::u16string authority = u"") {
    // A function-static counter shared by every record in the process and never reset, so each
    // record gets its own Data1 (1, 2, 3 and on) across tests.
    static uint32_t next_guid = 1;
    ComPtr<UserRecordDouble> record;
    // The HRESULT of CreateObject is not checked.
    CreateObject(&record);
    record->name = std::move(name);
    record->login_name = std::move(login_name);
    record->authority = std::move(authority);
    record->guid.Data1 = next_guid++;
    return record;
  }

  HRESULT get_Name(BSTR* value) override { return Give(name, value); }
  HRESULT PutLastDateConnected(BSTR server, DATE date) override {
    // Copies the server by its BSTR length, so embedded null characters are kept.
    connections.emplace_back(std::u16string(server, SysStringLen(server)), date);
    return S_OK;
  }
  HRESULT get_SecureLoginName(BSTR* value) override { return Give(login_name, value); }
  HRESULT get_SecureAuthority(BSTR* value) override { return Give(authority, value); }
  HRESULT get_EmailAddress(BSTR* value) override { return Give(email, value); }
  // The Windows account by its dispids (22 login name, 23 authority), as strings.
  HRESULT get_Property(LONG dispid, VARIANT* value) override {
    // Any other dispid fails without writing to value.
    if (dispid != 22 && dispid != 23) return DISP_E_MEMBERNOTFOUND;
    value->vt = VT_BSTR;
    // Dispid 22 gives a VT_BSTR holding login_name, 23 one holding authority; an empty field gives
    // VT_BSTR with a null bstrVal.
    return Give(dispid == 22 ? login_name : authority, &value->bstrVal);
  }

  // A different GUID gives S_FALSE, a success code, rather than an error.
  HRESULT IsEqualGUID(GUID* other) override { return *other == guid ? S_OK : S_FALSE; }
  HRESULT GetGUID(GUID* out) override {
    *out = guid;
    return S_OK;
  }

 private:
  // A non-empty value becomes a newly allocated BSTR, which the caller then owns.
  static HRESULT Give(const std::u16string& value, BSTR* out) {
    *out = value.empty() ? nullptr : Bstr(value).Detach();
    return S_OK;
  }
};

// Hands out `records` as a list query does: the count, and nothing but ZAR_E_ARRAY_FULL when
// the caller's array is shorter.
inline HRESULT HandOutRecords(const std::vector<ComPtr<UserRecordDouble>>& records, LONG max_size,
                              LONG* actual_size, IZARACUserObj** array) {
  *actual_size = static_cast<LONG>(records.size());
  // actual_size is written first, so a caller whose array is too short still learns the size it
  // needs: 3 records with max_size 2 give actual_size 3, ZAR_E_ARRAY_FULL and no slot written.
  if (max_size < *actual_size) return ZAR_E_ARRAY_FULL;
  for (size_t i = 0; i < records.size(); ++i) {
    // The temporary ComPtr adds a reference that Detach hands to the slot, so each slot owns one
    // reference and `records` keeps its own.
    array[i] = static_cast<IZARACUserObj*>(ComPtr<UserRecordDouble>(records[i]).Detach());
  }
  return S_OK;
}

// The records as the user list hands them out.
inline std::vector<ComPtr<IZARACUserObj>> Records(
    const std::vector<ComPtr<UserRecordDouble>>& users) {
  std::vector<ComPtr<IZARACUserObj>> records;
  for (const ComPtr<UserRecordDouble>& user : users) {
    records.emplace_back(static_cast<IZARACUserObj*>(user.Get()));
  }
  return records;
}

// All state is static, shared by every instance: a test sets users and the results before the
// manager creates the list and reads calls afterwards, and Reset is needed between tests because
// the statics outlive each object.
class UserLookupListDouble
    : public ComObject<UserLookupListDouble, IZARACUserList_Priv2,
                       Also<IZARACUserList_Priv2, IZARACUserList_Priv>, IZARUserLookup,
                       IZARACUserListSink> {
 public:
  static inline std::vector<ComPtr<UserRecordDouble>> users;
  static inline HRESULT save_result = S_OK;
  // Counts every GetUserList call, including those that fail with ZAR_E_ARRAY_FULL, so a test can
  // see a retry with a larger array.
  static inline int array_queries = 0;
  static inline HRESULT add_result = S_OK;
  static inline HRESULT delete_result = S_OK;
  // "AddUserInternal alice secret", "Delete bob", "SaveUsers", in order.
  static inline std::vector<std::string> calls;
  static void Reset() {
    users.clear();
    save_result = S_OK;
    array_queries = 0;
    add_result = S_OK;
    delete_result = S_OK;
    calls.clear();
  }

  HRESULT Initialize(HWND, IZARFrameWorkSink*, IGdxExtensions*, IUnknown*) override { return S_OK; }
  HRESULT Shutdown() override { return S_OK; }
  HRESULT AddUser(IZARACUser_Priv*) override { return E_NOTIMPL; }
  HRESULT AddToNavigator(LONG, LONG, LONG) override { return S_OK; }
  HRESULT GetUserList(LONG max_size, LONG* actual_size, IZARACUserObj** array) override {
    ++array_queries;
    return HandOutRecords(users, max_size, actual_size, array);
  }
  HRESULT RemoveFromNavigator() override { return S_OK; }
  HRESULT UserAddedToGroup(GUID*, GUID*) override { return S_OK; }
  HRESULT UserRemovedFromGroup(GUID*, GUID*) override { return S_OK; }
  HRESULT LoadUsers(IStream*) override { return S_OK; }
  // Logged before the result is checked, so a failing save still appears in calls; on success four
  // zero bytes are written.
  HRESULT SaveUsers(IStream* stream) override {
    calls.push_back("SaveUsers");
    if (FAILED(save_result)) return save_result;
    static const char kNoUser[4] = {};
    // No written-byte count is asked for; the stream's own result is returned.
    return stream->Write(kNoUser, sizeof kNoUser, nullptr);
  }
  HRESULT CreateDefaultUsers() override { return S_OK; }
  HRESULT RefreshNodes(LONG) override { return S_OK; }
  HRESULT CanUseName(BSTR) override { return S_OK; }
  // Logs name and password as UTF-8 and creates no record: users stays unchanged, and created is
  // cleared when given.
  HRESULT AddUserInternal(BSTR user, BSTR password, BSTR, BSTR, IUnknown** created) override {
    calls.push_back("AddUserInternal " + Utf8FromBstr(user) + " " + Utf8FromBstr(password));
    if (created != nullptr) *created = nullptr;
    return add_result;
  }

  // Takes the user of exactly that name out of `users` when `delete_result` is a success.
  HRESULT Delete(BSTR user) override {
    // Logged first; a failing delete_result returns before users is touched, and a name that
    // matches no record, case included, gives E_FAIL.
    calls.push_back("Delete " + Utf8FromBstr(user));
    if (FAILED(delete_result)) return delete_result;
    const std::u16string_view name(user, SysStringLen(user));
    for (auto it = users.begin(); it != users.end(); ++it) {
      if ((*it)->name != name) continue;
      // Returning straight after erase keeps the loop from using the invalidated iterator.
      users.erase(it);
      return delete_result;
    }
    return E_FAIL;
  }
  HRESULT CanChangeName(GUID*, BSTR) override { return S_OK; }

  // An empty name never matches, not even a record with an empty name; other names compare
  // ignoring ASCII case.
  HRESULT FindUserByName(BSTR name, IZARACUserObj** user) override {
    return First(
        [&](const UserRecordDouble& r) { return SysStringLen(name) > 0 && Is(r.name, name); },
        user);
  }
  HRESULT FindUserByGuid(const GUID* guid, IZARACUserObj** user) override {
    return First([&](const UserRecordDouble& r) { return r.guid == *guid; }, user);
  }
  // Both the domain and the account must match, each ignoring ASCII case.
  HRESULT FindUserByAccount(BSTR domain, BSTR account, IZARACUserObj** user) override {
    return First(
        [&](const UserRecordDouble& r) {
          return Is(r.authority, domain) && Is(r.login_name, account);
        },
        user);
  }
  HRESULT GetUserCount(LONG* count) override {
    *count = static_cast<LONG>(users.size());
    return S_OK;
  }

 private:
  // Uses the BSTR's length, so a null BSTR compares as an empty string.
  static bool Is(const std::u16string& value, BSTR other) {
    return EqualsIgnoringAsciiCase(value, std::u16string_view(other, SysStringLen(other)));
  }
  // Hands out the first match with a reference of its own; no match leaves *user null and returns
  // S_FALSE, not an error.
  template <typename Match>
  static HRESULT First(Match match, IZARACUserObj** user) {
    *user = nullptr;
    for (const ComPtr<UserRecordDouble>& record : users) {
      if (!match(*record)) continue;
      *user = static_cast<IZARACUserObj*>(ComPtr<UserRecordDouble>(record).Detach());
      return S_OK;
    }
    return S_FALSE;
  }
};

}  // namespace manager_test
