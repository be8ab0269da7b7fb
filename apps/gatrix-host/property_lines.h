// Properties as the host's commands print and take them: one NAME<TAB>VALUE record per property,
// named by its type information (so a printed name is what `set` takes), booleans -1 and 0,
// dates YYYY-MM-DD HH:MM:SS, numbers in decimal, texts escaped as every field is.
#pragma once

#include <string>
#include <vector>

#include "host/inspector.h"
#include "platform/automation/variant.h"

// The value as one escaped field; empty for no value or one that is not a scalar.
std::string PropertyValueField(const VARIANT& value);

// Prints one record per row; a row without a value prints an empty field.
void PrintPropertyLines(const std::vector<PropertyInspector::Property>& rows);
// Prints the row's record under `name`, already escaped.
void PrintPropertyLine(const std::string& name, const PropertyInspector::Property& row);

// `text` as a value of `type` for a put: false when it is not one (or the type cannot be given
// on a command line).
bool ParsePropertyValue(const std::string& text, VARTYPE type, Variant* value);
