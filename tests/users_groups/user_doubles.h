// A user record and a user node for the user list's tests, registered in the places of their
// classes. The record keeps a name, a password, a Windows account and a GUID; the node keeps one
// record and a list of group GUIDs, writes them as its stream entry (the record's GUID, the name,
// the GUID again, then the group count and GUIDs), announces each group it reads to the manager,
// and notes in `log` what the list asked of it.
//
//   classes.Replace(CLSID_ZARACUser, &UserNodeDouble::CreateInstance);
//   classes.Replace(CLSID_ZARACUserObj, &UserRecordDouble::CreateInstance);
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "hostapi/command.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_user.h"
#include "idl/zar_ac_user_list.h"
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_ac_user_removal.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_gatrix_priv.h"
#include "idl/zar_guid_identification.h"
#include "idl/zar_user_password_check.h"
#include "module/create_in_process.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/com_object.h"
#include "platform/com/runtime.h"
#include "platform/com/task_memory.h"
#include "tests/support/user_record_stub.h"
#include "util/coding.h"

namespace users_groups_test {

// Test double for a user record: name, password, login and authority are public Bstr fields a test
// reads or sets directly, the GUID answers identity checks, and password checks refuse any text
// holding refused_password_character.
class UserRecordDouble
    : public UserRecordStub<UserRecordDouble, IZARGUIDIdentification, IZARUserPasswordCheck> {
 public:
  // CheckNewPassword refuses passwords holding this character.
  static inline char16_t refused_password_character = u'!';

  // A fresh GUID per record, so two records differ by identity until a node's Load overwrites it.
  UserRecordDouble() { CoCreateGuid(&guid); }

  GUID guid{};
  Bstr name, password, login, authority;

  HRESULT Initialize(IUnknown*, IUnknown*, IUnknown*) override { return S_OK; }
  HRESULT Shutdown() override { return S_OK; }
  HRESULT get_Name(BSTR* v) override { return Get(name, v); }
  HRESULT put_Name(BSTR v) override { return Put(&name, v); }
  HRESULT get_Password(BSTR* v) override { return Get(password, v); }
  HRESULT put_Password(BSTR v) override { return Put(&password, v); }
  HRESULT Reset(eResetType type) override {
    static const char16_t* const kNames[] = {u"", u"", u"Admin", u"_Administrator", u"Everyone"};
    // The type's value indexes kNames, so types outside ertDeleted to ertEveryone answer E_FAIL
    // and leave the name as it was.
    if (type < ertDeleted || type > ertEveryone) return E_FAIL;
    return Put(&name, Bstr(kNames[type]).Get());
  }
  HRESULT CanChangePassword(BSTR) override { return S_OK; }
  HRESULT get_SecureLoginName(BSTR* v) override { return Get(login, v); }
  HRESULT put_SecureLoginName(BSTR v) override { return Put(&login, v); }
  HRESULT get_SecureAuthority(BSTR* v) override { return Get(authority, v); }
  HRESULT put_SecureAuthority(BSTR v) override { return Put(&authority, v); }

  HRESULT IsEqualGUID(GUID* other) override { return *other == guid ? S_OK : S_FALSE; }
  HRESULT GetGUID(GUID* out) override {
    *out = guid;
    return S_OK;
  }

  HRESULT CheckNewPassword(BSTR candidate, VARIANT_BOOL) override {
    // A null BSTR reads as empty text, since SysStringLen of null is zero; for example "ab!c" is
    // refused and "abc" passes.
    const std::u16string_view text(candidate ? candidate : u"", SysStringLen(candidate));
    return text.find(refused_password_character) == std::u16string_view::npos ? S_OK : E_FAIL;
  }
  HRESULT SetNewPassword(BSTR candidate, VARIANT_BOOL show) override {
    // Checked first, so a refused password leaves the stored one unchanged.
    if (CheckNewPassword(candidate, show) != S_OK) return E_FAIL;
    return Put(&password, candidate);
  }

 private:
  static HRESULT Get(const Bstr& value, BSTR* out) {
    *out = value.Length() == 0 ? nullptr : Bstr(value).Detach();
    return S_OK;
  }
  static HRESULT Put(Bstr* slot, BSTR value) {
    *slot = Bstr(std::u16string_view(value ? value : u"", SysStringLen(value)));
    return S_OK;
  }
};

// Test double for a user node: it owns one record, keeps the group GUIDs it has joined, writes and
// reads its stream entry, forwards joins to the manager it found at Initialize, and notes each
// call the list makes in the shared static log.
class UserNodeDouble
    : public ComObject<UserNodeDouble, IZARACUser_Priv, IPersistStream,
                       Also<IPersistStream, IPersist>, IZARCommand, IZARACUserRemoval> {
 public:
  // Static, so every node writes to one log; Clear resets it, failing_save and while_loading
  // between tests.
  static inline std::vector<std::string> log;
  // A save fails for a user of this name.
  static inline std::u16string failing_save;
  // Run while a node reads its entry, after its record part and before its groups.
  static inline std::function<void(UserNodeDouble*)> while_loading;

  static void Clear() {
    log.clear();
    failing_save.clear();
    while_loading = nullptr;
  }

  // The fixture maps CLSID_ZARACUserObj to UserRecordDouble, which record() relies on for its
  // static_cast.
  UserNodeDouble() { CreateInProcess(CLSID_ZARACUserObj, &record_); }

  std::vector<GUID> groups;

  UserRecordDouble* record() { return static_cast<UserRecordDouble*>(record_.Get()); }
  std::string Name() { return Utf8FromBstr(record()->name.Get()); }

  HRESULT Initialize(HWND, IZARFrameWorkSink*, IGdxExtensions* extensions,
                     IUnknown* parent) override {
    // The parent's removal interface, if it has one, is kept for DeleteStale; a failed manager
    // look-up leaves manager_ null and Initialize still answers S_OK.
    ComQuery(parent, &removal_);
    if (extensions != nullptr) {
      ComPtr<IUnknown> manager;
      if (SUCCEEDED(extensions->FindGdxExtension(CLSID_ZARGatrix, manager.GetAddressOf()))) {
        ComQuery(manager.Get(), &manager_);
      }
    }
    return S_OK;
  }
  HRESULT Shutdown() override {
    log.push_back("Shutdown " + Name());
    // Drops the list and manager so the node holds neither after shutdown.
    removal_ = nullptr;
    manager_ = nullptr;
    return S_OK;
  }
  HRESULT Select() override {
    log.push_back("Select " + Name());
    return S_OK;
  }
  HRESULT SetName(BSTR name) override { return record_->put_Name(name); }
  HRESULT GetName(BSTR* name) override { return record_->get_Name(name); }
  HRESULT AddToNavigator(LONG, LONG, LONG) override {
    log.push_back("AddToNavigator " + Name());
    return S_OK;
  }
  HRESULT RemoveFromNavigator() override {
    log.push_back("RemoveFromNavigator " + Name());
    return S_OK;
  }
  HRESULT GetUserObject(IZARACUserObj** out) override {
    *out = ComPtr<IZARACUserObj>(record_).Detach();
    return S_OK;
  }
  // Joins and tells the manager, which tells the group.
  HRESULT UserAddedToGroup(GUID* group, GUID*) override {
    log.push_back("UserAddedToGroup " + Name());
    groups.push_back(*group);
    // The second GUID argument is ignored; the manager is told this record's own GUID instead.
    if (manager_) manager_->UserAddedToGroup(group, &record()->guid);
    return S_OK;
  }
  HRESULT UserRemovedFromGroup(GUID*, GUID*) override {
    log.push_back("UserRemovedFromGroup " + Name());
    return S_OK;
  }
  HRESULT Reset(eResetType type) override { return record_->Reset(type); }
  HRESULT RefreshNodes(LONG) override { return S_OK; }
  HRESULT PutSecureLoginName(BSTR name) override { return record_->put_SecureLoginName(name); }
  HRESULT PutSecureAuthority(BSTR authority) override {
    return record_->put_SecureAuthority(authority);
  }
  HRESULT GetSecureAuthority(BSTR* authority) override {
    return record_->get_SecureAuthority(authority);
  }
  HRESULT GetSecureLoginName(BSTR* name) override { return record_->get_SecureLoginName(name); }
  HRESULT SetPassword(BSTR password) override { return record_->put_Password(password); }

  // IPersistStream: the leading GUID is the list's to read.
  HRESULT GetClassID(CLSID* clsid) override {
    *clsid = CLSID_ZARACUser;
    return S_OK;
  }
  // Always answers S_OK, reporting the node as changed.
  HRESULT IsDirty() override { return S_OK; }
  HRESULT Load(IStream* stream) override {
    Bstr name;
    GUID inner{};
    uint32_t count = 0;
    if (HRESULT hr = ReadStreamString(stream, name.Out()); FAILED(hr)) return hr;
    if (HRESULT hr = ReadGuid(stream, &inner); FAILED(hr)) return hr;
    // Kept only when whole, as the real record keeps its fields.
    record()->name = std::move(name);
    record()->guid = inner;
    // The hook runs with name and GUID already set but no groups read yet, so a test can act on a
    // half-loaded node.
    if (while_loading) while_loading(this);
    if (HRESULT hr = ReadU32(stream, &count); FAILED(hr)) return hr;
    // The count comes from the stream; a read failure partway returns with the GUIDs read so far
    // kept in groups and already announced, e.g. a count of 3 with one GUID stored keeps one.
    for (uint32_t i = 0; i < count; ++i) {
      GUID group{};
      if (HRESULT hr = ReadGuid(stream, &group); FAILED(hr)) return hr;
      groups.push_back(group);
      if (manager_) manager_->UserAddedToGroup(&group, &record()->guid);
    }
    return S_OK;
  }
  HRESULT Save(IStream* stream, BOOL) override {
    // Matched by name before any byte is written, so the failing user's entry is wholly absent; an
    // empty failing_save matches no one.
    if (!failing_save.empty() && record()->name.View() == failing_save) return STG_E_WRITEFAULT;
    // The GUID is written twice: the leading copy for the list, the second for Load, which starts
    // at the name.
    if (HRESULT hr = WriteGuid(stream, record()->guid); FAILED(hr)) return hr;
    if (HRESULT hr = WriteStreamString(stream, record()->name.Get()); FAILED(hr)) return hr;
    if (HRESULT hr = WriteGuid(stream, record()->guid); FAILED(hr)) return hr;
    // Group count as u32, then each group GUID in joined order.
    if (HRESULT hr = WriteU32(stream, static_cast<uint32_t>(groups.size())); FAILED(hr)) {
      return hr;
    }
    for (const GUID& group : groups) {
      if (HRESULT hr = WriteGuid(stream, group); FAILED(hr)) return hr;
    }
    return S_OK;
  }
  HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }

  HRESULT OnCommand(LONG command) override {
    log.push_back("OnCommand " + std::to_string(command) + " " + Name());
    return S_OK;
  }
  HRESULT OnUpdateCommandUI(LONG, IUnknown**) override { return S_FALSE; }
  HRESULT OnGetCommandText(LONG, BSTR*) override { return S_FALSE; }

  HRESULT DeleteStale() override {
    log.push_back("DeleteStale " + Name());
    // The local copy keeps the list referenced for the whole call even if the removal shuts this
    // node down, which clears removal_.
    ComPtr<IZARACUserListRemoval> list = removal_;
    // Without a removal interface from Initialize, DeleteStale answers E_FAIL.
    return list ? list->RemoveUserNode(static_cast<IZARACUser_Priv*>(this)) : E_FAIL;
  }

 private:
  ComPtr<IZARACUserObj> record_;
  ComPtr<IZARACUserListRemoval> removal_;
  ComPtr<IZARGatrix_Priv> manager_;
};

}  // namespace users_groups_test
