// The result every list query of the extension answers when the caller's output array is full:
// it has handed out as many entries as the caller has room for (or, for a query that fills
// nothing, it holds more than that).
#pragma once

#include "platform/com/hresult.h"

inline constexpr HRESULT ZAR_E_ARRAY_FULL = MakeHresult(0x800A03E8);
