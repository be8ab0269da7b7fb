// The named values of a permission level: the text the audit trail and the property inspector
// show for a value, and the inspector's drop-down list of them (IPerPropertyBrowsing).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "hostapi/per_property_browsing.h"

struct LevelChoice {
  LONG value;
  uint32_t text_id;
};

// The text of `value`, or the unknown-value text when it is none of the named ones.
std::string LevelText(std::span<const LevelChoice> levels, LONG value);

// GetPredefinedStrings of a set whose only listed property is the level `level_id`: for it,
// one entry per named value ("1 - text", numbered from 1; the cookie is the value), both arrays
// from the task allocator; every other property E_NOTIMPL. Unless it answers S_OK, both arrays
// are left empty and nothing stays allocated.
HRESULT PredefinedLevelStrings(DISPID asked, DISPID level_id, std::span<const LevelChoice> levels,
                               CALPOLESTR* strings, CADWORD* cookies);
