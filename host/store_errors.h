// How SQLite's result codes become the structured-storage results the store answers. None of
// them may look like "no data set" (item or file not found, path not found, unexpected): the
// manager would then replace a real data set with defaults.
#pragma once

#include "platform/com/hresult.h"

HRESULT StoreResultFromSqlite(int sqlite_code);
