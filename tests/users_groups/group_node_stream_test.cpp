// The group node's record in the "Groups" stream: the record part then the permissions list,
// written byte for byte; loads that stop at another version or a failing read; saves that pass
// their first failure up.
#include <gtest/gtest.h>

#include "platform/storage/fault_stream.h"
#include "tests/users_groups/group_node_fixture.h"
#include "tests/users_groups/stream_bytes.h"

namespace group_node_test {
namespace {

// {01020304-0506-0708-090A-0B0C0D0E0F10} as it is stored.
const std::vector<uint8_t> kGuidBytes = {0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0x08, 0x07,
                                         0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10};

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The group "Ops", described "x", after its leading GUID, then an empty permissions list.
const std::vector<uint8_t> kRecordPart = Concat({
    {1, 0, 0, 0},                                  // version
    {8, 0, 0, 0, 'O', 0, 'p', 0, 's', 0, 0, 0},    // name
    {4, 0, 0, 0, 'x', 0, 0, 0},                    // description
    kGuidBytes,                                    // identity
});
const std::vector<uint8_t> kPermsPart = {1, 0, 0, 0, 0, 0, 0, 0};  // version 1, no sets

using users_groups_test::ForEachWriteFault;

LONG OutcomeOf(ZARACGroup* group) {
  LONG outcome = -1;
  EXPECT_EQ(group->GetLoadOutcome(&outcome), S_OK);
  return outcome;
}

using GroupNodeStreamTest = GroupNodeTest;

TEST_F(GroupNodeStreamTest, TheStoredRecordByteForByte) {
  ZARACGroup* group = list_->Add(nullptr);
  EXPECT_EQ(group->IsDirty(), S_OK);
  ComPtr<IStream> in = StreamOf(Concat({kRecordPart, kPermsPart}));
  ASSERT_EQ(group->Load(in.Get()), S_OK);
  EXPECT_EQ(StreamPosition(in.Get()), kRecordPart.size() + kPermsPart.size());
  EXPECT_EQ(group->IsDirty(), S_FALSE);
  EXPECT_EQ(OutcomeOf(group), kLoadOutcomeRead);
  EXPECT_EQ(NameOf(group), "Ops");
  EXPECT_EQ(GuidOf(group).Data1, 0x01020304u);

  ComPtr<IStream> out = StreamOf({});
  ASSERT_EQ(group->Save(out.Get(), FALSE), S_OK);
  std::vector<uint8_t> saved;
  ASSERT_EQ(GetMemoryStreamBytes(out.Get(), &saved), S_OK);
  // Written with its leading GUID, which the group list reads itself on a load.
  EXPECT_EQ(saved, Concat({kGuidBytes, kRecordPart, kPermsPart}));
  EXPECT_EQ(group->IsDirty(), S_FALSE);

  // The record's bytes with its leading GUID, and the list's own answer.
  ULARGE_INTEGER size{};
  EXPECT_EQ(group->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size.QuadPart, kGuidBytes.size() + kRecordPart.size() + 100u);
  CLSID clsid{};
  EXPECT_EQ(group->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_ZARACGroup);
}

// Another version leaves the stream inside the group's record, so the load cannot go on;
// damage that the Permissions node could not report is kept for the list to report.
TEST_F(GroupNodeStreamTest, LoadStopsAtAnotherVersionAndPassesFailuresUp) {
  std::vector<uint8_t> other_record = kRecordPart;
  other_record[0] = 2;
  struct Case {
    const char* what;
    std::vector<uint8_t> record;
    LONG perms_outcome;
    HRESULT perms_answer;
    HRESULT expected;
    uint64_t position;  // where the stream is left
    LONG outcome;
  } cases[] = {
      {"record of another version", other_record, kLoadOutcomeRead, S_OK, STG_E_DOCFILECORRUPT,
       4, kLoadOutcomeOtherVersion},
      {"permissions list of another version", kRecordPart, kLoadOutcomeOtherVersion, S_OK,
       STG_E_DOCFILECORRUPT, kRecordPart.size() + 8, kLoadOutcomeOtherVersion},
      {"permissions list that failed", kRecordPart, kLoadOutcomeRead, STG_E_READFAULT,
       STG_E_READFAULT, kRecordPart.size(), kLoadOutcomeRead},
      {"damaged permissions list", kRecordPart, kLoadOutcomeDamaged, S_OK, S_OK,
       kRecordPart.size() + 8, kLoadOutcomeDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PermsListDouble::outcome_after_load = c.perms_outcome;
    PermsListDouble::load_answer = c.perms_answer;
    ZARACGroup* group = list_->Add(nullptr);
    ComPtr<IStream> in = StreamOf(Concat({c.record, kPermsPart}));
    EXPECT_EQ(group->Load(in.Get()), c.expected);
    EXPECT_EQ(StreamPosition(in.Get()), c.position);
    EXPECT_EQ(OutcomeOf(group), c.outcome);
    EXPECT_EQ(group->IsDirty(), SUCCEEDED(c.expected) ? S_FALSE : S_OK);
  }
}

TEST_F(GroupNodeStreamTest, AFailingReadIsPassedUpAtEveryOffset) {
  const std::vector<uint8_t> bytes = Concat({kRecordPart, kPermsPart});
  for (uint64_t after = 0; after < bytes.size(); ++after) {
    SCOPED_TRACE(after);
    ZARACGroup* group = list_->Add(nullptr);
    ComPtr<IFaultStream> faulty;
    ASSERT_EQ(CreateFaultStream(StreamOf(bytes).Get(), faulty.GetAddressOf()), S_OK);
    StreamFault fault;
    fault.trigger = StreamFault::Trigger::kBytes;
    fault.after = after;
    fault.error = STG_E_READFAULT;
    ASSERT_EQ(faulty->Plan(StreamOp::kRead, fault), S_OK);
    EXPECT_EQ(group->Load(faulty.Get()), STG_E_READFAULT);
    EXPECT_EQ(group->IsDirty(), S_OK);
  }
}

TEST_F(GroupNodeStreamTest, ASaveFailingAtAnyWriteIsPassedUp) {
  ZARACGroup* group = list_->Add(u"Ops");
  StreamFault fault;
  fault.error = STG_E_WRITEFAULT;
  const uint64_t writes = ForEachWriteFault(
      [&](IStream* stream) { return group->Save(stream, TRUE); }, fault,
      [](uint64_t after, HRESULT hr) { EXPECT_EQ(hr, STG_E_WRITEFAULT) << after; });
  EXPECT_GE(writes, 7u);  // five fields of the record part, two words of the list
  // The Permissions node's own failure too, and the group stays dirty.
  ZARACGroup* other = list_->Add(u"Other");
  PermsListDouble::save_answer = E_OUTOFMEMORY;
  ComPtr<IStream> out = StreamOf({});
  EXPECT_EQ(other->Save(out.Get(), TRUE), E_OUTOFMEMORY);
  EXPECT_EQ(other->IsDirty(), S_OK);
}

}  // namespace
}  // namespace group_node_test
