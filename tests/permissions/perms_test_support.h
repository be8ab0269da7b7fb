// Shared pieces of the permission-set tests: the language library loaded as the extension's
// resources (the sets load their texts and the administrators group's name from it), a test
// owner node that names its group, a manager and a login object that a set asks for the user's
// rights, and stream bytes written out field by field.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/memory_streams.h"
#include "hostapi/gdx_connect.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/framework_sink.h"
#include "hostapi/help.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_obj.h"
#include "idl/zar_ac_perms_sink.h"
#include "idl/zar_gatrix.h"
#include "permissions/perms_lm_manager.h"
#include "module/extension_module.h"
#include "module/object_map.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_object.h"
#include "platform/modules/module.h"
#include "platform/storage/memory_stream.h"
#include "tests/module/extension_language.h"
#include "tests/support/bin_path.h"
#include "tests/support/framework_sink_double.h"
#include "tests/support/manager_stubs.h"
#include "tests/support/record_bytes.h"

namespace perms_test {

using LanguageLibrary = ExtensionLanguage;

// Boolean rights as a set's getters give them, in the set's order.
using Rights = std::vector<VARIANT_BOOL>;
inline constexpr VARIANT_BOOL T = VARIANT_TRUE;

// The permission-set node a set is attached to. It notes the resources current when it is
// asked, which are the set's own while the set runs.
class TestParent : public ComObject<TestParent, IZARACPermsSink> {
 public:
  std::u16string group = u"Engineers";
  HINSTANCE resources_seen = nullptr;
  HRESULT GetGroupName(BSTR* name) override {
    resources_seen = AfxGetResourceHandle();
    *name = SysAllocString(group.c_str());
    return S_OK;
  }
};

// The manager as the host's extension list holds it; it answers every permission query with
// the set it is given and remembers who was asked for.
class TestManager : public ComObject<TestManager, ZARGatrixStubs> {
 public:
  ComPtr<PermsLMManager> answer;
  std::vector<std::u16string> asked;
  HRESULT GetPerms(BSTR user, GUID* perm_type, IUnknown** perms) override {
    asked.emplace_back(user ? user : u"(null)");
    return answer->QueryInterface(*perm_type, reinterpret_cast<void**>(perms));
  }
};

// A login object without a store: it answers the login's user name (none when `user` is
// empty) and finds the test manager, and counts how often the login is read.
class TestConnection : public ComObject<TestConnection, IGdxConnect, IGdxExtensions> {
 public:
  std::u16string user;
  int login_reads = 0;
  ComPtr<TestManager> manager;
  HRESULT GetLoginState(LONG* state, BSTR* user_name, BSTR* server, BSTR* alias) override {
    ++login_reads;
    *state = kGdxLoggedInOffline;
    *user_name = user.empty() ? nullptr : SysAllocString(user.c_str());
    *server = nullptr;
    *alias = nullptr;
    return S_OK;
  }
  HRESULT FindGdxExtension(REFCLSID clsid, IUnknown** extension) override {
    *extension = nullptr;
    if (clsid != CLSID_ZARGatrix || !manager) return E_FAIL;
    *extension = static_cast<IZARGatrix*>(manager.Get());
    (*extension)->AddRef();
    return S_OK;
  }
};

// The host's help service: notes each topic shown with the resources current at the call.
class TestHelp : public ComObject<TestHelp, IZARHelp> {
 public:
  struct Shown {
    std::u16string file;
    LONG topic;
    HINSTANCE resources;
  };
  std::vector<Shown> shown;
  HRESULT ShowTopic(BSTR file, LONG topic, LONG) override { return Note(file, topic); }
  HRESULT ShowCompanionTopic(BSTR file, LONG topic) override { return Note(file, topic); }

 private:
  HRESULT Note(BSTR file, LONG topic) {
    shown.push_back({file ? file : u"", topic, AfxGetResourceHandle()});
    return S_OK;
  }
};

using Bytes = RecordBytes;

template <typename I>
ComPtr<I> As(IUnknown* set) {
  ComPtr<I> typed;
  EXPECT_EQ(ComQuery(set, &typed), S_OK);
  return typed;
}

// A new unattached set of class `clsid`, made as the extension makes its own objects (a
// clone's too): through its object map.
inline ComPtr<IZARACPermsObj> NewFromObjectMap(const CLSID& clsid) {
  ComPtr<IZARACPermsObj> set;
  ClassCreator create = FindObjectMapCreator(clsid);
  EXPECT_NE(create, nullptr);
  if (create == nullptr) return set;
  EXPECT_EQ(create(nullptr, IidOf<IZARACPermsObj>(), set.ReleaseAndGetVoidAddress()), S_OK);
  return set;
}

inline std::u16string NameOf(IZARACPermsObj* set) {
  Bstr name;
  EXPECT_EQ(set->get_Name(name.Out()), S_OK);
  return name.IsNull() ? u"(null)" : std::u16string(name.View());
}

inline HRESULT IsLoaded(IZARACPermsObj* set) {
  return As<IZARACPermsObj_Priv>(set)->IsLoaded();
}

// What Save writes.
inline std::vector<uint8_t> SavedBytes(IPersistStream* set) {
  ComPtr<IStream> out = StreamOf({});
  EXPECT_EQ(set->Save(out.Get(), FALSE), S_OK);
  std::vector<uint8_t> saved;
  EXPECT_EQ(GetMemoryStreamBytes(out.Get(), &saved), S_OK);
  return saved;
}

}  // namespace perms_test
