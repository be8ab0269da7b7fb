// The permission-type table's rows: the class each area's set is made of and the interface that
// permission queries ask for, as stored data and other components know them.
#include <gtest/gtest.h>

#include <string>

#include "permissions/perm_type_table.h"
#include "platform/com/guid.h"

namespace {

// Rows are compared by position, so the table's order is checked as well as its contents. For each
// index, the display name must match exactly, and FormatGuid's braced uppercase text of the class
// and interface GUIDs must equal the expected strings character for character.
TEST(PermTypeRows, EachRowNamesItsAreasClassAndInterface) {
  const struct {
    const char* name;
    const char* clsid;
    const char* iid;
  } rows[] = {
      {"Custom Projects", "{E0EC1351-53F1-11D2-9FD0-00C0F022383D}",
       "{E0EC1350-53F1-11D2-9FD0-00C0F022383D}"},
      {"Sentar", "{2C2744E3-7738-11D1-A690-866B8BA82E74}",
       "{2C2744E2-7738-11D1-A690-866B8BA82E74}"},
      {"Melcor", "{C6A2A892-8848-11D1-BD42-0060082AE1A0}",
       "{C6A2A891-8848-11D1-BD42-0060082AE1A0}"},
      {"Orlith", "{3A152963-7741-11D1-A690-866B8BA82E74}",
       "{3D145592-70FB-11D1-A690-825F75F9C475}"},
      {"Project", "{C7ABF191-3064-11D2-B838-00104B6FF16F}",
       "{C7ABF190-3064-11D2-B838-00104B6FF16F}"},
      {"Dravon", "{7C175292-B541-11D1-9D2C-00C0F022383D}",
       "{D7816DDD-BC45-11D1-9D4A-00C0F022383D}"},
      {"Durodode", "{68C2E048-A32C-41CD-9ECF-42F3F45C3ECD}",
       "{FB5C4AE6-8280-46F5-8E2D-478424EEBF34}"},
      {"Kelvane", "{E8006263-9FD3-484E-B4D3-60FF4DDD589A}",
       "{571250AC-9FAC-4FF1-991C-99ECF20E8AC9}"},
      {"View", "{86FA9EE2-DF7E-11D1-AE1F-00600848425F}",
       "{86FA9EE1-DF7E-11D1-AE1F-00600848425F}"},
      {"Quend", "{2C2744E1-7738-11D1-A690-866B8BA82E74}",
       "{3D145591-70FB-11D1-A690-825F75F9C475}"},
  };
  // The count is asserted first, because the loop indexes the ten-entry array by
  // GetPermTypeCount() and would read past it if the table grew.
  ASSERT_EQ(GetPermTypeCount(), 10);
  for (int i = 0; i < GetPermTypeCount(); ++i) {
    // The index in the trace identifies which row failed, since the name alone may not be the one
    // that differs.
    SCOPED_TRACE(i);
    const PermTypeEntry& entry = GetPermTypeEntry(i);
    EXPECT_EQ(std::string(entry.display_name), rows[i].name);
    EXPECT_EQ(FormatGuid(entry.clsid), rows[i].clsid);
    EXPECT_EQ(FormatGuid(entry.iid), rows[i].iid);
  }
}

}  // namespace
