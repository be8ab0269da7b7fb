/*
 * Loads two fixture shared libraries next to the test executable and checks what they share
 * through the platform, one test clock and one class table, and what each keeps for itself, its
 * object and lock counts. FixtureModule owns one dlopen handle and calls the fixture's exported C
 * functions by name through dlsym. TwoModules opens both once per suite, asserts before each test
 * that they loaded and answer 1 and 2, and resets the clock after each.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/com/class_factory.h"
#include "platform/system/clock.h"

namespace {

// One loaded fixture module and its C entry points.
class FixtureModule {
 public:
  // RTLD_LOCAL keeps each module's symbols out of the global scope, so the fixtures' same-named
  // entry points are reached only through their own handles.
  explicit FixtureModule(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {}
  ~FixtureModule() {
    if (handle_) dlclose(handle_);
  }
  FixtureModule(const FixtureModule&) = delete;
  FixtureModule& operator=(const FixtureModule&) = delete;

  bool Loaded() const { return handle_ != nullptr; }
  template <typename Function>
  Function* Symbol(const char* name) const {
    // Null when the load failed; the wrappers below call the result unchecked and so rely on
    // SetUp's asserts.
    return handle_ ? reinterpret_cast<Function*>(dlsym(handle_, name)) : nullptr;
  }

  int Index() const { return Symbol<int()>("FixtureModuleIndex")(); }
  long LiveObjects() const { return Symbol<long()>("FixtureLiveObjects")(); }
  long Locks() const { return Symbol<long()>("FixtureLocks")(); }
  HRESULT GetClassObject(REFIID riid, void** object) const {
    return Symbol<HRESULT(REFIID, void**)>("FixtureGetClassObject")(riid, object);
  }
  DATE CurrentLocalTime() const { return Symbol<DATE()>("FixtureCurrentLocalTime")(); }
  HRESULT CreateObject(IUnknown** object) const {
    return Symbol<HRESULT(IUnknown**)>("FixtureCreateObject")(object);
  }
  HRESULT RegisterClass(REFCLSID clsid) const {
    return Symbol<HRESULT(REFCLSID)>("FixtureRegisterClass")(clsid);
  }
  HRESULT RevokeClass(REFCLSID clsid) const {
    return Symbol<HRESULT(REFCLSID)>("FixtureRevokeClass")(clsid);
  }
  HRESULT CreateByClsid(REFCLSID clsid, LONG* module_index) const {
    return Symbol<HRESULT(REFCLSID, LONG*)>("FixtureCreateByClsid")(clsid, module_index);
  }

 private:
  void* handle_;
};

// The fixture modules lie beside the test in the binary folder (GATRIX_BIN under ctest);
// otherwise the build's own paths are used.
std::string FixturePath(const char* built, const char* file_name) {
  if (const char* bin = std::getenv("GATRIX_BIN")) return std::string(bin) + "/" + file_name;
  return built;
}

class TwoModules : public testing::Test {
 protected:
  // Both modules stay open across the suite's tests; a failed load is only reported in SetUp,
  // where dlerror explains it.
  static void SetUpTestSuite() {
    one_ = new FixtureModule(
        FixturePath(GATRIX_FIXTURE_MODULE1, "libgatrix_fixture_module1.so").c_str());
    two_ = new FixtureModule(
        FixturePath(GATRIX_FIXTURE_MODULE2, "libgatrix_fixture_module2.so").c_str());
  }
  static void TearDownTestSuite() {
    delete one_;
    delete two_;
    one_ = two_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(one_->Loaded()) << dlerror();
    ASSERT_TRUE(two_->Loaded()) << dlerror();
    // Indexes 1 and 2 show the two handles are distinct modules.
    ASSERT_EQ(one_->Index(), 1);
    ASSERT_EQ(two_->Index(), 2);
  }
  // Removes any installed clock so later tests see the system clock.
  void TearDown() override { ResetClockForTesting(); }

  static inline FixtureModule* one_ = nullptr;
  static inline FixtureModule* two_ = nullptr;
};

TEST_F(TwoModules, ShareOneClock) {
  constexpr DATE kNoon = 45658.5;  // 2025-01-01 12:00
  // The clock set in the executable is what both modules answer, so they share one setting.
  SetClockForTesting([] { return kNoon; });
  EXPECT_EQ(CurrentLocalTime(), kNoon);
  EXPECT_EQ(one_->CurrentLocalTime(), kNoon);
  EXPECT_EQ(two_->CurrentLocalTime(), kNoon);

  ResetClockForTesting();
  EXPECT_NE(one_->CurrentLocalTime(), kNoon);
  EXPECT_NE(two_->CurrentLocalTime(), kNoon);
}

TEST_F(TwoModules, EachCountsItsOwnObjects) {
  const long executable = ThisModule().objects.load();
  ASSERT_EQ(one_->LiveObjects(), 0);
  ASSERT_EQ(two_->LiveObjects(), 0);

  ComPtr<IUnknown> object;
  ASSERT_EQ(one_->CreateObject(object.GetAddressOf()), S_OK);
  EXPECT_EQ(one_->LiveObjects(), 1);
  EXPECT_EQ(two_->LiveObjects(), 0);
  EXPECT_EQ(ThisModule().objects.load(), executable);

  object = nullptr;
  EXPECT_EQ(one_->LiveObjects(), 0);
}

// A factory handed out by one module counts its objects and locks in that module only.
TEST_F(TwoModules, FactoryCountsInItsOwnModule) {
  const long executable_locks = ThisModule().locks.load();
  ComPtr<IClassFactory> factory;
  // The factory is itself a live object of module one, hence 1 before any instance; its lock lands
  // in module one alone.
  ASSERT_EQ(one_->GetClassObject(IClassFactory::kIID, factory.ReleaseAndGetVoidAddress()), S_OK);
  EXPECT_EQ(one_->LiveObjects(), 1);
  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(one_->Locks(), 1);
  EXPECT_EQ(two_->Locks(), 0);
  EXPECT_EQ(ThisModule().locks.load(), executable_locks);

  ComPtr<IUnknown> object;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, object.ReleaseAndGetVoidAddress()),
            S_OK);
  EXPECT_EQ(one_->LiveObjects(), 2);
  EXPECT_EQ(two_->LiveObjects(), 0);
  object = nullptr;
  ASSERT_EQ(factory->LockServer(FALSE), S_OK);
  // Instance, lock and factory must all be released before module one's counts return to zero.
  factory = nullptr;
  EXPECT_EQ(one_->LiveObjects(), 0);
  EXPECT_EQ(one_->Locks(), 0);
}

// A class that one module registers is created by the other through the one class table, and
// its objects count where the class lives.
TEST_F(TwoModules, ShareOneClassTable) {
  constexpr CLSID kClass = {
      0x6A1D0202, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x22}};
  ASSERT_EQ(one_->RegisterClass(kClass), S_OK);
  LONG made_by = 0;
  // Module two creates through the shared table; made_by gives the index of the module that built
  // the object, 1 here.
  EXPECT_EQ(two_->CreateByClsid(kClass, &made_by), S_OK);
  EXPECT_EQ(made_by, 1);
  EXPECT_EQ(two_->LiveObjects(), 0);

  ASSERT_EQ(one_->RevokeClass(kClass), S_OK);
  // Once module one revokes, module two can no longer find the class either.
  EXPECT_EQ(two_->CreateByClsid(kClass, &made_by), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(one_->LiveObjects(), 0);
}

// The system clock gives the local wall time: seconds since the epoch shifted by the zone's
// offset, counted in days from 1899-12-30 (day 25569 is 1970-01-01).
TEST(Clock, SystemClockIsLocalTime) {
  ResetClockForTesting();
  const std::time_t before = std::time(nullptr);
  const DATE now = CurrentLocalTime();
  std::tm local{};
  ASSERT_NE(localtime_r(&before, &local), nullptr);
  // For example, with before at 0 and tm_gmtoff 3600, expected is 25569 + 3600 / 86400, about
  // 25569.0417; the tolerance is two seconds in days.
  const DATE expected = 25569.0 + static_cast<double>(before + local.tm_gmtoff) / 86400.0;
  EXPECT_NEAR(now, expected, 2.0 / 86400.0);
}

}  // namespace
