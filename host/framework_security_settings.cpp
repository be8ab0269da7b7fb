/*
 * Keeps one authentication mode for the whole process in an atomic that every SecuritySettings
 * object and the two free functions share. An object answers for IZARSecuritySettings2 and also
 * hands out IZARSecuritySettings on request. Only the object's setter checks the range.
 */
#include "host/framework_security_settings.h"

#include <atomic>

#include "hostapi/security_settings.h"
#include "platform/com/com_object.h"

namespace {

std::atomic<LONG> g_mode{0};

class SecuritySettings : public ComObject<SecuritySettings, IZARSecuritySettings2> {
 public:
  IUnknown* QueryExtraInterface(REFIID riid) {
    if (IsEqualIID(riid, IidOf<IZARSecuritySettings>())) {
      return static_cast<IZARSecuritySettings*>(this);
    }
    return nullptr;
  }
  HRESULT GetAuthenticationMode(LONG* mode) override {
    if (mode == nullptr) return E_POINTER;
    *mode = g_mode.load();
    return S_OK;
  }
  HRESULT SetAuthenticationMode(LONG mode) override {
    // Accepts 0, 1 or 2; for example 3 or -1 gives E_INVALIDARG and leaves the stored mode as it
    // was.
    if (mode < 0 || mode > 2) return E_INVALIDARG;
    g_mode.store(mode);
    return S_OK;
  }
};

}  // namespace

LONG HostAuthenticationMode() { return g_mode.load(); }
void SetHostAuthenticationMode(LONG mode) { g_mode.store(mode); }

HRESULT CreateSecuritySettings(IUnknown* outer, REFIID riid, void** object) {
  return SecuritySettings::CreateInstance(outer, riid, object);
}
