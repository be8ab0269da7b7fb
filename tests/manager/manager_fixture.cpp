/*
 * Sets up and tears down each manager test and holds the helpers the tests share. SetUp makes a
 * fresh temporary home folder, loads the language library as the extension's resources, and
 * registers the host classes and the extension's classes; the group, user and workstation lists
 * and the settings object go through creators that count before they create. TestLogin passes each
 * call on to the GdxLocal it holds, except where a test hides an interface or an extension or sets
 * its own storage, projects or server authentication, and it logs what tests check. TearDown
 * revokes the counted classes before it drops the extension's classes.
 */
#include "tests/manager/manager_fixture.h"

#include <algorithm>
#include <filesystem>

#include "host/framework_classes.h"
#include "hostapi/gdx_projects.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group_obj.h"
#include "module/extension_module.h"
#include "module/object_map.h"
#include "platform/automation/utf.h"
#include "platform/com/class_factory.h"
#include "platform/com/runtime.h"
#include "platform/modules/module.h"
#include "tests/support/bin_path.h"

namespace manager_test {

namespace {

// Set to zero by each SetUp and raised by every counted creation, whether that creation succeeds
// or not.
int g_stand_ins_created = 0;

// The lists and the settings object, whose creations the tests count.
const CLSID kCountedClasses[] = {CLSID_ZARACGroupList, CLSID_ZARACUserList,
                                 CLSID_ZARACWorkstationList, CLSID_ZARGatrixProperties};

// One instantiation per index of kCountedClasses, because each creator is a plain function and so
// the index has to be a template argument; CountedCreate<1>, for example, counts and then creates
// CLSID_ZARACUserList with the object map's own creator.
template <size_t kIndex>
HRESULT CountedCreate(IUnknown* outer, REFIID riid, void** object) {
  ++g_stand_ins_created;
  // The count is raised before the creation runs, so a creation that fails is still counted.
  return FindObjectMapCreator(kCountedClasses[kIndex])(outer, riid, object);
}

// The order must match kCountedClasses, because SetUp pairs the two tables by index.
const ClassCreator kCountedCreators[] = {&CountedCreate<0>, &CountedCreate<1>,
                                         &CountedCreate<2>, &CountedCreate<3>};

}  // namespace

// Fails for every class it is asked for and hands out a null object, so a manager that asks this
// extension for its audit settings gets none.
HRESULT ManagerExtensionWithoutSettings::GetObject(REFCLSID, IUnknown** object) {
  *object = nullptr;
  return E_FAIL;
}

HRESULT TestLogin::QueryInterface(REFIID riid, void** object) {
  // Only these two interfaces can be hidden. answers_prop_notify starts false, so by default the
  // manager cannot reach this object's IGdxExtPropNotify and deleted_objects stays empty.
  if ((!answers_audit_log && IsEqualIID(riid, IidOf<IGdxAuditLog>())) ||
      (!answers_prop_notify && IsEqualIID(riid, IidOf<IGdxExtPropNotify>()))) {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  return ComObject::QueryInterface(riid, object);
}

IUnknown* TestLogin::QueryExtraInterface(REFIID riid) {
  // A storage set by the test takes the place of GdxLocal's own storage; otherwise GdxLocal's is
  // answered.
  if (IsEqualIID(riid, IidOf<IGdxStorage>())) {
    return storage ? storage.Get() : static_cast<IGdxStorage*>(local.Get());
  }
  if (server_authentication && IsEqualIID(riid, IidOf<IGdxServerAuthentication>())) {
    return server_authentication.Get();
  }
  return nullptr;
}

HRESULT TestLogin::GetLoginState(LONG* state, BSTR* user, BSTR* server, BSTR* server_alias) {
  return local->GetLoginState(state, user, server, server_alias);
}

HRESULT TestLogin::FindGdxExtension(REFCLSID clsid, IUnknown** extension) {
  // Each look-up is logged first, hidden ones included. Hiding is checked before the projects and
  // manager-extension overrides, so a hidden CLSID_GdxProjects fails with E_FAIL even when
  // `projects` is set.
  extensions_looked_up.push_back(clsid);
  *extension = nullptr;
  if (std::find(hidden_extensions.begin(), hidden_extensions.end(), clsid) !=
      hidden_extensions.end()) {
    return E_FAIL;
  }
  if (clsid == CLSID_GdxProjects && projects) {
    return projects->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(extension));
  }
  // A new extension is made for each look-up, and Detach hands its only reference to the caller.
  if (clsid == CLSID_GdxManagerExtension && !manager_extension_has_settings) {
    ComPtr<ManagerExtensionWithoutSettings> without;
    ManagerExtensionWithoutSettings::CreateObject(&without);
    *extension = static_cast<IGdxManagerExtension*>(without.Detach());
    return S_OK;
  }
  return local->FindGdxExtension(clsid, extension);
}

HRESULT TestLogin::PostRecord(IAuditRecord* record) { return local->PostRecord(record); }

HRESULT TestLogin::PropChanged(const GUID* object, LONG property_id) {
  return local->PropChanged(object, property_id);
}

HRESULT TestLogin::ObjectDeleted(const GUID* object) {
  // The GUID is logged before GdxLocal is told, so it is logged even when GdxLocal fails.
  deleted_objects.push_back(*object);
  return local->ObjectDeleted(object);
}

HRESULT TestLogin::GetSettingsObject(BSTR clsid_text, IUnknown** object) {
  return local->GetSettingsObject(clsid_text, object);
}

HRESULT TestLogin::SetLoginOptions(BSTR provider, LONG auto_login, LONG clear_previous_user_name) {
  login_options_set.push_back({Utf8FromBstr(provider), auto_login, clear_previous_user_name});
  return local->SetLoginOptions(provider, auto_login, clear_previous_user_name);
}

HRESULT TestLogin::GetLoginOptions(BSTR* provider, LONG* auto_login,
                                   LONG* clear_previous_user_name) {
  return local->GetLoginOptions(provider, auto_login, clear_previous_user_name);
}

void ReplaceClass(REFCLSID clsid, ClassCreator creator) {
  // The fixture's factory for `clsid` is revoked first, so that registering the replacement does
  // not clash with it. An ASSERT failure here returns only from this helper, and the calling test
  // keeps running.
  RevokeClassFactory(clsid);
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(ClassFactory::Create(creator, IID_IClassFactory, factory.ReleaseAndGetVoidAddress()),
            S_OK);
  ASSERT_EQ(RegisterClassFactory(clsid, factory.Get()), S_OK);
}

ULONG RefCount(IUnknown* object) {
  // Release returns the count as it stands after the matching AddRef, so the net change to the
  // object is zero.
  object->AddRef();
  return object->Release();
}

int StandInsCreated() { return g_stand_ins_created; }

std::vector<std::string> AuditMessagesOf(GdxLocal* local) {
  std::vector<AuditEntry> entries;
  EXPECT_EQ(local->audit_log().ReadAll(&entries), S_OK);
  std::vector<std::string> messages;
  // A record without a message gives an empty string, so each index still matches its record.
  for (const AuditEntry& e : entries) messages.push_back(e.message.value_or(""));
  return messages;
}

void ManagerTest::StartInFramework(Framework* framework, ComPtr<ZARGatrix>* manager) {
  ASSERT_EQ(ZARGatrix::CreateObject(manager), S_OK);
  HWND window = nullptr;
  framework->main_window()->GetHwnd(&window);
  ASSERT_EQ((*manager)->Initialize(framework->sink(), nullptr, 1, window), S_OK);
  ASSERT_EQ((*manager)->Initialize2(), S_OK);
}

ComPtr<GdxLocal> OtherProcess(const std::string& home, const std::string& user,
                              const std::string& machine) {
  GdxLocalOptions options;
  options.home = home;
  options.user = user;
  options.machine = machine;
  ComPtr<GdxLocal> local;
  EXPECT_EQ(GdxLocal::Create(options, &local), S_OK);
  return local;
}

// Opens the data set's document through `local` with a check-out mode. The document pointer is
// released on return, and only the open's result is handed back.
HRESULT TakeDataSetCheckOut(GdxLocal* local) {
  ComPtr<IGdxStorageDocument> document;
  return local->OpenDocument(BstrFromUtf8("Access Control Settings").Get(),
                             BstrFromUtf8("Settings").Get(), 0x10042, 0x41,
                             document.GetAddressOf());
}

HRESULT GiveDataSetBack(GdxLocal* local) {
  return local->UndoCheckOut(BstrFromUtf8("Access Control Settings").Get(),
                             BstrFromUtf8("Settings").Get(), 0x101);
}

std::vector<std::string> GroupNamesOf(IZARGatrix* manager) {
  // There is room for 32 groups. The EXPECT fails the test when the manager answers anything other
  // than S_OK, and each group is released once its name has been read.
  IZARACGroupObj* groups[32] = {};
  LONG count = 0;
  EXPECT_EQ(manager->GetGroupList(32, &count, groups), S_OK);
  std::vector<std::string> names;
  for (LONG i = 0; i < count; ++i) {
    Bstr name;
    groups[i]->get_Name(name.Out());
    names.push_back(Utf8FromBstr(name.Get()));
    groups[i]->Release();
  }
  return names;
}

void ManagerTest::SetUp() {
  g_stand_ins_created = 0;
  std::string pattern = (std::filesystem::temp_directory_path() / "gatrix-manager-XXXXXX").string();
  // mkdtemp writes the name it chose over the XXXXXX in place, so `pattern` then holds the path of
  // the folder it created.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  home_ = pattern;
  language_ = LoadLibrary(BinPath("Gatrix.ENU").c_str());
  ASSERT_NE(language_, nullptr);
  // The handle is freed in TearDown only after this field has been cleared.
  ExtensionModuleState()->resource_handle = language_;
  ASSERT_EQ(RegisterHostClasses(), S_OK);
  classes_ = std::make_unique<ExtensionClasses>();
  // Each counted class gets the creator at the same index.
  for (size_t i = 0; i < std::size(kCountedClasses); ++i) {
    classes_->Replace(kCountedClasses[i], kCountedCreators[i]);
  }
}

void ManagerTest::TearDown() {
  // A class a test replaced or took away is revoked as well (revoking one twice is harmless).
  for (const CLSID& clsid : kCountedClasses) RevokeClassFactory(clsid);
  // Revoking the counted classes first means no factory for them is left registered after the
  // extension's classes are gone.
  classes_.reset();
  RevokeHostClasses();
  SetCurrentFramework(nullptr);
  ExtensionModuleState()->resource_handle = nullptr;
  if (language_ != nullptr) FreeLibrary(language_);
  std::error_code ignored;
  // The error_code overload reports failure instead of throwing, so a file that cannot be removed
  // does not fail the test in TearDown.
  std::filesystem::remove_all(home_, ignored);
}

// Every login is made over the same home_, so logins made in one test share one store, and an
// OtherProcess over home_ with its default machine "WS1" uses that store too. busy_timeout_ms_ is
// read here, so changing it affects only logins made afterwards.
ComPtr<TestLogin> ManagerTest::MakeLogin(LONG login_state, const std::string& user,
                                         bool audit_enabled) {
  GdxLocalOptions options;
  options.home = home_;
  options.user = user;
  options.machine = "WS1";
  options.server = "SRV";
  options.login_state = login_state;
  options.audit_enabled = audit_enabled;
  options.busy_timeout_ms = busy_timeout_ms_;
  ComPtr<TestLogin> login;
  EXPECT_EQ(TestLogin::CreateObject(&login), S_OK);
  EXPECT_EQ(GdxLocal::Create(options, &login->local), S_OK);
  return login;
}

std::unique_ptr<Framework> ManagerTest::MakeFramework(TestLogin* login, FrameworkConfig config) {
  // With a null login, config.gdx_local keeps whatever the caller put there.
  if (login != nullptr) config.gdx_local = ComPtr<IUnknown>(static_cast<IGdxConnect*>(login));
  std::unique_ptr<Framework> framework;
  EXPECT_EQ(Framework::Create(config, &framework), S_OK);
  return framework;
}

// Only the handle is cleared; the library itself stays loaded until TearDown frees it.
void ManagerTest::DropLanguageLibrary() { ExtensionModuleState()->resource_handle = nullptr; }

}  // namespace manager_test
