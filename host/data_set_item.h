// The store item that keeps the access-control data set: the host holds back the audit records
// of changes to it until the commit that stores them.
#pragma once

inline constexpr const char* kDataSetItemFolder = "Access Control Settings";
inline constexpr const char* kDataSetItemName = "Settings";
