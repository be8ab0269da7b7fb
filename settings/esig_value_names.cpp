/*
 * Maps the numeric values of the e-signature settings to resource texts, one fixed table per
 * setting, for the inspector's drop-downs and the audit entries.
 */
#include "settings/esig_value_names.h"

#include <initializer_list>
#include <utility>

#include "module/resource_strings.h"
#include "resources/ids.h"

namespace {

// The first matching pair wins; a value in no pair, such as level 3, gets IDS_UNKNOWN_VALUE.
std::string NameOf(LONG value, std::initializer_list<std::pair<LONG, int>> names) {
  for (const auto& [known, id] : names) {
    if (known == value) return LoadResourceString(id);
  }
  return LoadResourceString(IDS_UNKNOWN_VALUE);
}

}  // namespace

std::string ApprovalLevelName(LONG level) {
  return NameOf(level, {{1, IDS_APPROVAL_LEVEL_1}, {2, IDS_APPROVAL_LEVEL_2}});
}

std::string ESigTypeName(LONG type) {
  return NameOf(type, {{0, IDS_ESIG_TYPE_0}, {1, IDS_ESIG_TYPE_1}, {2, IDS_ESIG_TYPE_2},
                       {3, IDS_ESIG_TYPE_3}});
}

std::string ESigStatusName(LONG status) {
  return NameOf(status, {{0, IDS_ESIG_STATUS_OFF}, {1, IDS_ESIG_STATUS_DIALOG},
                         {2, IDS_ESIG_STATUS_EXTERNAL}});
}

std::string ApprovalActionName(LONG action_bit) {
  return NameOf(action_bit,
                {{1, IDS_APPROVAL_ACTION_CHECK_IN}, {2, IDS_APPROVAL_ACTION_DESTROY}});
}
