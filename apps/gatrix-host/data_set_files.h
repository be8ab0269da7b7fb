// Where the access-control data set lives in the store and the names of its four streams in
// their order, which are also the names of their files outside the store (export, import).
#pragma once

inline constexpr const char* kDataSetFolder = "Access Control Settings";
inline constexpr const char* kDataSetDocument = "Settings";
inline constexpr const char* kDataSetStreams[] = {"Groups", "Users", "ACProperties",
                                                  "Workstations"};
