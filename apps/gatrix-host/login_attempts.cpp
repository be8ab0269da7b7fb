#include "apps/gatrix-host/login_attempts.h"

#include <utility>

#include "apps/gatrix-host/host_audit_entry.h"
#include "apps/gatrix-host/host_settings.h"
#include "apps/gatrix-host/verify_outcome.h"
#include "idl/zar_password_results.h"
#include "platform/system/clock.h"

LoginAttempts::LoginAttempts(GdxLocal& local, std::string name, Kind kind, bool audit)
    : local_(local),
      name_(std::move(name)),
      kind_(kind),
      audit_(audit),
      failures_(local.store().database(), LoginLockOutMinutes()) {}

HRESULT LoginAttempts::Begin(bool* refused) {
  *refused = false;
  if (HRESULT hr = failures_.CountAttempt(name_, CurrentLocalTime(), &attempt_); FAILED(hr)) {
    return hr;
  }
  if (!attempt_.was_locked) return S_OK;
  *refused = true;
  return AuditFailure(VerifyOutcomeText(ZAR_E_LOCKED_OUT));
}

HRESULT LoginAttempts::Finish(HRESULT checked, HRESULT* reported) {
  *reported = checked;
  if (checked == S_OK) return failures_.Clear(name_);
  if (attempt_.locked) *reported = ZAR_E_LOCKED_OUT;
  return AuditFailure(VerifyOutcomeText(*reported));
}

HRESULT LoginAttempts::AuditFailure(const std::string& outcome) {
  if (!audit_) return S_OK;
  const bool login = kind_ == Kind::kLogin;
  return local_.audit_log().Post(HostAuditEntry(
      login ? "Login" : "Password check",
      (login ? "The login of " : "A password given for ") + name_ +
          (login ? " failed: " : " was refused: ") + outcome));
}
