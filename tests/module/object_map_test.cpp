// The object map's creation rules: which classes may be aggregated, and which are built.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "module/object_map.h"

namespace {

// Each map entry is checked against three hand-kept lists by class name. It must be aggregatable
// exactly when it is in aggregatable. It must have a creator exactly when it is in built or
// built_permission_sets. The two counts are added and compared with 1, so a name placed in both
// sets would also fail.
TEST(ObjectMap, AggregationAndCreatorsPerClass) {
  const std::set<std::string> built_permission_sets = {
      "ZARACPermsLMManager", "ZARACPermsOrlith",   "ZARACPermsLMView",  "ZARACPerms3rdParty",
      "ZARACPermsLMControl", "ZARACPermsProject",  "ZARACPermsQuend",   "ZARACPermsKelvane",
      "ZARACPermsDurodode"};
  const std::set<std::string> aggregatable = {
      "ZARACPerms3rdParty",   "ZARGatrixProperties",     "ZAROsVersion",
      "ZARACPermsKelvane",    "ZKACPartHelper",          "ZARACWorkstationList",
      "ZARGatrixESigProperties", "ZARGatrixESigApprovalGroupProperties"};
  const std::set<std::string> built = {"ZARGatrix",           "ZARACGroupList",
                                        "ZARACUserList",       "ZARGatrixProperties",
                                        "ZAROsVersion",        "ZARACWorkstationList",
                                        "ZARACGroupObj",       "ZARACPerms",
                                        "ZARACPermsList",      "ZARACGroup",
                                        "ZARACUserListShadow", "ZARACUser",
                                        "ZARACGroupShadow",    "ZARACUserObj",
                                        "ZARACUserShadow",     "ZARGatrixESigProperties",
                                        "ZARGatrixESigApprovalGroupProperties",
                                        "ZARACWorkstnGroup",   "ZARACWorkstation",
                                        "ZQACWorkStnGroupRestrictions",
                                        "ZKACPartHelper",      "ZARACGroupNodeMgr",
                                        "ZARACGroupNode"};
  // ASSERT stops the test here, so the per-entry checks never run against a map with a different
  // number of classes.
  ASSERT_EQ(ObjectMap().size(), 32u);
  for (const ObjectMapEntry& entry : ObjectMap()) {
    EXPECT_EQ(entry.aggregatable, aggregatable.count(entry.class_name) == 1) << entry.class_name;
    EXPECT_EQ(entry.creator != nullptr,
              built.count(entry.class_name) + built_permission_sets.count(entry.class_name) == 1)
        << entry.class_name;
    // Lookup by CLSID must return this very entry. If two entries shared a CLSID, one of them
    // would get the other's address and fail.
    EXPECT_EQ(FindObjectMapEntry(entry.clsid), &entry);
  }
}

}  // namespace
