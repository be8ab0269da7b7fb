// The words of the manager's password check, as `verify` prints them and a failed login
// reports them.
#pragma once

#include <string>

#include "platform/com/hresult.h"

// "ok", "wrong password", "locked out", "unknown user", "not mapped", else "error 0xXXXXXXXX".
std::string VerifyOutcomeText(HRESULT hr);

// A failed login's words: VerifyOutcomeText's, and "disconnected too long" for S_FALSE, the
// answer of a user who may not log on disconnected.
std::string LoginOutcomeText(HRESULT hr);
