// Each password check of a user name as the host counts and audits it, for a login and for
// `verify` alike: the attempt is counted as failed before its check (host/login_failures.h),
// refused unchecked while the name is locked, and cleared by the right password; every failure
// is audited with the name and its outcome, never with the password.
#pragma once

#include <string>

#include "host/gdx_local.h"
#include "host/login_failures.h"

class LoginAttempts {
 public:
  enum class Kind { kLogin, kVerify };

  // `local`'s store must be writable; its audit log takes the records when `audit`. The lock's
  // length is the home registry's LoginLockOutMinutes, which must be loaded.
  LoginAttempts(GdxLocal& local, std::string name, Kind kind, bool audit);

  // Counts the next attempt; `*refused` when the name is locked, a refusal already audited.
  // A failure leaves the attempt unrecorded: it must not be checked.
  HRESULT Begin(bool* refused);
  // The check's answer: S_OK starts the count again; any other is audited and reported as
  // `*reported`, "locked out" from the failure that reaches the lock on.
  HRESULT Finish(HRESULT checked, HRESULT* reported);
  // Audits a login refused although its password was right, in `outcome`'s words.
  HRESULT AuditFailure(const std::string& outcome);

 private:
  GdxLocal& local_;
  std::string name_;
  Kind kind_;
  bool audit_;
  LoginFailures failures_;
  LoginFailures::Attempt attempt_;
};
