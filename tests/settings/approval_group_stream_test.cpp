// The approval groups' record: a version word and four GUIDs, names resolved from the groups
// only when the cache is built.
#include <gtest/gtest.h>

#include <vector>

#include "idl/gatrix_classes.h"
#include "platform/storage/fault_stream.h"
#include "platform/storage/memory_stream.h"
#include "tests/settings/approval_group_fixture.h"

namespace settings_test {
namespace {

class ApprovalGroupStreamTest : public ApprovalGroupTest {
 protected:
  // Loads from a memory stream holding exactly these bytes.
  HRESULT Load(const std::vector<uint8_t>& bytes) {
    return object_->Load(StreamOf(bytes).Get());
  }
  // Saves into an empty memory stream with the dirty flag to be cleared, then copies out what was
  // written.
  std::vector<uint8_t> Saved() {
    ComPtr<IStream> stream = StreamOf({});
    EXPECT_EQ(object_->Save(stream.Get(), TRUE), S_OK);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(GetMemoryStreamBytes(stream.Get(), &bytes), S_OK);
    return bytes;
  }
};

TEST_F(ApprovalGroupStreamTest, SaveWritesTheVersionAndTheFourGuidsRowByRow) {
  ASSERT_EQ(Initialize(0), S_OK);
  ASSERT_EQ(Put(1, 1, u"quality"), S_OK);
  ASSERT_EQ(Put(2, 1, u"Staff"), S_OK);
  // The lowercase "auditors" still finds "Auditors", so names are matched without regard to case.
  ASSERT_EQ(Put(2, 2, u"auditors"), S_OK);
  EXPECT_EQ(object_->IsDirty(), S_OK);
  // Rows go check-in 1, check-in 2, destroy 1, destroy 2. Check-in 2 was never put and is saved as
  // GUID_NULL.
  EXPECT_EQ(Saved(), ApprovalRecord(1, kQualityGuid, GUID{}, kStaffGuid, kAuditorsGuid));
  // A save with the clear flag leaves the object clean again.
  EXPECT_EQ(object_->IsDirty(), S_FALSE);
  ULARGE_INTEGER size{};
  ASSERT_EQ(object_->GetSizeMax(&size), S_OK);
  // 68 bytes: 4 for the version plus four GUIDs of 16 bytes each.
  EXPECT_EQ(size.QuadPart, 68u);
  CLSID clsid{};
  ASSERT_EQ(object_->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_ZARGatrixESigApprovalGroupProperties);
}

TEST_F(ApprovalGroupStreamTest, LoadNamesTheCellsFromTheGroupsAndUnassignsUnknownGuids) {
  ASSERT_EQ(Initialize(0), S_OK);
  // A GUID that none of the three groups has.
  constexpr GUID kGone = {0x60E, 1, 2, {3}};
  // Any version is taken.
  ASSERT_EQ(Load(ApprovalRecord(7, kAuditorsGuid, kGone, GUID{}, kQualityGuid)), S_OK);
  GUID guid{};
  EXPECT_EQ(Cell(1, 1, &guid), u"Auditors");
  EXPECT_EQ(guid, kAuditorsGuid);
  // An unknown GUID is dropped to GUID_NULL once the names come from the groups.
  EXPECT_EQ(Cell(1, 2, &guid), NotAssigned());
  EXPECT_EQ(guid, GUID{});
  EXPECT_EQ(Cell(2, 1), NotAssigned());
  EXPECT_EQ(Cell(2, 2), u"quality");
  // A successful load leaves the object clean.
  EXPECT_EQ(object_->IsDirty(), S_FALSE);
  // Loading tells nobody.
  EXPECT_TRUE(audit_->entries.empty());
  EXPECT_TRUE(login_->changes.empty());
}

TEST_F(ApprovalGroupStreamTest, AReloadKeepsTheNamesUntilTheGroupsAreRefreshed) {
  ASSERT_EQ(Initialize(0), S_OK);
  ASSERT_EQ(Load(ApprovalRecord(1, kStaffGuid, GUID{}, GUID{}, GUID{})), S_OK);
  ASSERT_EQ(Load(ApprovalRecord(1, kQualityGuid, GUID{}, GUID{}, kAuditorsGuid)), S_OK);
  GUID guid{};
  // The first load built the cache. The second took the new GUIDs but kept the old names, so
  // check-in 1 holds quality's GUID and still shows "Staff".
  EXPECT_EQ(Cell(1, 1, &guid), u"Staff");
  EXPECT_EQ(guid, kQualityGuid);
  EXPECT_EQ(Cell(2, 2), NotAssigned());
  // Both loads together asked the manager only once.
  EXPECT_EQ(manager_->calls, 1);

  // Refreshing reads the groups again and renames each cell from the GUID it holds.
  ASSERT_EQ(object_->RefreshGroups(), S_OK);
  EXPECT_EQ(Cell(1, 1, &guid), u"quality");
  EXPECT_EQ(guid, kQualityGuid);
  EXPECT_EQ(Cell(2, 2), u"Auditors");
}

TEST_F(ApprovalGroupStreamTest, WithoutManagerLoadTakesTheGuidsAndLeavesTheNames) {
  // With no Initialize there is no manager to ask.
  ASSERT_EQ(Load(ApprovalRecord(1, kStaffGuid, GUID{}, GUID{}, GUID{})), S_OK);
  GUID guid{};
  EXPECT_EQ(Cell(1, 1, &guid), NotAssigned());
  EXPECT_EQ(guid, kStaffGuid);
  // The unnamed GUID is saved back exactly as loaded.
  EXPECT_EQ(Saved(), ApprovalRecord(1, kStaffGuid, GUID{}, GUID{}, GUID{}));
}

TEST_F(ApprovalGroupStreamTest, EveryGroupNamesACellAndGroupsThatCannotBeReadEraseNone) {
  constexpr GUID kLateGuid = {0x1A7E, 1, 2, {4}};
  const std::vector<uint8_t> record = ApprovalRecord(1, kLateGuid, kStaffGuid, GUID{}, GUID{});
  // The same record is loaded against a manager that answers normally and against one that fails
  // after filling the array.
  for (const HRESULT answer : {S_OK, E_FAIL}) {
    SCOPED_TRACE(answer);
    Build();
    // More groups than an outside caller's array holds, the cell's group the last of them.
    while (manager_->groups.size() < 1100) manager_->Add(u"More", {});
    // "Late" sits after 1100 padding groups. The double returns ZAR_E_ARRAY_FULL whenever its list
    // is longer than the caller's array, so naming this cell shows the configuration still got the
    // whole list.
    manager_->Add(u"Late", kLateGuid);
    // With E_FAIL no cell is named, but each GUID stays as loaded.
    manager_->answer = answer;
    ASSERT_EQ(Initialize(0), S_OK);
    ASSERT_EQ(Load(record), S_OK);
    GUID guid{};
    EXPECT_EQ(Cell(1, 1, &guid), answer == S_OK ? u"Late" : NotAssigned());
    EXPECT_EQ(guid, kLateGuid);
    EXPECT_EQ(Cell(1, 2, &guid), answer == S_OK ? u"Staff" : NotAssigned());
    EXPECT_EQ(guid, kStaffGuid);
    // What was loaded is saved again: nothing is unassigned behind the person's back.
    EXPECT_EQ(Saved(), record);
    EXPECT_TRUE(audit_->entries.empty());
    // Only a lower bound is checked, since the number of manager calls the configuration needs is
    // not fixed here.
    EXPECT_GE(manager_->calls, 1);
  }
}

TEST_F(ApprovalGroupStreamTest, EveryTruncationOfTheRecordFails) {
  const std::vector<uint8_t> whole =
      ApprovalRecord(1, kStaffGuid, kQualityGuid, kAuditorsGuid, kStaffGuid);
  ASSERT_EQ(whole.size(), 68u);
  // Every prefix from 0 to 67 bytes must fail, each on a fresh object from Build.
  for (size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    Build();
    EXPECT_TRUE(FAILED(Load(std::vector<uint8_t>(whole.begin(), whole.begin() + size))));
  }
}

TEST_F(ApprovalGroupStreamTest, AFailedLoadKeepsTheCellsReadAndClearsTheOneItFailedIn) {
  const GUID& a = kAuditorsGuid;
  ASSERT_EQ(Load(ApprovalRecord(1, a, a, a, a)), S_OK);
  const std::vector<uint8_t> next =
      ApprovalRecord(1, kStaffGuid, kQualityGuid, kStaffGuid, kStaffGuid);
  // Cut inside the third GUID.
  EXPECT_EQ(Load(std::vector<uint8_t>(next.begin(), next.begin() + 4 + 32 + 5)), STG_E_READFAULT);
  GUID guid{};
  Cell(1, 1, &guid);
  // The first two cells take the new GUIDs that were read in full.
  EXPECT_EQ(guid, kStaffGuid);
  Cell(1, 2, &guid);
  EXPECT_EQ(guid, kQualityGuid);
  Cell(2, 1, &guid);
  // The cell the read failed in is cleared rather than left half read.
  EXPECT_EQ(guid, GUID{});
  Cell(2, 2, &guid);
  // Destroy 2 was never reached and keeps the GUID from the earlier load.
  EXPECT_EQ(guid, kAuditorsGuid);
}

TEST_F(ApprovalGroupStreamTest, AFailingStreamEndsLoadAndSaveWithItsError) {
  ComPtr<IFaultStream> faulty;
  ASSERT_EQ(CreateFaultStream(StreamOf(ApprovalRecord(1, kStaffGuid, {}, {}, {})).Get(),
                              faulty.GetAddressOf()),
            S_OK);
  StreamFault fault;
  // The same plan is used for the read and then the write, and both Load and Save pass its error
  // back unchanged.
  fault.after = 2;
  fault.error = STG_E_ACCESSDENIED;
  ASSERT_EQ(faulty->Plan(StreamOp::kRead, fault), S_OK);
  EXPECT_EQ(object_->Load(faulty.Get()), STG_E_ACCESSDENIED);
  ASSERT_EQ(faulty->Plan(StreamOp::kWrite, fault), S_OK);
  EXPECT_EQ(object_->Save(faulty.Get(), TRUE), STG_E_ACCESSDENIED);
}

}  // namespace
}  // namespace settings_test
