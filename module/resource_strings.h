// Texts of the extension's language library, loaded under the extension's module state so
// that they come from its library whoever the caller is.
#pragma once

#include <string>

// The text of string `id`; empty when the library has no such id.
std::string LoadResourceString(int id);
