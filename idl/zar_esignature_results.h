// Results of the manager's electronic-signature and authentication operations (IZARGatrix3,
// IZARGatrix5) beyond the password results they share.
#pragma once

#include "platform/com/hresult.h"

// VerifyUser: the user to verify is unknown.
inline constexpr HRESULT ZAR_E_VERIFY_UNKNOWN_USER = MakeHresult(0x80040204);
// AuthGroup: the members of the group cannot be listed.
inline constexpr HRESULT ZAR_E_NO_GROUP_MEMBERS = MakeHresult(0x80040214);
// AuthGroup: no member is left after the exclusions.
inline constexpr HRESULT ZAR_E_NOBODY_LEFT = MakeHresult(0x80040215);
// The prompt was cancelled.
inline constexpr HRESULT ZAR_E_SIGNATURE_CANCELLED = MakeHresult(0x80040218);
// The signature cannot be given: a locked-out signer, a missing group or signature record.
inline constexpr HRESULT ZAR_E_CANNOT_SIGN = MakeHresult(0x80040933);
// The signers a host collected itself do not satisfy the approval.
inline constexpr HRESULT ZAR_E_SIGNERS_NOT_SATISFIED = MakeHresult(0x80040934);
