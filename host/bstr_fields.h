// The string fields of the host's small record classes: what their getters hand out and their
// setters keep, embedded zero units and the null string included.
#pragma once

#include "platform/automation/bstr.h"
#include "platform/com/hresult.h"

// `*out` becomes a new copy of `value` (null when it is null).
HRESULT CopyFieldOut(const Bstr& value, BSTR* out);
// `*slot` becomes a copy of `value` (null when it is null).
HRESULT CopyFieldIn(BSTR value, Bstr* slot);
