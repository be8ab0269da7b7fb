/*
 * Turns password-check results into words: S_OK and four known failures by name, any other code as
 * its hexadecimal value; the login variant adds S_FALSE.
 */
#include "apps/gatrix-host/verify_outcome.h"

#include <cstdint>
#include <cstdio>

#include "idl/zar_password_results.h"

std::string VerifyOutcomeText(HRESULT hr) {
  if (hr == S_OK) return "ok";
  if (hr == ZAR_E_WRONG_PASSWORD) return "wrong password";
  if (hr == ZAR_E_LOCKED_OUT) return "locked out";
  if (hr == ZAR_E_UNKNOWN_USER) return "unknown user";
  if (hr == ZAR_E_ACCOUNT_NOT_MAPPED) return "not mapped";
  char text[32];
  // The cast through uint32_t prints the code's 32 bits as unsigned, so a failure code shows as
  // eight hex digits with no minus sign.
  std::snprintf(text, sizeof text, "error 0x%08X", static_cast<unsigned>(static_cast<uint32_t>(hr)));
  return text;
}

std::string LoginOutcomeText(HRESULT hr) {
  return hr == S_FALSE ? "disconnected too long" : VerifyOutcomeText(hr);
}
