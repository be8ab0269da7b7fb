// The project's list of groups in its stream: u16 version 1, u32 count, the groups' GUIDs.
#include "tests/users_groups/project_groups_fixture.h"

#include "platform/storage/fault_stream.h"

namespace project_groups_test {
namespace {

// Returns the builder so a case can chain Raw(...) GUIDs after the version and count and finish
// with get().
RecordBytes Header(uint16_t version, uint32_t count) {
  return RecordBytes().U16(version).U32(count);
}

TEST_F(ProjectGroupsTest, StreamLoadsWhatTheDataSetHolds) {
  // Each case pairs the stream bytes with the answer Load must give and the group names Listed
  // must show after it, even when the load fails partway.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    HRESULT expected;
    std::vector<std::u16string> listed;
  } cases[] = {
      {"empty", Header(1, 0).get(), S_OK, {}},
      {"two groups", Header(1, 2).Raw(GuidBytes(3)).Raw(GuidBytes(2)).get(), S_OK,
       {u"Operators", u"Staff"}},
      {"an unknown group is dropped", Header(1, 2).Raw(GuidBytes(9)).Raw(GuidBytes(2)).get(),
       S_OK, {u"Staff"}},
      {"version 2", Header(2, 1).Raw(GuidBytes(2)).get(), E_FAIL, {}},
      {"no count", RecordBytes().U16(1).U16(0).get(), E_FAIL, {}},
      {"count past the data keeps what was read", Header(1, 3).Raw(GuidBytes(2)).U32(3).get(),
       E_FAIL, {u"Staff"}},
      {"count of four billion", Header(1, 0xFFFFFFFF).Raw(GuidBytes(3)).get(), E_FAIL,
       {u"Operators"}},
  };
  for (const Case& c : cases) {
    // Adding admins_ before every load makes each expected list prove the old nodes were dropped;
    // "version 2" still ends empty though Load fails.
    ASSERT_EQ(mgr_->AddGroup(admins_, FALSE), S_OK);
    EXPECT_EQ(mgr_->Load(StreamOf(c.bytes).Get()), c.expected) << c.what;
    EXPECT_EQ(Listed(), c.listed) << c.what;
  }
}

TEST_F(ProjectGroupsTest, StreamSavesEachNodesGroupInListOrder) {
  EXPECT_EQ(Saved(S_FALSE), Header(1, 0).get());

  // GuidBytes(9) names no known group, so of three GUIDs only 3 and 1 become nodes, and the save
  // writes a count of 2 with them in load order.
  ASSERT_EQ(mgr_->Load(StreamOf(Header(1, 3)
                                    .Raw(GuidBytes(3))
                                    .Raw(GuidBytes(9))
                                    .Raw(GuidBytes(1))
                                    .get())
                           .Get()),
            S_OK);
  EXPECT_EQ(Saved(S_OK), Header(1, 2).Raw(GuidBytes(3)).Raw(GuidBytes(1)).get());
}

TEST_F(ProjectGroupsTest, LoadTakesTheOldNodesOutFirst) {
  ASSERT_EQ(mgr_->AddGroup(staff_, FALSE), S_OK);
  // Showing Staff first makes the check below prove Load also took it out of the navigator, not
  // only out of the list.
  Show();
  ASSERT_EQ(Shown(MgrId()).size(), 1u);
  EXPECT_EQ(mgr_->Load(StreamOf(Header(1, 1).Raw(GuidBytes(3)).get()).Get()), S_OK);
  // Loaded nodes wait for the next AddToNavigator.
  EXPECT_TRUE(Shown(MgrId()).empty());
  EXPECT_EQ(Listed(), std::vector<std::u16string>{u"Operators"});

  // With the list refusing, Load answers its error, and Operators from the previous load is
  // already gone.
  manager_->list_answer = E_ACCESSDENIED;
  EXPECT_EQ(mgr_->Load(StreamOf(Header(1, 0).get()).Get()), E_ACCESSDENIED);
  EXPECT_TRUE(Listed().empty());
}

TEST_F(ProjectGroupsTest, SaveThatCannotWriteEverythingFails) {
  ASSERT_EQ(mgr_->AddGroup(staff_, FALSE), S_OK);
  for (auto action : {StreamFault::Action::kFail, StreamFault::Action::kShort}) {
    // For each of the first three writes, a failed or a short write must make Save answer
    // STG_E_MEDIUMFULL.
    for (uint64_t after = 0; after < 3; ++after) {
      ComPtr<IFaultStream> faulty;
      ASSERT_EQ(CreateFaultStream(StreamOf({}).Get(), faulty.GetAddressOf()), S_OK);
      StreamFault fault;
      fault.after = after;
      fault.action = action;
      ASSERT_EQ(faulty->Plan(StreamOp::kWrite, fault), S_OK);
      EXPECT_EQ(mgr_->Save(faulty.Get(), TRUE), STG_E_MEDIUMFULL) << after;
    }
  }
}

}  // namespace
}  // namespace project_groups_test
