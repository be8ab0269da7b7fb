// The product areas whose permission sets can be created on this machine, as script callers
// see them: the interface identifiers of the permission-type table's rows whose class is
// registered, in row order.
#pragma once

#include "platform/automation/variant.h"

// `*perms` becomes VT_EMPTY first, then a safe array of VT_BSTR with one braced upper-case
// identifier per such row. E_FAIL when no array can be made; a failed put passes its result.
HRESULT ListSupportedPermTypes(VARIANT* perms);
