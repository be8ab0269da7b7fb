// Shared set-up of the manager tests: the host's real services over a fresh home folder (the
// login object GdxLocal, the framework with all its services), a login object in front of
// GdxLocal that can hide host extensions or the audit log and counts extension look-ups, every
// class of the extension's object map registered in process (creations of the lists and the
// settings object counted), and the language library as the extension's resources.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "host/framework.h"
#include "host/gdx_local.h"
#include "hostapi/gdx_audit.h"
#include "hostapi/gdx_connect.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/gdx_server_authentication.h"
#include "hostapi/gdx_storage.h"
#include "manager/gatrix_manager.h"
#include "idl/zar_gatrix.h"
#include "platform/com/class_factory.h"
#include "platform/com/com_object.h"
#include "platform/modules/module.h"
#include "tests/support/extension_classes.h"

namespace manager_test {

// What the manager answers for a group that is not in its list.
inline constexpr HRESULT kNoSuchGroup = static_cast<HRESULT>(0x80040227);

// A manager extension that has no audit settings to hand out.
class ManagerExtensionWithoutSettings
    : public ComObject<ManagerExtensionWithoutSettings, IGdxManagerExtension> {
 public:
  HRESULT GetObject(REFCLSID, IUnknown** object) override;
};

// Stands in front of the host's GdxLocal: passes every call on, except what a test hides, and
// records the login options it is given and, when a test lets it answer IGdxExtPropNotify, the
// deletions announced to the host's extensions.
class TestLogin
    : public ComObject<TestLogin, IGdxConnect, IGdxExtensions, IGdxAuditLog, IGdxConnectSettings,
                       IGdxExtPropNotify> {
 public:
  struct LoginOptions {
    std::string provider;
    LONG auto_login;
    LONG clear_previous_user_name;
  };
  std::vector<LoginOptions> login_options_set;
  ComPtr<GdxLocal> local;
  std::vector<CLSID> hidden_extensions;  // FindGdxExtension fails for these
  bool answers_audit_log = true;
  ComPtr<IGdxStorage> storage;  // answered for IGdxStorage instead of GdxLocal's when set
  bool manager_extension_has_settings = true;
  ComPtr<IUnknown> projects;  // found for CLSID_GdxProjects instead of the host's when set
  bool answers_prop_notify = false;
  std::vector<GUID> deleted_objects;  // every ObjectDeleted, in order
  // Answered for IGdxServerAuthentication when set; GdxLocal has no such server.
  ComPtr<IGdxServerAuthentication> server_authentication;
  std::vector<CLSID> extensions_looked_up;  // every FindGdxExtension, in order

  HRESULT QueryInterface(REFIID riid, void** object) override;
  IUnknown* QueryExtraInterface(REFIID riid);

  HRESULT GetLoginState(LONG* state, BSTR* user, BSTR* server, BSTR* server_alias) override;
  HRESULT FindGdxExtension(REFCLSID clsid, IUnknown** extension) override;
  HRESULT PostRecord(IAuditRecord* record) override;
  HRESULT GetSettingsObject(BSTR clsid_text, IUnknown** object) override;
  HRESULT SetLoginOptions(BSTR provider, LONG auto_login, LONG clear_previous_user_name) override;
  HRESULT GetLoginOptions(BSTR* provider, LONG* auto_login,
                          LONG* clear_previous_user_name) override;
  HRESULT PropChanged(const GUID* object, LONG property_id) override;
  HRESULT ObjectDeleted(const GUID* object) override;
};

// Creates a test class derived from a double or a real class, which the base's own creation
// cannot (it creates the base itself).
template <typename T>
HRESULT CreateDerived(IUnknown* outer, REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (outer != nullptr) return CLASS_E_NOAGGREGATION;
  T* created = new (std::nothrow) T();
  if (created == nullptr) return E_OUTOFMEMORY;
  created->InternalAddRef();
  HRESULT hr = S_OK;
  // A real class's set-up (its embedded objects) runs as its own creation would run it.
  if constexpr (requires { created->FinalConstruct(); }) hr = created->FinalConstruct();
  if (SUCCEEDED(hr)) hr = created->InternalQueryInterface(riid, object);
  created->InternalRelease();
  return hr;
}

// Registers `creator` in process for `clsid` in place of the class the fixture registered; it is
// revoked at the end of the test only when `clsid` is one of the lists or the settings object.
void ReplaceClass(REFCLSID clsid, ClassCreator creator);

// The host's store as the manager sees it, every call passed on to GdxLocal; a test derives
// from it to watch or change a call. The source control stays the host's, with the undo that
// names the holder unless `offers_undo_naming_holder` is false; a test that lists the source
// control among `Extra` answers it itself.
template <typename Derived, typename... Extra>
class ForwardingStorage : public ComObject<Derived, IGdxStorage, Extra...> {
 public:
  ComPtr<GdxLocal> local;
  bool offers_undo_naming_holder = true;

  IUnknown* QueryExtraInterface(REFIID riid) {
    if (IsEqualIID(riid, IidOf<IGdxSourceControl>())) {
      return static_cast<IGdxSourceControl*>(local.Get());
    }
    if (offers_undo_naming_holder && IsEqualIID(riid, IidOf<IGdxSourceControl2>())) {
      return static_cast<IGdxSourceControl2*>(local.Get());
    }
    return nullptr;
  }

  HRESULT OpenDocument(BSTR folder, BSTR name, DWORD mode, LONG checkout_mode,
                       IGdxStorageDocument** document) override {
    return local->OpenDocument(folder, name, mode, checkout_mode, document);
  }
  HRESULT CreateDocument(BSTR folder, BSTR name, DWORD mode,
                         IGdxStorageDocument** document) override {
    return local->CreateDocument(folder, name, mode, document);
  }
  HRESULT ItemExists(BSTR folder, BSTR name) override { return local->ItemExists(folder, name); }
  HRESULT GetItemCount(BSTR folder, LONG* count) override {
    return local->GetItemCount(folder, count);
  }
  HRESULT GetItemName(BSTR folder, LONG index, BSTR* name) override {
    return local->GetItemName(folder, index, name);
  }
  HRESULT GetStoreFile(BSTR* path) override { return local->GetStoreFile(path); }
  HRESULT GetCurrentUser(BSTR* user) override { return local->GetCurrentUser(user); }
  HRESULT GetMachineName(BSTR* machine) override { return local->GetMachineName(machine); }
  HRESULT Reserved11() override { return E_NOTIMPL; }
  HRESULT Reserved12() override { return E_NOTIMPL; }
  HRESULT Reserved13() override { return E_NOTIMPL; }
  HRESULT GetItem(BSTR folder, BSTR name, IGdxStorageItem** item) override {
    return local->GetItem(folder, name, item);
  }
};

// The messages of the audit log's records, in posting order.
std::vector<std::string> AuditMessagesOf(GdxLocal* local);

// Another host process of `user` on `machine` over the store in `home`.
ComPtr<GdxLocal> OtherProcess(const std::string& home, const std::string& user,
                              const std::string& machine = "WS1");
// The data set's check-out taken in `local`, and given back (undone) there.
HRESULT TakeDataSetCheckOut(GdxLocal* local);
HRESULT GiveDataSetBack(GdxLocal* local);

// The names of the manager's groups, in its order.
std::vector<std::string> GroupNamesOf(IZARGatrix* manager);

// How many lists and settings objects were created since the test began.
int StandInsCreated();

// The reference count of an object, read without changing it.
ULONG RefCount(IUnknown* object);

class ManagerTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A login object for `user` at `login_state` over the home folder's store.
  ComPtr<TestLogin> MakeLogin(LONG login_state, const std::string& user = "alice",
                              bool audit_enabled = true);
  // The framework over `login` (null: no GdxLocal service); `config` chooses the services.
  std::unique_ptr<Framework> MakeFramework(TestLogin* login, FrameworkConfig config = {});

  // Makes `*manager` and starts it in framework mode as a host does (Initialize with the
  // framework's sink and main window, then Initialize2); both must succeed.
  static void StartInFramework(Framework* framework, ComPtr<ZARGatrix>* manager);

  // Takes the extension's resources away (no language library: no bitmap 201).
  void DropLanguageLibrary();

  std::string home_;
  HMODULE language_ = nullptr;
  std::unique_ptr<ExtensionClasses> classes_;
  int busy_timeout_ms_ = 5000;  // of the logins made from now on
};

}  // namespace manager_test
