// The extension's start-up, entry points and exit, on fresh copies of the module: the host
// framework object is taken only from a registered class and given back on failure and at exit,
// a missing language library refuses every entry point, and ZAROsVersion is creatable.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "idl/gatrix_classes.h"
#include "idl/zar_os_version.h"
#include "platform/com/class_factory.h"
#include "platform/com/com_ptr.h"
#include "platform/com/runtime.h"
#include "platform/system/locale.h"
#include "platform/system/os_version.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/module/extension_files.h"

namespace {

// The framework class the extension looks up at start-up; the fixture registers its factory under
// this CLSID.
constexpr CLSID kHostFrameworkClsid = {
    0x5254CEC9, 0x6D11, 0x42B8, {0xA2, 0xB5, 0xA3, 0x42, 0x80, 0xF4, 0x81, 0x9F}};

// Answers only the framework's IID: start-up calls none of its methods.
struct IFrameworkStandIn : IUnknown {
  GATRIX_IID(0x5254CEC8, 0x6D11, 0x42B8, 0xA2, 0xB5, 0xA3, 0x42, 0x80, 0xF4, 0x81, 0x9F);
};

// The created and alive counters are shared across tests and reset in SetUp. A constructor raises
// both, and the destructor lowers alive. So created 1 with alive 0 means the extension took one
// framework object and released it.
class FakeHostFramework : public ComObject<FakeHostFramework, IFrameworkStandIn> {
 public:
  FakeHostFramework() {
    ++created;
    ++alive;
  }
  ~FakeHostFramework() override { --alive; }
  static inline int created = 0;
  static inline int alive = 0;
};

// The fixture fixes the user locale, zeroes the counters and copies only the module. Each test
// adds the language library and the framework class only if it needs them. TearDown revokes the
// factory only when one was registered.
class ExtensionStartup : public testing::Test {
 protected:
  void SetUp() override {
    SetUserLocaleForTesting(0x0409);
    FakeHostFramework::created = 0;
    FakeHostFramework::alive = 0;
    module_dir_ = dir_.MakeDir("bin");
    CopyFileTo(BinPath("Gatrix.so"), module_dir_ + "/Gatrix.so");
  }
  void TearDown() override {
    if (registered_) RevokeClassFactory(kHostFrameworkClsid);
    ResetUserLocaleForTesting();
    ResetOsVersionForTesting();
  }

  void AddLanguageLibrary() { CopyFileTo(BinPath("Gatrix.ENU"), module_dir_ + "/Gatrix.ENU"); }

  void RegisterHostFramework() {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(ClassFactory::Create(&FakeHostFramework::CreateInstance, IID_IClassFactory,
                                   factory.ReleaseAndGetVoidAddress()),
              S_OK);
    ASSERT_EQ(RegisterClassFactory(kHostFrameworkClsid, factory.Get(), "Gatrix.TestFramework"),
              S_OK);
    registered_ = true;
  }

  std::string ModulePath() const { return module_dir_ + "/Gatrix.so"; }

  TempDir dir_;
  std::string module_dir_;
  ScriptedPresenter presenter_;
  // Declared after presenter_, so the scope is built after the presenter it installs and destroyed
  // before it.
  PresenterScope presenter_scope_{presenter_};
  bool registered_ = false;
};

// The first entry point runs start-up. It creates the framework object, fails to find Gatrix.ENU,
// shows one error box, releases the framework and returns E_FAIL. The out pointer is set to null
// even on failure.
TEST_F(ExtensionStartup, MissingLanguageLibraryRefusesEveryEntryPointAndReleasesTheFramework) {
  RegisterHostFramework();
  LoadedExtension extension(ModulePath());
  ASSERT_TRUE(extension.loaded());

  // The pointer starts pointing at itself, a value that is not null, so the check below proves the
  // call cleared it.
  void* object = &object;
  EXPECT_EQ(extension.GetClassObject(CLSID_ZAROsVersion, IID_IClassFactory, &object), E_FAIL);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(FakeHostFramework::created, 1);
  EXPECT_EQ(FakeHostFramework::alive, 0);

  ASSERT_EQ(presenter_.boxes().size(), 1u);
  const ShownBox& box = presenter_.boxes()[0];
  // The message names the exact missing path, built from the module's directory plus
  // "/Gatrix.ENU".
  EXPECT_EQ(box.text, "Unable to load language file " + module_dir_ +
                          "/Gatrix.ENU.\nPlease re-install the software.");
  EXPECT_EQ(box.caption, "Access Control Error");
  EXPECT_EQ(box.icon, "error");
  EXPECT_EQ(box.owner, nullptr);

  // Start-up does not run again: no second box, the same refusal.
  EXPECT_EQ(extension.RegisterServer(), E_FAIL);
  EXPECT_EQ(extension.UnregisterServer(), E_FAIL);
  EXPECT_EQ(extension.GetClassObject(CLSID_ZAROsVersion, IID_IClassFactory, &object), E_FAIL);
  // A failed start-up holds nothing, so unloading is still allowed.
  EXPECT_EQ(extension.CanUnloadNow(), S_OK);
  EXPECT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(FakeHostFramework::created, 1);
}

// After a successful start-up, the framework object stays alive even once the class factory is
// released. Only unloading the module drops it, taking alive from 1 to 0.
TEST_F(ExtensionStartup, HoldsTheRegisteredFrameworkUntilExit) {
  AddLanguageLibrary();
  RegisterHostFramework();
  LoadedExtension extension(ModulePath());
  void* object = nullptr;
  ASSERT_EQ(extension.GetClassObject(CLSID_ZAROsVersion, IID_IClassFactory, &object), S_OK);
  static_cast<IUnknown*>(object)->Release();
  EXPECT_EQ(FakeHostFramework::created, 1);
  EXPECT_EQ(FakeHostFramework::alive, 1);
  EXPECT_TRUE(presenter_.boxes().empty());

  EXPECT_EQ(extension.CanUnloadNow(), S_OK);
  extension.Unload();
  EXPECT_EQ(FakeHostFramework::alive, 0);
}

// With no framework class registered, start-up still succeeds and creates no framework object.
TEST_F(ExtensionStartup, WithoutAFrameworkClassEveryEntryPointWorks) {
  AddLanguageLibrary();
  LoadedExtension extension(ModulePath());
  EXPECT_EQ(extension.CanUnloadNow(), S_OK);

  ComPtr<IClassFactory> factory;
  ASSERT_EQ(extension.GetClassObject(CLSID_ZAROsVersion, IID_IClassFactory,
                                     factory.ReleaseAndGetVoidAddress()),
            S_OK);
  EXPECT_EQ(FakeHostFramework::created, 0);
  // A held class object keeps the module loaded, as does a server lock.
  EXPECT_EQ(extension.CanUnloadNow(), S_FALSE);

  ComPtr<IZAROsVersion> os_version;
  ASSERT_EQ(factory->CreateInstance(nullptr, IZAROsVersion::kIID,
                                    os_version.ReleaseAndGetVoidAddress()),
            S_OK);
  // Dropping the factory is not enough; the live ZAROsVersion object alone still blocks unloading.
  factory.Reset();
  EXPECT_EQ(extension.CanUnloadNow(), S_FALSE);

  // By default, IsWinNT reports 1. With the platform set to VER_PLATFORM_WIN32_WINDOWS it reports
  // 0. When the first testing argument is false, it returns S_FALSE and leaves is_nt untouched, so
  // the 7 written beforehand survives.
  LONG is_nt = -1;
  EXPECT_EQ(os_version->IsWinNT(&is_nt), S_OK);
  EXPECT_EQ(is_nt, 1);
  SetOsVersionForTesting(true, VER_PLATFORM_WIN32_WINDOWS);
  EXPECT_EQ(os_version->IsWinNT(&is_nt), S_OK);
  EXPECT_EQ(is_nt, 0);
  SetOsVersionForTesting(false, VER_PLATFORM_WIN32_NT);
  is_nt = 7;
  EXPECT_EQ(os_version->IsWinNT(&is_nt), S_FALSE);
  EXPECT_EQ(is_nt, 7);

  // Releasing the last object brings the module's count back to zero.
  os_version.Reset();
  EXPECT_EQ(extension.CanUnloadNow(), S_OK);

  // A server lock outlives the class object it was taken through.
  ASSERT_EQ(extension.GetClassObject(CLSID_ZAROsVersion, IID_IClassFactory,
                                     factory.ReleaseAndGetVoidAddress()),
            S_OK);
  // The lock is counted by the module, not the factory. So it keeps the module loaded after this
  // factory is released, and a different factory instance can take it off.
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  factory.Reset();
  EXPECT_EQ(extension.CanUnloadNow(), S_FALSE);
  ASSERT_EQ(extension.GetClassObject(CLSID_ZAROsVersion, IID_IClassFactory,
                                     factory.ReleaseAndGetVoidAddress()),
            S_OK);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  factory.Reset();
  EXPECT_EQ(extension.CanUnloadNow(), S_OK);
  EXPECT_TRUE(presenter_.boxes().empty());
}

// CLSID_ZARACPermsObj is in the type library but not in the map, so it gets
// CLASS_E_CLASSNOTAVAILABLE with the out pointer cleared. A null out pointer is refused with
// E_POINTER.
TEST_F(ExtensionStartup, ClassObjectsFollowTheObjectMap) {
  AddLanguageLibrary();
  LoadedExtension extension(ModulePath());
  void* object = &object;
  // Declared by the type library, never in the map.
  EXPECT_EQ(extension.GetClassObject(CLSID_ZARACPermsObj, IID_IClassFactory, &object),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(extension.GetClassObject(CLSID_ZAROsVersion, IID_IClassFactory, nullptr), E_POINTER);

  // ZAROsVersion can be aggregated: the outer object receives the inner unknown.
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(extension.GetClassObject(CLSID_ZAROsVersion, IID_IClassFactory,
                                     factory.ReleaseAndGetVoidAddress()),
            S_OK);
  // The fake framework serves only as a plain outer object here. Its methods are never called;
  // only its IUnknown is handed to CreateInstance.
  FakeHostFramework::CreateInstance(nullptr, IID_IUnknown, &object);
  ComPtr<IUnknown> outer;
  outer.Attach(static_cast<IUnknown*>(object));
  ComPtr<IUnknown> inner;
  EXPECT_EQ(factory->CreateInstance(outer.Get(), IID_IUnknown, inner.ReleaseAndGetVoidAddress()),
            S_OK);
  EXPECT_NE(inner.Get(), nullptr);
  // The inner unknown is released before the outer object and the factory. After that, nothing
  // holds the module and it may unload.
  inner.Reset();
  outer.Reset();
  factory.Reset();
  EXPECT_EQ(extension.CanUnloadNow(), S_OK);
}

// The process-wide locale name is recorded before start-up and must be identical afterwards.
TEST_F(ExtensionStartup, LeavesTheProcessLocaleAlone) {
  AddLanguageLibrary();
  const std::string before = std::setlocale(LC_ALL, nullptr);
  LoadedExtension extension(ModulePath());
  void* object = nullptr;
  ASSERT_EQ(extension.GetClassObject(CLSID_ZAROsVersion, IID_IClassFactory, &object), S_OK);
  static_cast<IUnknown*>(object)->Release();
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

}  // namespace
