// The group list's indexes against a group node double: look-ups by name answer as a walk of
// the list in order would where names repeat, differ in letter case or change.
#include <gtest/gtest.h>

#include "idl/zar_guid_identification.h"
#include "tests/users_groups/group_list_fixture.h"
#include "tests/users_groups/group_node_double.h"

namespace group_list_test {
namespace {

constexpr GUID kFirstPress = {0x31, 0x2, 0x3, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kLowerPress = {0x32, 0x2, 0x3, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kSecondPress = {0x33, 0x2, 0x3, {1, 2, 3, 4, 5, 6, 7, 8}};

class GroupIndexTest : public GroupListTest {
 protected:
  void SetUp() override {
    GroupListTest::SetUp();
    GroupNodeDouble::Clear();
    classes_.Replace(CLSID_ZARACGroup, &GroupNodeDouble::CreateInstance);
    Attach();
  }
  void TearDown() override {
    GroupListTest::TearDown();
    GroupNodeDouble::Clear();
  }

  // The GUID of the group GetGroupPriv finds by `name`; GUID_NULL for none.
  GUID Found(std::u16string_view name) {
    ComPtr<IZARACGroup_Priv> group;
    ComPtr<IZARACGroupObj> record;
    ComPtr<IZARGUIDIdentification> identity;
    GUID guid{};
    if (list_->GetGroupPriv(Bstr(name).Get(), group.GetAddressOf()) == S_OK &&
        SUCCEEDED(group->GetGroupObject(record.GetAddressOf())) &&
        SUCCEEDED(ComQuery(record.Get(), &identity))) {
      identity->GetGUID(&guid);
    }
    return guid;
  }

  // The record of the group named `name`, renamed to `to` as the inspector would.
  HRESULT Rename(std::u16string_view name, std::u16string_view to) {
    ComPtr<IZARACGroup_Priv> group;
    ComPtr<IZARACGroupObj> record;
    if (list_->GetGroupPriv(Bstr(name).Get(), group.GetAddressOf()) != S_OK ||
        FAILED(group->GetGroupObject(record.GetAddressOf()))) {
      return E_UNEXPECTED;
    }
    return record->put_Name(Bstr(to).Get());
  }
};

// A stream may hold names that the name check would refuse: "Press" twice and once as "press".
TEST_F(GroupIndexTest, RepeatedNamesAnswerInListOrder) {
  Bytes stream;
  stream.U32(3)
      .Record(kFirstPress, u"Press")
      .Record(kLowerPress, u"press")
      .Record(kSecondPress, u"Press");
  ASSERT_EQ(list_->LoadGroups(StreamOf(stream.bytes).Get()), S_OK);
  EXPECT_EQ(Found(u"PRESS"), kFirstPress);
  EXPECT_EQ(AddNamed(u"pReSs"), ZAR_E_GROUP_EXISTS);

  // Delete matches exactly: the lower-case group goes, then the first of the two others.
  EXPECT_EQ(list_->Delete(Bstr(u"press").Get()), S_OK);
  EXPECT_EQ(Found(u"press"), kFirstPress);
  EXPECT_EQ(list_->Delete(Bstr(u"Press").Get()), S_OK);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Press"}));
  EXPECT_EQ(Found(u"press"), kSecondPress);
  EXPECT_EQ(list_->Delete(Bstr(u"PRESS").Get()), E_FAIL);
}

TEST_F(GroupIndexTest, ARenameMovesTheGroupToItsNewName) {
  ASSERT_EQ(AddNamed(u"Ops"), S_OK);
  ASSERT_EQ(AddNamed(u"Dev"), S_OK);
  const GUID dev = Found(u"Dev");
  // Another group's name, in any letter case, is refused and changes nothing.
  EXPECT_EQ(Rename(u"Dev", u"OPS"), E_FAIL);
  EXPECT_EQ(Found(u"dev"), dev);

  ASSERT_EQ(Rename(u"Dev", u"Lab"), S_OK);
  EXPECT_EQ(Found(u"LAB"), dev);
  EXPECT_EQ(Found(u"Dev"), GUID{});
  EXPECT_EQ(AddNamed(u"Dev"), S_OK);  // the old name is free again
  EXPECT_NE(Found(u"dev"), dev);
  EXPECT_EQ(list_->Delete(Bstr(u"Lab").Get()), S_OK);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Ops", "Dev"}));
}

}  // namespace
}  // namespace group_list_test
