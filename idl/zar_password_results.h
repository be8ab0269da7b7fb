// Results of the manager's password operations (IZARGatrix, IZARGatrix5, IZARGatrix6) beyond
// the common ones.
#pragma once

#include "platform/com/hresult.h"

// ChangePassword: the old password did not verify.
inline constexpr HRESULT ZAR_E_OLD_PASSWORD = MakeHresult(0x80040100);
// The user may not change the password (no environment-manager rights, or not this one).
inline constexpr HRESULT ZAR_E_NO_PASSWORD_RIGHT = MakeHresult(0x80040101);
// The data set is checked out elsewhere or could not be checked out here.
inline constexpr HRESULT ZAR_E_DATA_SET_NOT_CHECKED_OUT = MakeHresult(0x80040102);
// ChangePassword: the new password is shorter than the minimum password length.
inline constexpr HRESULT ZAR_E_PASSWORD_TOO_SHORT = MakeHresult(0x80040103);
// ChangePassword2 and ChangePasswordSilent: the change itself failed.
inline constexpr HRESULT ZAR_E_PASSWORD_CHANGE_FAILED = MakeHresult(0x80040104);
// ChangePassword: the user's account has expired.
inline constexpr HRESULT ZAR_E_ACCOUNT_EXPIRED = MakeHresult(0x80040208);
// No such user; also a user without authority while Windows authentication is in force.
inline constexpr HRESULT ZAR_E_UNKNOWN_USER = MakeHresult(0x80040212);
// The Windows account is valid but no user is mapped to it.
inline constexpr HRESULT ZAR_E_ACCOUNT_NOT_MAPPED = MakeHresult(0x80040213);
// A wrong password.
inline constexpr HRESULT ZAR_E_WRONG_PASSWORD = MakeHresult(0x80040216);
// A wrong password for the third or a later consecutive time.
inline constexpr HRESULT ZAR_E_LOCKED_OUT = MakeHresult(0x80040217);
