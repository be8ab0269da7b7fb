// The environment manager's set on its stream: every stored version read into sets preset both
// ways, the administrators group's later rights, the old EditEventList value, and the one layout
// that Save writes.
#include <gtest/gtest.h>

#include "permissions/perms_lm_manager.h"
#include "tests/permissions/perms_test_support.h"

namespace perms_test {
namespace {

using Getter = HRESULT (PermsLMManager::*)(VARIANT_BOOL*);

// The rights in the order they are stored.
const Getter kStreamOrder[] = {
    &PermsLMManager::get_EditProjectList,
    &PermsLMManager::get_EditGatrix,
    &PermsLMManager::get_EditAuditTrail,
    &PermsLMManager::get_ChangeAllPasswords,
    &PermsLMManager::get_ChangePassword,
    &PermsLMManager::get_OverrideCheckout,
    &PermsLMManager::get_Get,
    &PermsLMManager::get_CheckInOut,
    &PermsLMManager::get_Label,
    &PermsLMManager::get_EditEventList,
    &PermsLMManager::get_EditLayouts,
    &PermsLMManager::get_EditCustomSettings,
    &PermsLMManager::get_EditProjectApprovalList,
    &PermsLMManager::get_DestroyProject,
    &PermsLMManager::get_SetMaster,
    &PermsLMManager::get_UnlockClient,
    &PermsLMManager::get_CreateNonServerProjects,
    &PermsLMManager::get_EditVODNetworkList,
    &PermsLMManager::get_EditReports,
    &PermsLMManager::get_EditSystemConfig,
};

// Each getter's result goes into the vector in kStreamOrder order, so index i is the i-th right on
// the stream. The starting 7 is neither 0 nor VARIANT_TRUE, so a getter that returns S_OK without
// writing its value shows up as a mismatch.
std::vector<VARIANT_BOOL> RightsInOrder(PermsLMManager* set) {
  std::vector<VARIANT_BOOL> rights;
  for (Getter get : kStreamOrder) {
    VARIANT_BOOL value = 7;
    EXPECT_EQ((set->*get)(&value), S_OK);
    rights.push_back(value);
  }
  return rights;
}

// A record of `version` with `fields` rights, each stored as `stored`.
std::vector<uint8_t> ManagerRecord(uint32_t version, size_t fields, uint16_t stored) {
  // The layout is a 4-byte version, then the name through Text, then `fields` 16-bit values. The
  // bytes Save writes below show that Text stores a 32-bit byte count that includes the
  // terminator, then the UTF-16 characters. For "Melcor" that is 4 + 12 + 2 = 18 bytes.
  Bytes bytes;
  bytes.U32(version).Text(u"Melcor");
  for (size_t i = 0; i < fields; ++i) bytes.U16(stored);
  return bytes.get();
}

class LMManagerStream : public testing::Test {
 protected:
  LanguageLibrary language_;
};

TEST_F(LMManagerStream, EachVersionReadsItsOwnFieldsAndLeavesTheOthers) {
  // How many rights each stored version holds; 0 reads like 1, 11 like 10.
  const struct {
    uint32_t version;
    size_t fields;
  } versions[] = {{0, 10}, {1, 10}, {2, 11}, {3, 12}, {4, 13},  {5, 15},
                  {6, 16}, {7, 17}, {8, 18}, {9, 19}, {10, 20}, {11, 20}};
  for (const auto& v : versions) {
    SCOPED_TRACE(v.version);
    // Records of later versions carry fields this reader does not know; they stay unread.
    const size_t stored_fields = v.version > 10 ? 22 : v.fields;
    // Each version is read into two sets. One is preset by ertDeleted (all cleared) and reads
    // stored TRUE; the other is preset by ertAdmin (all granted) and reads stored FALSE. A right
    // that was read therefore flips, and a right left unread keeps its preset.
    for (const auto& [preset, stored] :
         {std::pair{ertDeleted, VARIANT_TRUE}, std::pair{ertAdmin, VARIANT_FALSE}}) {
      ComPtr<PermsLMManager> set;
      ASSERT_EQ(PermsLMManager::CreateObject(&set), S_OK);
      ASSERT_EQ(set->Reset(preset), S_OK);
      ComPtr<IStream> stream =
          StreamOf(ManagerRecord(v.version, stored_fields, static_cast<uint16_t>(stored)));
      ASSERT_EQ(set->Load(stream.Get()), S_OK);
      // The position is 4 for the version, 18 for the name and 2 per field this version reads.
      // Version 5 gives 4 + 18 + 30 = 52. Version 11 stores 22 fields but stops at 4 + 18 + 40 =
      // 62, leaving the last 4 bytes unread.
      EXPECT_EQ(StreamPosition(stream.Get()), 4u + 18u + 2u * v.fields);
      const VARIANT_BOOL kept = preset == ertDeleted ? VARIANT_FALSE : VARIANT_TRUE;
      std::vector<VARIANT_BOOL> expected(20, kept);
      for (size_t i = 0; i < v.fields; ++i) expected[i] = stored;
      EXPECT_EQ(RightsInOrder(set.Get()), expected);
      EXPECT_EQ(set->IsLoaded(), S_OK);
    }
  }
}

// Both records store every right as 0 into a set preset to all cleared. Under the Administrators
// group, rights 11 to 20 still come out granted. With version 10 they do even though the record
// stored 0 for them.
TEST_F(LMManagerStream, AdministratorsAlwaysHoldTheRightsAddedAfterTheFirstVersion) {
  ASSERT_TRUE(language_.loaded());
  for (uint32_t version : {1u, 10u}) {
    SCOPED_TRACE(version);
    ComPtr<TestParent> parent;
    ASSERT_EQ(TestParent::CreateObject(&parent), S_OK);
    parent->group = u"Administrators";
    ComPtr<PermsLMManager> set;
    ASSERT_EQ(PermsLMManager::CreateObject(&set), S_OK);
    ASSERT_EQ(set->Reset(ertDeleted), S_OK);
    // Reset comes before Initialize, because the test reads rights through a set already attached
    // to its group.
    ASSERT_EQ(set->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent.Get())), S_OK);
    ComPtr<IStream> stream = StreamOf(ManagerRecord(version, version == 1 ? 10 : 20, 0));
    ASSERT_EQ(set->Load(stream.Get()), S_OK);
    std::vector<VARIANT_BOOL> expected(10, VARIANT_FALSE);
    expected.resize(20, VARIANT_TRUE);
    EXPECT_EQ(RightsInOrder(set.Get()), expected);
    set->Shutdown();
  }
}

// This is a version-1 record with all ten rights stored as 1. Only the tenth right (EditEventList,
// index 9) is turned into VARIANT_TRUE (-1).
TEST_F(LMManagerStream, AStoredOneInEditEventListBecomesGranted) {
  ComPtr<PermsLMManager> set;
  ASSERT_EQ(PermsLMManager::CreateObject(&set), S_OK);
  Bytes bytes;
  bytes.U32(1).Text(u"Melcor");
  for (int i = 0; i < 10; ++i) bytes.U16(1);
  ASSERT_EQ(set->Load(StreamOf(bytes.get()).Get()), S_OK);
  std::vector<VARIANT_BOOL> expected(9, 1);  // any other right keeps the 1 it stored
  expected.push_back(VARIANT_TRUE);
  // Rights 11 to 20 are not in a version-1 record, so they keep a new set's everyone preset, which
  // is cleared at those positions.
  expected.resize(20, VARIANT_FALSE);
  EXPECT_EQ(RightsInOrder(set.Get()), expected);
}

TEST_F(LMManagerStream, SaveWritesTheCurrentVersionAndEveryRight) {
  ComPtr<PermsLMManager> set;
  ASSERT_EQ(PermsLMManager::CreateObject(&set), S_OK);
  // A version-4 record: saving writes version 10 with all twenty rights.
  Bytes old;
  old.U32(4).Text(u"Melcor");
  // Thirteen rights alternate 0xFFFF and 0, starting with 0xFFFF at right 1. The expected bytes
  // below repeat this pattern for rights 1 to 13.
  for (int i = 0; i < 13; ++i) old.U16(i % 2 == 0 ? 0xFFFF : 0);
  ASSERT_EQ(set->Load(StreamOf(old.get()).Get()), S_OK);
  EXPECT_EQ(set->IsDirty(), S_OK);  // loading leaves the flag as it was

  // The output stream starts empty, so every byte compared below was written by Save.
  ComPtr<IStream> out = StreamOf({});
  ASSERT_EQ(set->Save(out.Get(), FALSE), S_OK);
  std::vector<uint8_t> saved;
  ASSERT_EQ(GetMemoryStreamBytes(out.Get(), &saved), S_OK);
  const std::vector<uint8_t> expected = {
      0x0A, 0x00, 0x00, 0x00,  // version 10
      0x0E, 0x00, 0x00, 0x00, 'M',  0,    'e',  0,    'l',  0,
      'c',  0,    'o',  0,    'r',  0,    0,    0,                 // name
      0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF,  // stored rights 1-5
      0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00,  // 6-10
      0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF,                          // 11-13
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,              // 14-17 (constructor's)
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                          // 18-20
  };
  EXPECT_EQ(saved, expected);
  // 4 bytes of version, 18 of name and 20 rights of 2 bytes each make 62.
  EXPECT_EQ(saved.size(), 4u + 18u + 40u);
  EXPECT_EQ(set->IsDirty(), S_FALSE);
  ULARGE_INTEGER size{};
  ASSERT_EQ(set->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size.QuadPart, expected.size()) << "exactly what Save wrote";
}

TEST_F(LMManagerStream, AShortOrDamagedRecordFailsTheLoad) {
  const std::vector<uint8_t> whole = ManagerRecord(10, 20, 0xFFFF);
  Bytes odd_name;  // a string byte count that no writer produces
  // This is version 10 with a name byte count of 3. An odd count cannot be a whole number of
  // 16-bit characters.
  odd_name.U32(10).U32(3).U16('M').U16(0);
  // The four cases are: the full record less its last byte, which ends inside right 20; ten bytes,
  // which end inside the name; the odd name; and two bytes, which are short of the 4-byte version.
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>(whole.begin(), whole.end() - 1),
                                            std::vector<uint8_t>(whole.begin(), whole.begin() + 10),
                                            odd_name.get(), std::vector<uint8_t>{1, 0}}) {
    ComPtr<PermsLMManager> set;
    ASSERT_EQ(PermsLMManager::CreateObject(&set), S_OK);
    EXPECT_TRUE(FAILED(set->Load(StreamOf(bytes).Get()))) << bytes.size();
    // A failed load leaves the set reporting that it was never loaded.
    EXPECT_EQ(set->IsLoaded(), S_FALSE);
  }
}

TEST_F(LMManagerStream, AFailedLoadLeavesRightsAndNameAsTheyWere) {
  // Cut inside the third right: the name and two rights could be read, then the stream ends.
  std::vector<uint8_t> cut = ManagerRecord(10, 20, 0xFFFF);
  // 4 + 18 + 2 * 2 + 1 = 27 bytes: the version, the name, two whole rights and one byte of the
  // third.
  cut.resize(4 + 18 + 2 * 2 + 1);
  // The cut record is tried under an ordinary group and under Administrators. This shows that the
  // administrators' later rights are not granted either when the load fails.
  for (bool administrators : {false, true}) {
    SCOPED_TRACE(administrators);
    ComPtr<TestParent> parent;
    ASSERT_EQ(TestParent::CreateObject(&parent), S_OK);
    if (administrators) parent->group = u"Administrators";
    ComPtr<PermsLMManager> set;
    ASSERT_EQ(PermsLMManager::CreateObject(&set), S_OK);
    ASSERT_EQ(set->Reset(ertDeleted), S_OK);
    ASSERT_EQ(set->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent.Get())), S_OK);

    EXPECT_EQ(set->Load(StreamOf(cut).Get()), STG_E_READFAULT);
    // All twenty rights are still the ertDeleted preset, although the first two rights on the
    // stream had been read as 0xFFFF.
    EXPECT_EQ(RightsInOrder(set.Get()), std::vector<VARIANT_BOOL>(20, VARIANT_FALSE));
    Bstr name;
    ASSERT_EQ(set->get_Name(name.Out()), S_OK);
    // The name stays null although the record's whole name was readable before the cut.
    EXPECT_TRUE(name.IsNull());
    EXPECT_EQ(set->IsLoaded(), S_FALSE);
    EXPECT_EQ(set->IsDirty(), S_OK);
    set->Shutdown();
  }
}

}  // namespace
}  // namespace perms_test
