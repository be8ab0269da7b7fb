// The enumerator a connection-point container hands out from EnumConnectionPoints: a fixed list
// of points, walked with Next, Skip and Reset; a clone shares the list and keeps its own place.
#pragma once

#include <cstddef>

#include "platform/com/connection_point.h"

// A new enumerator over `count` points (each held counted while the enumerator lives), at the
// start of the list. E_POINTER for a null `out` or a null point.
HRESULT CreateConnectionPointEnumerator(IConnectionPoint* const* points, size_t count,
                                        IEnumConnectionPoints** out);
