// Conversion of one automation value to another type, by the same rules the dispatch layer uses
// for the arguments of a call, so that code judging a value sees what a put would receive.
#pragma once

#include "platform/automation/variant.h"

// `dest` receives the converted, owned value (cleared first; it may be `source` itself). A value
// that does not convert leaves `dest` untouched and answers the conversion's failure
// (DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW, DISP_E_BADVARTYPE). `flags` is accepted and ignored.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, USHORT flags, VARTYPE type);
