// Names kept in code page 1252 (workstation names): the one place where letters beyond ASCII
// fold, because that code page fixes which letters a name may hold. Texts stay UTF-16; the
// code-page bytes are used only for length and character-set tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The code-page byte of each unit; a unit the code page lacks becomes '?'. False when any unit
// was replaced.
bool ToCp1252(std::u16string_view text, std::string* bytes);

// A byte of the code page folded to lower case: A-Z, the accented capitals C0-D6 and D8-DE,
// and the four capitals of 8A, 8C, 8E and 9F; every other byte stays.
uint8_t FoldCp1252Lower(uint8_t byte);

// Equal when each unit folds to the same key: its folded byte, or the unit itself when the code
// page lacks it, so that names differing beyond case never compare equal.
bool EqualsIgnoringCp1252Case(std::u16string_view a, std::u16string_view b);
// The keys of the units, one per unit: two texts compare equal above exactly when their keys
// are equal, so the keys can index names.
std::u32string Cp1252CaseKey(std::u16string_view text);
