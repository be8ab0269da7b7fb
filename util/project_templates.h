// The product family's project templates: a list in "Templates.ini" (in the folder the
// configuration value "Templates Dir" names) and each template's files under the registry key
// "...\Templates\<name>". Template 0 is built in and listed nowhere.
#pragma once

#include <string>

#include "platform/com/types.h"

inline constexpr char kBuiltInTemplateName[] = "Empty Project";
inline constexpr char kBuiltInTemplateHelp[] = "Blank.htm";
inline constexpr char kNoDocumentationHelp[] = "NoDocumentation.htm";
// Counts in the ini file past this are cut to it.
inline constexpr int kMaxTemplateCount = 10000;

// Entry `index` of the list ("name;folder" or "name;folder;help page"). FALSE, with empty
// outputs, when the entry is missing or has nothing after its first ";".
BOOL GetTemplate(int index, std::string* name, std::string* folder, std::string* help);

// The first entry from 1 to Count whose name is `name` exactly, or -1. `folder` and `help` hold
// what the last entry read gave.
int FindTemplate(const char* name, std::string* folder, std::string* help);

// The template's "Template File" (TRUE only when present) and "HTML File" (else
// "NoDocumentation.htm").
BOOL GetTemplateFiles(const char* name, std::string* file, std::string* help);
// Writes both into the template's existing key.
BOOL SetTemplateFiles(const char* name, const char* file, const char* help);

BOOL GetDefaultTemplate(std::string* name);
BOOL SetDefaultTemplate(const char* name);
