// The machine-wide answer to the security-update warning of the Windows-account dialog. Every
// framework start-up of the manager resets it, so that the user is asked again.
#pragma once

#include <cstdint>

inline constexpr char kSecurityUpdateWarningKey[] =
    "SOFTWARE\\Corvel\\Tessary\\Configuration\\MANAGER";
inline constexpr char kSecurityUpdateWarningValue[] = "Suppress Security Update Warning";
// No remembered answer: the dialog asks.
inline constexpr uint32_t kSecurityUpdateWarningAsk = 0xFFFFFFFF;

// Writes the value under HKEY_LOCAL_MACHINE, creating the key when missing. Failures are
// ignored: the warning then keeps whatever answer was remembered.
void WriteSuppressSecurityUpdateWarning(uint32_t value);
