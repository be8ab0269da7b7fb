/*
 * Tests the in-process object runtime: classes registered in code, classes found under
 * HKEY_CLASSES_ROOT that load the fixture module, ProgID lookups, module loading and unloading,
 * and aggregation. SetUp writes an InprocServer32 entry for both fixture classes, plus a ProgID
 * and a CurVer name for class one only. TearDown frees unused libraries and then asks the dynamic
 * loader whether the module is still mapped, so any test that leaves a fixture object alive fails.
 * Create returns either the object's origin (1 or 2 for fixture classes, 100 for OwnProbe) or the
 * failing HRESULT, so one comparison checks both success and source.
 */
#include "platform/com/runtime.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/com/class_factory.h"
#include "platform/com/com_object.h"
#include "platform/com/task_memory.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_file.h"
#include "tests/platform/runtime_fixtures/fixture_probe.h"

namespace {

// kOwnClass is only ever registered in code, and kUnknownClass has no registry entry until a test
// writes one.
constexpr CLSID kOwnClass = {
    0x6A1D52E3, 0x3C1B, 0x4F7A, {0x9E, 0x11, 0x52, 0x0B, 0x8C, 0x44, 0x70, 0x01}};
constexpr CLSID kUnknownClass = {
    0x6A1D52E4, 0x3C1B, 0x4F7A, {0x9E, 0x11, 0x52, 0x0B, 0x8C, 0x44, 0x70, 0x01}};

// A class of the test executable itself, registered in-process.
class OwnProbe : public ComObject<OwnProbe, IFixtureProbe> {
 public:
  // 100 cannot be confused with the fixture module's origins 1 and 2.
  HRESULT Origin(int* origin) override {
    *origin = 100;
    return S_OK;
  }
};


// Resolves the directory of the running executable through /proc/self/exe, so the fixture is found
// whatever the working directory is.
std::string FixturePath() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / kFixtureModuleName)
      .string();
}

// Asks the dynamic loader itself, so the answer does not depend on the runtime's own table.
bool IsLoaded(const std::string& path) {
  // RTLD_NOLOAD returns a handle only if the module is already mapped and never loads it; the
  // dlclose drops the reference this probe added.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

// Creates the key if needed and sets its default value; the size counts the terminator, so "abc"
// is stored as 4 bytes. A failing ASSERT here returns only from this helper.
void SetDefault(const std::string& path, const std::string& text) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                           &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1)),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// Returns -1 when the object does not expose IFixtureProbe, otherwise the origin it reports.
int OriginOf(IUnknown* object) {
  ComPtr<IFixtureProbe> probe;
  if (FAILED(ComQuery(object, &probe))) return -1;
  int origin = 0;
  probe->Origin(&origin);
  return origin;
}

// Failing HRESULTs have the high bit set and so are negative as ints, which keeps them apart from
// origins 1, 2 and 100. ReleaseAndGetVoidAddress drops any object the pointer already holds before
// the call fills it.
int Create(REFCLSID clsid, ComPtr<IFixtureProbe>* probe) {
  const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IFixtureProbe::kIID,
                                      probe->ReleaseAndGetVoidAddress());
  if (FAILED(hr)) return hr;
  return OriginOf(probe->Get());
}

std::string ProgIdOf(REFCLSID clsid, HRESULT* hr) {
  // Seeds the output with a non-null value so a failure can be told apart: "<null>" when the call
  // reset it, "<not reset>" otherwise.
  LPOLESTR text = reinterpret_cast<LPOLESTR>(1);
  *hr = ProgIDFromCLSID(clsid, &text);
  if (FAILED(*hr)) return text == nullptr ? "<null>" : "<not reset>";
  std::string narrow;
  // Narrowing each UTF-16 unit to char is exact only for ASCII ProgIDs, such as those used here.
  for (LPOLESTR p = text; *p != 0; ++p) narrow.push_back(static_cast<char>(*p));
  CoTaskMemFree(text);
  return narrow;
}

class RuntimeTest : public testing::Test {
 protected:
  void SetUp() override {
    RegistryClear();
    module_ = FixturePath();
    for (const CLSID* clsid : {&kFixtureClassOne, &kFixtureClassTwo}) {
      SetDefault("CLSID\\" + FormatGuid(*clsid) + "\\InprocServer32", module_);
    }
    SetDefault("CLSID\\" + FormatGuid(kFixtureClassOne) + "\\ProgID", "Fixture.One.1");
    SetDefault("Fixture.One.1\\CLSID", FormatGuid(kFixtureClassOne));
    // CurVer maps the version-independent name to the versioned one, which CLSIDFromProgID follows
    // below.
    SetDefault("Fixture.One\\CurVer", "Fixture.One.1");
  }
  void TearDown() override {
    // Freeing first unloads every module whose DllCanUnloadNow agrees, so a module still mapped
    // afterwards means a test kept one of its objects.
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsLoaded(module_)) << "a test left an object of the fixture module alive";
    RegistryClear();
  }

  std::string module_;
};

TEST_F(RuntimeTest, OwnRegistrationsComeBeforeTheRegistry) {
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(CreateClassFactoryFor<OwnProbe>(IID_IClassFactory, factory.ReleaseAndGetVoidAddress()), S_OK);
  ASSERT_EQ(RegisterClassFactory(kFixtureClassOne, factory.Get()), S_OK);
  // Registering the same CLSID a second time is refused with CO_E_OBJISREG.
  EXPECT_EQ(RegisterClassFactory(kFixtureClassOne, factory.Get()), CO_E_OBJISREG);

  ComPtr<IFixtureProbe> probe;
  EXPECT_EQ(Create(kFixtureClassOne, &probe), 100);
  // The in-code registration wins, so the registry's module is never loaded.
  EXPECT_FALSE(IsLoaded(module_));

  ASSERT_EQ(RevokeClassFactory(kFixtureClassOne), S_OK);
  // Revoking a CLSID that is no longer registered gives E_INVALIDARG.
  EXPECT_EQ(RevokeClassFactory(kFixtureClassOne), E_INVALIDARG);
  EXPECT_EQ(Create(kFixtureClassOne, &probe), 1);  // now from the registry's module
  EXPECT_TRUE(IsLoaded(module_));
}

TEST_F(RuntimeTest, AModuleIsLoadedOnceAndUnloadedWhenItAllows) {
  ComPtr<IFixtureProbe> one;
  ComPtr<IFixtureProbe> two;
  ASSERT_EQ(Create(kFixtureClassOne, &one), 1);
  ASSERT_EQ(Create(kFixtureClassTwo, &two), 2);
  // Two classes from one module are served by a single loaded module.
  EXPECT_EQ(CoLoadedModulePaths(), std::vector<std::string>{module_});

  CoFreeUnusedLibraries();  // both objects alive: DllCanUnloadNow answers S_FALSE
  EXPECT_TRUE(IsLoaded(module_));
  // Releasing one object is not enough; the module is unloaded only once its last object is gone.
  one = nullptr;
  CoFreeUnusedLibraries();
  EXPECT_TRUE(IsLoaded(module_));
  two = nullptr;
  // One dlclose must unload it: a second dlopen of the same module would keep it mapped.
  CoFreeUnusedLibraries();
  EXPECT_FALSE(IsLoaded(module_));
  EXPECT_TRUE(CoLoadedModulePaths().empty());

  EXPECT_EQ(Create(kFixtureClassTwo, &two), 2);  // loads again on demand
  two = nullptr;
}

TEST_F(RuntimeTest, AServerLockKeepsTheModuleLoaded) {
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(kFixtureClassOne, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             factory.ReleaseAndGetVoidAddress()),
            S_OK);
  // The server lock alone keeps the module loaded after the factory itself is released.
  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  factory = nullptr;
  CoFreeUnusedLibraries();
  EXPECT_TRUE(IsLoaded(module_));

  ASSERT_EQ(CoGetClassObject(kFixtureClassOne, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             factory.ReleaseAndGetVoidAddress()),
            S_OK);
  // The unlock goes through a second factory object, and the module's count of locks is what
  // matters.
  ASSERT_EQ(factory->LockServer(FALSE), S_OK);
  factory = nullptr;
  CoFreeUnusedLibraries();
  EXPECT_FALSE(IsLoaded(module_));
}

TEST_F(RuntimeTest, ProgIdsOfOwnAndRegistryClasses) {
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(CreateClassFactoryFor<OwnProbe>(IID_IClassFactory, factory.ReleaseAndGetVoidAddress()), S_OK);
  ASSERT_EQ(RegisterClassFactory(kOwnClass, factory.Get(), "Host.Framework.1"), S_OK);

  HRESULT hr = E_FAIL;
  EXPECT_EQ(ProgIdOf(kOwnClass, &hr), "Host.Framework.1");
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(ProgIdOf(kFixtureClassOne, &hr), "Fixture.One.1");
  EXPECT_EQ(hr, S_OK);
  // A class without a ProgID key fails with REGDB_E_CLASSNOTREG and resets the output to null, as
  // an unknown class does.
  EXPECT_EQ(ProgIdOf(kFixtureClassTwo, &hr), "<null>");  // registered without a ProgID
  EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
  EXPECT_EQ(ProgIdOf(kUnknownClass, &hr), "<null>");
  EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);

  // Names match case-insensitively, and a failure writes GUID_NULL over the seeded kUnknownClass
  // instead of leaving it in place.
  struct Case {
    const char16_t* prog_id;
    HRESULT expected;
    CLSID clsid;
  } cases[] = {
      {u"HOST.framework.1", S_OK, kOwnClass},        {u"fixture.one.1", S_OK, kFixtureClassOne},
      {u"Fixture.One", S_OK, kFixtureClassOne},  // through CurVer
      {u"Fixture.Two", CO_E_CLASSSTRING, GUID_NULL}, {u"", CO_E_CLASSSTRING, GUID_NULL},
      {u"CLSID\\x", CO_E_CLASSSTRING, GUID_NULL},
  };
  for (const Case& c : cases) {
    CLSID clsid = kUnknownClass;
    EXPECT_EQ(CLSIDFromProgID(c.prog_id, &clsid), c.expected);
    EXPECT_EQ(clsid, c.clsid);
  }
  EXPECT_EQ(RevokeClassFactory(kOwnClass), S_OK);
}

TEST_F(RuntimeTest, ARevokedClassIsNotRegistered) {
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(CreateClassFactoryFor<OwnProbe>(IID_IClassFactory, factory.ReleaseAndGetVoidAddress()), S_OK);
  ASSERT_EQ(RegisterClassFactory(kOwnClass, factory.Get(), "Host.Own.1"), S_OK);
  ComPtr<IFixtureProbe> probe;
  EXPECT_EQ(Create(kOwnClass, &probe), 100);
  probe = nullptr;
  // Revoking removes the class and the ProgID given at registration; each lookup below fails.
  ASSERT_EQ(RevokeClassFactory(kOwnClass), S_OK);

  EXPECT_EQ(Create(kOwnClass, &probe), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(probe.Get(), nullptr);
  HRESULT hr = S_OK;
  ProgIdOf(kOwnClass, &hr);
  EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(u"Host.Own.1", &clsid), CO_E_CLASSSTRING);
  ComPtr<IClassFactory> none;
  EXPECT_EQ(CoGetClassObject(kOwnClass, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                             none.ReleaseAndGetVoidAddress()),
            REGDB_E_CLASSNOTREG);
}

TEST_F(RuntimeTest, BrokenRegistrationsAndContexts) {
  ComPtr<IFixtureProbe> probe;
  // A registered path that does not exist gives CO_E_DLLNOTFOUND.
  SetDefault("CLSID\\" + FormatGuid(kUnknownClass) + "\\InprocServer32", module_ + ".missing");
  EXPECT_EQ(Create(kUnknownClass, &probe), CO_E_DLLNOTFOUND);

  // A module without DllGetClassObject: the platform library itself.
  const std::string platform =
      (std::filesystem::path(module_).parent_path() / "libgatrix_platform.so").string();
  // This module loads but has no DllGetClassObject, which gives CO_E_ERRORINDLL and keeps it out
  // of the loaded list.
  SetDefault("CLSID\\" + FormatGuid(kUnknownClass) + "\\InprocServer32", platform);
  EXPECT_EQ(Create(kUnknownClass, &probe), CO_E_ERRORINDLL);
  EXPECT_TRUE(CoLoadedModulePaths().empty());

  // Only in-process servers are registered, so asking for a local server finds no class.
  EXPECT_EQ(CoCreateInstance(kFixtureClassOne, nullptr, CLSCTX_LOCAL_SERVER, IFixtureProbe::kIID,
                             probe.ReleaseAndGetVoidAddress()),
            REGDB_E_CLASSNOTREG);
  // A null output pointer is refused with E_POINTER before any object is created.
  EXPECT_EQ(CoCreateInstance(kFixtureClassOne, nullptr, CLSCTX_INPROC_SERVER, IFixtureProbe::kIID,
                             nullptr),
            E_POINTER);
}

// Lookups are remembered between creations; every change of the registry must still reach them.
TEST_F(RuntimeTest, RegistryChangesReachTheNextCreation) {
  ComPtr<IFixtureProbe> probe;
  const std::string key = "CLSID\\" + FormatGuid(kFixtureClassTwo);
  EXPECT_EQ(Create(kFixtureClassTwo, &probe), 2);
  probe = nullptr;
  // After removing the whole CLSID key, the next creation must fail, not reuse the remembered
  // lookup.
  ASSERT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, key.c_str()), ERROR_SUCCESS);
  EXPECT_EQ(Create(kFixtureClassTwo, &probe), REGDB_E_CLASSNOTREG);
  SetDefault(key + "\\InprocServer32", module_);
  EXPECT_EQ(Create(kFixtureClassTwo, &probe), 2);
  probe = nullptr;
  // Clearing the entire registry must also reach the remembered lookup.
  RegistryClear();
  EXPECT_EQ(Create(kFixtureClassTwo, &probe), REGDB_E_CLASSNOTREG);
}

// Gives the outer object an interface of its own so it has an identity apart from the inner
// object.
struct IOuterMarker : IUnknown {
  GATRIX_IID(0x6A1D52E5, 0x3C1B, 0x4F7A, 0x9E, 0x11, 0x52, 0x0B, 0x8C, 0x44, 0x70, 0x01);
};

// An object that aggregates the fixture's class: the runtime hands the outer unknown through.
class AggregatingOuter : public ComObject<AggregatingOuter, IOuterMarker> {
 public:
  // Answers interfaces the outer lacks by asking the inner object. The reference the inner's
  // QueryInterface added is dropped because the caller adds its own, so `inner` alone keeps the
  // result alive.
  IUnknown* QueryExtraInterface(REFIID riid) {
    void* found = nullptr;
    if (!inner || FAILED(inner->QueryInterface(riid, &found))) return nullptr;
    static_cast<IUnknown*>(found)->Release();  // the caller adds its own reference
    return static_cast<IUnknown*>(found);
  }
  // Releasing the inner object here lets the fixture module's object count reach zero, which
  // TearDown checks.
  void FinalRelease() { inner = nullptr; }
  ComPtr<IUnknown> inner;
};

TEST_F(RuntimeTest, CreationPassesTheOuterObjectOn) {
  ComPtr<AggregatingOuter> outer;
  ASSERT_EQ(AggregatingOuter::CreateObject(&outer), S_OK);
  IUnknown* outer_unknown = static_cast<IOuterMarker*>(outer.Get());
  ComPtr<IFixtureProbe> probe;
  // When an outer unknown is given, only IID_IUnknown may be requested; any other interface gives
  // CLASS_E_NOAGGREGATION.
  EXPECT_EQ(CoCreateInstance(kFixtureClassOne, outer_unknown, CLSCTX_INPROC_SERVER,
                             IFixtureProbe::kIID, probe.ReleaseAndGetVoidAddress()),
            CLASS_E_NOAGGREGATION);
  ASSERT_EQ(CoCreateInstance(kFixtureClassOne, outer_unknown, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             outer->inner.ReleaseAndGetVoidAddress()),
            S_OK);
  ASSERT_EQ(ComQuery(outer_unknown, &probe), S_OK);
  EXPECT_EQ(OriginOf(probe.Get()), 1);
  ComPtr<IUnknown> identity;
  ASSERT_EQ(ComQuery(probe.Get(), &identity), S_OK);
  // The inner object's QueryInterface for IUnknown returns the outer unknown, showing the runtime
  // passed the outer object through.
  EXPECT_EQ(identity.Get(), outer_unknown);
  // References into the inner object are dropped before the outer, whose release then frees the
  // inner.
  identity = nullptr;
  probe = nullptr;
  outer = nullptr;
}

}  // namespace
