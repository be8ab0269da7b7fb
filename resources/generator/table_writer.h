// Writes the parsed resources as one C++ source that defines the module's exported
// ResourceTable.
#pragma once

#include <ostream>

#include "resources/generator/resources.h"

void WriteResourceTables(const GenResources& resources, std::ostream& out);
