// What the runtime tests and their in-process server fixture share: the classes the fixture
// serves, the interface through which a test asks an object where it came from, and a tiny class
// factory (ComObject cannot be one: its static CreateInstance clashes with the interface's).
#pragma once

#include <atomic>

#include "platform/com/module_counts.h"
#include "platform/com/unknown.h"

struct IFixtureProbe : IUnknown {
  GATRIX_IID(0x6A1D52E0, 0x3C1B, 0x4F7A, 0x9E, 0x11, 0x52, 0x0B, 0x8C, 0x44, 0x70, 0x01);
  // 1 or 2 for the fixture module's two classes; other numbers for the tests' own classes.
  virtual HRESULT Origin(int* origin) = 0;
};

inline constexpr CLSID kFixtureClassOne = {
    0x6A1D52E1, 0x3C1B, 0x4F7A, {0x9E, 0x11, 0x52, 0x0B, 0x8C, 0x44, 0x70, 0x01}};
inline constexpr CLSID kFixtureClassTwo = {
    0x6A1D52E2, 0x3C1B, 0x4F7A, {0x9E, 0x11, 0x52, 0x0B, 0x8C, 0x44, 0x70, 0x01}};

// The fixture module's file name, beside the test executable.
inline constexpr const char* kFixtureModuleName = "runtime_fixture.so";

// Creates `Class` objects; counts as a live object of its module and keeps its server locks
// in the module's lock count, so both hold DllCanUnloadNow off.
template <typename Class>
class FixtureFactory final : public IClassFactory {
 public:
  FixtureFactory() { ++ThisModule().objects; }
  ~FixtureFactory() { --ThisModule().objects; }

  static HRESULT Create(REFIID riid, void** object) {
    auto* factory = new FixtureFactory;
    factory->AddRef();
    const HRESULT hr = factory->QueryInterface(riid, object);
    factory->Release();
    return hr;
  }

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) {
      return E_NOINTERFACE;
    }
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    return Class::CreateInstance(outer, riid, object);
  }
  HRESULT LockServer(BOOL lock) override {
    if (lock) {
      ++ThisModule().locks;
    } else {
      --ThisModule().locks;
    }
    return S_OK;
  }

 private:
  std::atomic<ULONG> refs_{0};
};
