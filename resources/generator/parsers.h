// Parsers of the two sources of a language library: the string table ("id<TAB>text" lines) and
// the menu/dialog script. Both throw SourceError at the first fault.
#pragma once

#include <string>

#include "resources/generator/resources.h"

void ParseStringTable(const std::string& file, GenResources* resources);
void ParseUiScript(const std::string& file, GenResources* resources);
