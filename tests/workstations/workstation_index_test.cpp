// The workstation list's and the workstation group's indexes: look-ups by name answer as a walk
// in list order would where names repeat, differ in letter case or change.
#include "tests/workstations/workstations_fixture.h"

namespace workstations_test {
namespace {

constexpr GUID kYardGuid = {0x44, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kUpperYardGuid = {0x45, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};

// A group record with its workstations (each named the same in front and in its own record).
Bytes& IndexedGroup(Bytes& b, const GUID& guid, std::u16string_view name,
                    std::initializer_list<std::u16string_view> workstations) {
  b.Guid(guid).U32(1).U32(static_cast<uint32_t>(workstations.size())).Guid(guid).Text(name);
  b.U32(0).U32(1).U32(1);
  for (std::u16string_view workstation : workstations) {
    b.Text(workstation).U32(1).Text(workstation).U32(0);
  }
  return b;
}

class WorkstationIndexTest : public WorkstationsTest {
 protected:
  void LoadYards() {
    Attach();
    Bytes b;
    b.U32(1).U32(2);
    IndexedGroup(b, kYardGuid, u"Yard", {u"CRANE-1", u"\u00C4RA-7"});
    IndexedGroup(b, kUpperYardGuid, u"YARD", {});
    ASSERT_EQ(list_->LoadWorkstations(StreamOf(b.bytes).Get()), S_OK);
  }
};

TEST_F(WorkstationIndexTest, RepeatedGroupNamesAnswerInListOrder) {
  LoadYards();
  // A third group may not take the name in any letter case.
  ComPtr<IZARACWorkstnGroup> other = NewGroup(u"Dock");
  EXPECT_EQ(other->put_Name(Bstr(u"yard").Get()), E_FAIL);
  // Delete matches exactly: the second group goes, then the first.
  EXPECT_EQ(list_->Delete(Bstr(u"YARD").Get()), S_OK);
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Yard", "Dock"}));
  EXPECT_EQ(list_->Delete(Bstr(u"yard").Get()), E_FAIL);
  EXPECT_EQ(list_->Delete(Bstr(u"Yard").Get()), S_OK);
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Dock"}));
}

TEST_F(WorkstationIndexTest, RenamesMoveGroupsAndWorkstationsToTheirNewNames) {
  LoadYards();
  ComPtr<IZARACWorkstnGroup> yard = Groups()[0];
  ComPtr<IZARACWorkstnGroup> upper = Groups()[1];
  ASSERT_EQ(yard->put_Name(Bstr(u"Quay").Get()), S_OK);
  EXPECT_EQ(upper->put_Name(Bstr(u"QUAY").Get()), E_FAIL);
  ASSERT_EQ(upper->put_Name(Bstr(u"Pier").Get()), S_OK);
  NewGroup(u"yard");  // free again
  EXPECT_EQ(list_->Delete(Bstr(u"Quay").Get()), S_OK);
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Pier", "yard"}));

  ComPtr<IZARACWorkstnGroup> dock = NewGroup(u"Dock");
  ComPtr<IZARACWorkstation> first = NewWorkstation(dock.Get(), u"CRANE-1");
  ComPtr<IZARACWorkstation> second = NewWorkstation(dock.Get(), u"CRANE-2");
  EXPECT_EQ(second->put_Name(Bstr(u"crane-1").Get()), E_FAIL);
  ASSERT_EQ(first->put_Name(Bstr(u"CRANE-9").Get()), S_OK);
  EXPECT_EQ(dock->IsWkstnInWkstnGroup(Bstr(u"crane-9").Get()), S_OK);
  EXPECT_EQ(dock->IsWkstnInWkstnGroup(Bstr(u"crane-1").Get()), S_FALSE);
  EXPECT_EQ(second->put_Name(Bstr(u"Crane-1").Get()), S_OK);
  EXPECT_EQ(WorkstationNames(dock.Get()), (std::vector<std::string>{"CRANE-9", "Crane-1"}));
}

// Letters of the code page beyond ASCII fold too: "ÄRA-7" is "ära-7".
TEST_F(WorkstationIndexTest, WorkstationNamesFoldInTheirCodePage) {
  LoadYards();
  ComPtr<IZARACWorkstnGroup> yard = Groups()[0];
  EXPECT_EQ(yard->IsWkstnInWkstnGroup(Bstr(u"\u00E4ra-7").Get()), S_OK);
  EXPECT_EQ(yard->IsWkstnInWkstnGroup(Bstr(u"ara-7").Get()), S_FALSE);
  ComPtr<IZARACWorkstationSink> sink;
  ASSERT_EQ(ComQuery(yard.Get(), &sink), S_OK);
  EXPECT_EQ(sink->Delete(Bstr(u"\u00E4RA-7").Get()), S_OK);
  EXPECT_EQ(WorkstationNames(yard.Get()), (std::vector<std::string>{"CRANE-1"}));
}

}  // namespace
}  // namespace workstations_test
