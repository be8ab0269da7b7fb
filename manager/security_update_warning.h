// The machine-wide answer to the security-update warning of the Windows-account dialog. Every
// framework start-up of the manager resets it, so that the user is asked again.
#pragma once

#include <cstdint>
#include <optional>

inline constexpr char kSecurityUpdateWarningKey[] =
    "SOFTWARE\\Corvel\\Tessary\\Configuration\\MANAGER";
inline constexpr char kSecurityUpdateWarningValue[] = "Suppress Security Update Warning";
// No remembered answer: the dialog asks.
inline constexpr uint32_t kSecurityUpdateWarningAsk = 0xFFFFFFFF;

// The stored value when it is a REG_DWORD of 4 bytes; none when it is missing or of another
// type or size.
std::optional<uint32_t> ReadSecurityUpdateWarningValue();

// True when an answer is remembered: the value is a REG_DWORD of 4 bytes other than
// kSecurityUpdateWarningAsk. `*use_account` is then true for 1 alone; any other number refuses.
// A value of another type or size is no answer, so the user is asked.
bool ReadSuppressSecurityUpdateWarning(bool* use_account);

// Writes the value under HKEY_LOCAL_MACHINE, creating the key when missing. Failures are
// ignored: the warning then keeps whatever answer was remembered.
void WriteSuppressSecurityUpdateWarning(uint32_t value);
