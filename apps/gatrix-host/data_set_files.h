// Where the access-control data set lives in the store and the names of its four streams in
// their order, which are also the names of their files outside the store (export, import).
#pragma once

#include "host/data_set_item.h"

inline constexpr const char* kDataSetFolder = kDataSetItemFolder;
inline constexpr const char* kDataSetDocument = kDataSetItemName;
inline constexpr const char* kDataSetStreams[] = {"Groups", "Users", "ACProperties",
                                                  "Workstations"};
