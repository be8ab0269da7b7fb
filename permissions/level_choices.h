// The named values of a permission level: the text the audit trail and the property inspector
// show for a value, and the inspector's drop-down list of them (IPerPropertyBrowsing), for the
// sets whose one listed property is such a level.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "hostapi/per_property_browsing.h"
#include "permissions/perms_family.h"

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

// A family set whose level `level_id` has the named values `levels`: IPerPropertyBrowsing lists
// them for that property and answers nothing else.
template <typename Set, typename I>
class PermsLevelListSet : public PermsSet<Set, I, IPerPropertyBrowsing> {
 public:
  HRESULT GetDisplayString(DISPID, BSTR*) override { return E_NOTIMPL; }
  HRESULT MapPropertyToPage(DISPID, CLSID*) override { return E_NOTIMPL; }
  HRESULT GetPredefinedStrings(DISPID id, CALPOLESTR* strings, CADWORD* cookies) override {
    ModuleStateScope scope(ExtensionModuleState());
    return PredefinedLevelStrings(id, level_id_, levels_, strings, cookies);
  }
  HRESULT GetPredefinedValue(DISPID, DWORD, VARIANT*) override { return E_NOTIMPL; }

 protected:
  PermsLevelListSet(const PermsFamily<I>& family, DISPID level_id,
                    std::span<const LevelChoice> levels)
      : PermsSet<Set, I, IPerPropertyBrowsing>(family), level_id_(level_id), levels_(levels) {}

  std::string TextOfLevel(LONG value) const { return LevelText(levels_, value); }

 private:
  DISPID level_id_;
  std::span<const LevelChoice> levels_;
};
