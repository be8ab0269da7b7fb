// Doubles for the tests and the fuzz target of the Permissions and permission-set nodes: a
// permission set with a payload the test chooses (registered in the place of the outside
// "Dravon" class), the group node that owns a Permissions node, a manager that notes SetBadFile
// and check-out queries, and the host's extension list that finds it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/gdx_extensions.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group.h"
#include "idl/zar_ac_perms_obj.h"
#include "idl/zar_ac_perms_sink.h"
#include "permissions/perm_type_table.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_object.h"
#include "platform/storage/stream.h"
#include "tests/support/manager_stubs.h"
#include "util/coding.h"

namespace perms_nodes_test {

// The row of the outside class that has no set unless a test registers one.
inline const PermTypeEntry& DravonRow() {
  for (int row = 0; row < GetPermTypeCount(); ++row) {
    if (std::string(GetPermTypeEntry(row).display_name) == "Dravon") return GetPermTypeEntry(row);
  }
  return GetPermTypeEntry(0);
}

// A GUID as a stream holds it.
inline std::vector<uint8_t> GuidBytes(const GUID& guid) {
  std::vector<uint8_t> bytes(16);
  EncodeFixed32(bytes.data(), guid.Data1);
  EncodeFixed16(bytes.data() + 4, guid.Data2);
  EncodeFixed16(bytes.data() + 6, guid.Data3);
  std::copy(guid.Data4, guid.Data4 + 8, bytes.begin() + 8);
  return bytes;
}

// A permission set of class DravonRow().clsid whose stream is `payload` as it is; Load reads
// as many bytes as the payload holds. It notes resets, help requests and saves.
class FakeSet : public ComObject<FakeSet, IZARACPermsObj, Also<IZARACPermsObj, IDispatch>,
                                 IZARACPermsObj_Priv, IPersistStream,
                                 Also<IPersistStream, IPersist>> {
 public:
  std::vector<uint8_t> payload = std::vector<uint8_t>(40, 0x5A);
  std::vector<eResetType> resets;
  std::vector<std::string> help_calls;  // "help", "companion", "property <id>"
  int calls_without_help = 0;           // help calls that did not get the host's help service
  HRESULT help_result = S_OK;
  int saves = 0;
  bool loaded = false;
  Bstr name;
  ComPtr<IZARACPermsSink> owner;

  // IDispatch: never asked.
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    return E_NOTIMPL;
  }

  // IZARACPermsObj
  HRESULT Initialize(IUnknown*, IUnknown*, IUnknown* parent) override {
    ComQuery(parent, &owner);
    return S_OK;
  }
  HRESULT Shutdown() override {
    owner = nullptr;
    return S_OK;
  }
  HRESULT get_Name(BSTR* out) override {
    *out = name.IsNull() ? nullptr : SysAllocString(name.Get());
    return S_OK;
  }
  HRESULT put_Name(BSTR text) override {
    name = Bstr(text);
    return S_OK;
  }
  HRESULT Reset(eResetType type) override {
    resets.push_back(type);
    return S_OK;
  }
  HRESULT Clone(IZARACPermsObj**) override { return E_NOTIMPL; }
  HRESULT Merge(IZARACPermsObj*) override { return E_NOTIMPL; }
  HRESULT ShowHelp(IUnknown* help) override { return NoteHelp("help", help); }
  HRESULT ShowCompanionHelp(IUnknown* help) override { return NoteHelp("companion", help); }
  HRESULT ShowCompanionHelpProp(IUnknown* help, LONG id) override {
    return NoteHelp("property " + std::to_string(id), help);
  }

  // IZARACPermsObj_Priv
  HRESULT IsLoaded() override { return loaded ? S_OK : S_FALSE; }

  // IPersistStream
  HRESULT GetClassID(CLSID* clsid) override {
    *clsid = DravonRow().clsid;
    return S_OK;
  }
  HRESULT IsDirty() override { return S_OK; }
  HRESULT Load(IStream* stream) override {
    std::vector<uint8_t> read(payload.size());
    if (HRESULT hr = ReadExactly(stream, read.data(), static_cast<ULONG>(read.size()));
        FAILED(hr)) {
      return hr;
    }
    payload = read;
    loaded = true;
    return S_OK;
  }
  HRESULT Save(IStream* stream, BOOL) override {
    ++saves;
    return WriteExactly(stream, payload.data(), static_cast<ULONG>(payload.size()));
  }
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override {
    size->QuadPart = payload.size();
    return S_OK;
  }

  // The interface of the set's product area.
  IUnknown* QueryExtraInterface(REFIID riid) {
    return riid == DravonRow().iid ? static_cast<IZARACPermsObj*>(this) : nullptr;
  }

 private:
  HRESULT NoteHelp(std::string call, IUnknown* help) {
    help_calls.push_back(std::move(call));
    if (help == nullptr) ++calls_without_help;
    return help_result;
  }
};

// The group node that owns a Permissions node: it answers its name.
class FakeGroup : public ComObject<FakeGroup, IZARACGroup_Priv> {
 public:
  std::u16string name = u"Engineers";

  HRESULT GetName(BSTR* out) override {
    *out = SysAllocString(name.c_str());
    return S_OK;
  }
  HRESULT Initialize(HWND, IZARFrameWorkSink*, IGdxExtensions*, IUnknown*) override {
    return E_NOTIMPL;
  }
  HRESULT Shutdown() override { return E_NOTIMPL; }
  HRESULT Select() override { return E_NOTIMPL; }
  HRESULT SetName(BSTR) override { return E_NOTIMPL; }
  HRESULT AddToNavigator(LONG, LONG, LONG) override { return E_NOTIMPL; }
  HRESULT RemoveFromNavigator() override { return E_NOTIMPL; }
  HRESULT GetGroupObject(IZARACGroupObj**) override { return E_NOTIMPL; }
  HRESULT UserAddedToGroup(GUID*, GUID*) override { return E_NOTIMPL; }
  HRESULT UserRemovedFromGroup(GUID*, GUID*) override { return E_NOTIMPL; }
  HRESULT GetPermsList(GUID*, LONG, LONG*, IUnknown**) override { return E_NOTIMPL; }
  HRESULT IsUserInGroup(BSTR) override { return E_NOTIMPL; }
  HRESULT Reset(eResetType) override { return E_NOTIMPL; }
  HRESULT RefreshNodes(LONG) override { return E_NOTIMPL; }
  HRESULT GetUsersInGroup(LONG, LONG*, IZARACUserObj**) override { return E_NOTIMPL; }
};

// The manager as far as the nodes ask it: the data set's check-out state and the damage mark.
class FakeManager : public ComObject<FakeManager, ZARGatrixStubs, ZARGatrixPrivStubs> {
 public:
  int bad_file_calls = 0;
  int check_out_reads = 0;

  HRESULT SetBadFile() override {
    ++bad_file_calls;
    return S_OK;
  }
  HRESULT IsCheckedOut(LONG* state) override {
    ++check_out_reads;
    *state = 0;
    return S_OK;
  }
};

// The host's extension list holding the manager, or no manager at all.
class FakeExtensions : public ComObject<FakeExtensions, IGdxExtensions> {
 public:
  ComPtr<FakeManager> manager;

  HRESULT FindGdxExtension(REFCLSID clsid, IUnknown** extension) override {
    *extension = nullptr;
    if (clsid != CLSID_ZARGatrix || !manager) return E_FAIL;
    *extension = static_cast<IZARGatrix*>(manager.Get());
    (*extension)->AddRef();
    return S_OK;
  }
};

}  // namespace perms_nodes_test
