// A class object for any class: IClassFactory over a creator function such as
// ComObject<...>::CreateInstance. Each module's DllGetClassObject hands these out.
//
// The factory is a template compiled into each module that includes this header, and hidden, so
// no module ever binds to another's copy: it counts itself and its LockServer calls in the
// counts of the module that uses it, the ones behind that module's DllCanUnloadNow. A held
// factory counts as a live object, because its code must stay loaded while it is held.
#pragma once

#include "platform/com/com_object.h"
#include "platform/com/module_counts.h"

// Creates an object, aggregated inside `outer` when given; the contract of
// IClassFactory::CreateInstance.
using ClassCreator = HRESULT (*)(IUnknown* outer, REFIID riid, void** object);

template <typename Module = void>
class __attribute__((visibility("hidden"))) BasicClassFactory final
    : public ComObject<BasicClassFactory<Module>, IClassFactory> {
 public:
  // Hands out a new factory for `creator`, asked for `riid`.
  static HRESULT Create(ClassCreator creator, REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (creator == nullptr) return E_INVALIDARG;
    ComPtr<BasicClassFactory> factory;
    if (HRESULT hr = BasicClassFactory::CreateObject(&factory); FAILED(hr)) return hr;
    factory->creator_ = creator;
    return factory->QueryInterface(riid, object);
  }

  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    return creator_(outer, riid, object);
  }
  HRESULT LockServer(BOOL lock) override {
    if (lock) {
      ++ThisModule().locks;
    } else {
      // An unbalanced unlock must not drive the count negative and let the module unload
      // under a caller that still holds a lock.
      long held = ThisModule().locks.load();
      while (held > 0 && !ThisModule().locks.compare_exchange_weak(held, held - 1)) {
      }
      if (held <= 0) return E_UNEXPECTED;
    }
    return S_OK;
  }

 private:
  ClassCreator creator_ = nullptr;
};

using ClassFactory = BasicClassFactory<>;

// The factory of a class built on ComObject.
template <typename Class>
HRESULT CreateClassFactoryFor(REFIID riid, void** object) {
  return ClassFactory::Create(&Class::CreateInstance, riid, object);
}
