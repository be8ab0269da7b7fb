// Results of the manager's approval operations (IZARGatrix3, IZARGatrix5) beyond the password
// results, which the signer checks pass on.
#pragma once

#include "platform/com/hresult.h"

// The signer prompt was cancelled.
inline constexpr HRESULT ZAR_E_ESIG_CANCELLED = MakeHresult(0x80040218);
// The signature cannot be given: a locked-out signer, a missing group or signature record.
inline constexpr HRESULT ZAR_E_ESIG_NOT_GIVEN = MakeHresult(0x80040933);
// The signers a host collected itself do not satisfy the approval.
inline constexpr HRESULT ZAR_E_ESIG_EXTERNAL_REFUSED = MakeHresult(0x80040934);
