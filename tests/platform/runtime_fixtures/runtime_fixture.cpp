// A small in-process server that the runtime tests load from the registry: two classes, and
// DllCanUnloadNow from the module's own counts of objects and server locks.
#include "platform/com/class_factory.h"
#include "platform/com/com_object.h"
#include "tests/platform/runtime_fixtures/fixture_probe.h"

#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

template <int kOrigin>
class Probe : public ComObject<Probe<kOrigin>, IFixtureProbe> {
 public:
  HRESULT Origin(int* origin) override {
    *origin = kOrigin;
    return S_OK;
  }
};

}  // namespace

FIXTURE_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
  if (IsEqualCLSID(clsid, kFixtureClassOne)) {
    return CreateClassFactoryFor<Probe<1>>(riid, object);
  }
  if (IsEqualCLSID(clsid, kFixtureClassTwo)) {
    return CreateClassFactoryFor<Probe<2>>(riid, object);
  }
  if (object != nullptr) *object = nullptr;
  return CLASS_E_CLASSNOTAVAILABLE;
}

FIXTURE_EXPORT HRESULT DllCanUnloadNow() { return ThisModule().CanUnload() ? S_OK : S_FALSE; }
