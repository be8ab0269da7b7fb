// A group's whole record with its real Permissions node: the record part, then one record per
// permission set, read back into a new group as it was written; another version of the
// permissions list stops the load, and damage the list cannot report is the group's to report.
#include <gtest/gtest.h>

#include <algorithm>

#include "idl/zar_ac_perms_lm_manager.h"
#include "permissions/perms_list.h"
#include "tests/users_groups/group_node_fixture.h"
#include "tests/users_groups/stream_bytes.h"

namespace group_node_test {
namespace {


class GroupNodePermsTest : public GroupNodeTest {
 protected:
  void SetUp() override {
    GroupNodeTest::SetUp();
    classes_->Replace(CLSID_ZARACPermsList, &ZARACPermsList::CreateInstance);
  }

  static std::vector<uint8_t> Saved(IPersistStream* object) {
    ComPtr<IStream> out = StreamOf({});
    EXPECT_EQ(object->Save(out.Get(), TRUE), S_OK);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(GetMemoryStreamBytes(out.Get(), &bytes), S_OK);
    return bytes;
  }
  // The administrators group as stored, and where its permissions list starts (the record
  // part's own save writes the leading GUID too).
  std::vector<uint8_t> AdministratorsRecord(size_t* list_offset) {
    ZARACGroup* group = list_->Add(nullptr);
    group->Reset(ertAdmin);
    ComPtr<IZARACGroupObj> record;
    EXPECT_EQ(group->GetGroupObject(record.GetAddressOf()), S_OK);
    ComPtr<IPersistStream> record_stream;
    EXPECT_EQ(ComQuery(record.Get(), &record_stream), S_OK);
    *list_offset = Saved(record_stream.Get()).size();
    return Saved(group);
  }
  // Loads `bytes` without their leading GUID, as the group list hands a record to a new group.
  HRESULT LoadInto(ZARACGroup* group, const std::vector<uint8_t>& bytes) {
    return group->Load(StreamOf({bytes.begin() + 16, bytes.end()}).Get());
  }
  static bool GrantsEditGatrix(ZARACGroup* group) {
    GUID area = IidOf<IZARACPermsLMManager>();
    IUnknown* found[2] = {};
    LONG size = 0;
    EXPECT_EQ(group->GetPermsList(&area, 2, &size, found), S_OK);
    EXPECT_EQ(size, 1);
    if (size != 1) return false;
    ComPtr<IUnknown> set;
    set.Attach(found[0]);
    ComPtr<IZARACPermsLMManager> rights;
    VARIANT_BOOL edit = VARIANT_FALSE;
    if (SUCCEEDED(ComQuery(set.Get(), &rights))) rights->get_EditGatrix(&edit);
    return edit != VARIANT_FALSE;
  }
  static LONG OutcomeOf(ZARACGroup* group) {
    LONG outcome = -1;
    EXPECT_EQ(group->GetLoadOutcome(&outcome), S_OK);
    return outcome;
  }
};

TEST_F(GroupNodePermsTest, AWholeRecordIsReadBackAsItWasWritten) {
  size_t list_offset = 0;
  const std::vector<uint8_t> written = AdministratorsRecord(&list_offset);
  ASSERT_GT(written.size(), list_offset + 8);

  ZARACGroup* copy = list_->Add(nullptr);
  EXPECT_FALSE(GrantsEditGatrix(copy));  // construction defaults
  log_.clear();
  ASSERT_EQ(LoadInto(copy, written), S_OK);
  EXPECT_EQ(OutcomeOf(copy), kLoadOutcomeRead);
  EXPECT_EQ(NameOf(copy), "Administrators");
  EXPECT_TRUE(GrantsEditGatrix(copy));
  EXPECT_TRUE(log_.empty());  // no damage
  // The project set clears its online rights at every load, so the bytes are stable from the
  // first load on; the group's record part and the list's header are so at once.
  const std::vector<uint8_t> once = Saved(copy);
  const size_t header_end = list_offset + 8;
  ASSERT_EQ(once.size(), written.size());
  EXPECT_TRUE(std::equal(written.begin(), written.begin() + header_end, once.begin()));
  ZARACGroup* again = list_->Add(nullptr);
  ASSERT_EQ(LoadInto(again, once), S_OK);
  EXPECT_EQ(Saved(again), once);
}

TEST_F(GroupNodePermsTest, AnotherVersionOfThePermissionsListStopsTheLoad) {
  size_t list_offset = 0;
  std::vector<uint8_t> bytes = AdministratorsRecord(&list_offset);
  bytes[list_offset] = 2;
  ZARACGroup* copy = list_->Add(nullptr);
  EXPECT_EQ(LoadInto(copy, bytes), STG_E_DOCFILECORRUPT);
  EXPECT_EQ(OutcomeOf(copy), kLoadOutcomeOtherVersion);
  EXPECT_EQ(copy->IsDirty(), S_OK);
}

// A record of a class that no set of the list has is damage: the manager is told when there is
// one, else the group keeps it for its list.
TEST_F(GroupNodePermsTest, DamageGoesToTheManagerOrStaysWithTheGroup) {
  size_t list_offset = 0;
  std::vector<uint8_t> bytes = AdministratorsRecord(&list_offset);
  ++bytes[list_offset + 4];  // one record more: a class without a set, and no payload
  const std::vector<uint8_t> unknown = {0xEE, 0xEE, 0xEE, 0xEE, 0, 0, 0, 0,
                                        0,    0,    0,    0,    0, 0, 0, 1, 16, 0, 0, 0};
  bytes.insert(bytes.end(), unknown.begin(), unknown.end());

  ZARACGroup* told = list_->Add(nullptr);
  log_.clear();
  EXPECT_EQ(LoadInto(told, bytes), S_OK);
  EXPECT_EQ(log_, std::vector<std::string>{"SetBadFile"});
  EXPECT_EQ(OutcomeOf(told), kLoadOutcomeRead);

  extensions_->manager = nullptr;
  ZARACGroup* kept = list_->Add(nullptr);
  log_.clear();
  EXPECT_EQ(LoadInto(kept, bytes), S_OK);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(OutcomeOf(kept), kLoadOutcomeDamaged);
  EXPECT_EQ(NameOf(kept), "Administrators");
}

}  // namespace
}  // namespace group_node_test
