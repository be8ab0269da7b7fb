// How the permission queries print their answer: each right of the set's type information in
// order, read by the host's inspector as it reads any shown object, or `no permissions` when the
// query found no group of the user.
#pragma once

#include "platform/com/unknown.h"

// Prints the answer of a permission query that gave `hr` and `set`; answers the exit code.
int PrintPermissionQuery(const char* command, HRESULT hr, IUnknown* set);
