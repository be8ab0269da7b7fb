// The "Workstations" stream: a hand-written fixture read and written byte for byte, each kind of
// damage stopping the load (the data set marked bad, nothing swept), and a reload that drops
// groups and workstations.
#include "idl/zqac_workstn_group_restrictions.h"
#include "tests/workstations/workstations_fixture.h"

namespace workstations_test {
namespace {

constexpr GUID kHall = {0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID kPress = {0xA1B2C3D4, 0xE5F6, 0x0718, {9, 8, 7, 6, 5, 4, 3, 2}};
constexpr GUID kStore = {0x0BADF00D, 0x0001, 0x0002, {1, 1, 2, 2, 3, 3, 4, 4}};

// One workstation entry: the front name, then the workstation's own record.
Bytes& Workstation(Bytes& b, std::u16string_view front, std::u16string_view name,
                   std::u16string_view description = {}) {
  // The front name comes first, then the record's version 1 and its own name. A missing
  // description is written as a bare zero, and saving gives back the same form.
  b.Text(front).U32(1).Text(name);
  return description.empty() ? b.U32(0) : b.Text(description);
}

// A group record: leading GUID, version, count, inner GUID, name, description, restrictions.
Bytes& Group(Bytes& b, const GUID& leading, uint32_t count, const GUID& inner,
             std::u16string_view name, int32_t online = 1) {
  // The zero after the name is the group's empty description; the restrictions follow as version 1
  // and the online value.
  b.Guid(leading).U32(1).U32(count).Guid(inner).Text(name).U32(0);
  return b.U32(1).U32(static_cast<uint32_t>(online));
}

// Hall holds two workstations with online 0, one of them with a description; Press holds none and
// keeps the default online 1. Saving must give back exactly these bytes.
std::vector<uint8_t> Fixture() {
  Bytes b;
  // The header is a version 1 followed by the number of group records.
  b.U32(1).U32(2);
  Group(b, kHall, 2, kHall, u"Hall", 0);
  Workstation(b, u"PRESS-1", u"PRESS-1", u"by the door");
  Workstation(b, u"10.0.0.7", u"10.0.0.7");
  Group(b, kPress, 0, kPress, u"Press");
  return b.bytes;
}

class WorkstationsStreamTest : public WorkstationsTest {
 protected:
  HRESULT Load(const std::vector<uint8_t>& bytes) {
    return list_->LoadWorkstations(StreamOf(bytes).Get());
  }
  std::vector<uint8_t> Saved() {
    ComPtr<IStream> out = StreamOf({});
    EXPECT_EQ(list_->SaveWorkstations(out.Get()), S_OK);
    return BytesOf(out.Get());
  }
  // If get_SR_Online leaves the value unset, -1 is returned.
  LONG Online(IZARACWorkstnGroup* group) {
    ComPtr<IUnknown> held;
    EXPECT_EQ(group->GetWkstnGroupRestrictions(held.GetAddressOf()), S_OK);
    ComPtr<IZQACWorkStnGroupRestrictions> restrictions;
    EXPECT_EQ(ComQuery(held.Get(), &restrictions), S_OK);
    LONG value = -1;
    restrictions->get_SR_Online(&value);
    return value;
  }
};

TEST_F(WorkstationsStreamTest, TheFixtureLoadsAndSavesByteForByte) {
  Attach();
  ASSERT_EQ(Load(Fixture()), S_OK);
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Hall", "Press"}));
  ComPtr<IZARACWorkstnGroup> hall = Groups()[0];
  EXPECT_EQ(WorkstationNames(hall.Get()), (std::vector<std::string>{"PRESS-1", "10.0.0.7"}));
  EXPECT_EQ(Online(hall.Get()), 0);
  Bstr description;
  FindWorkstation(hall.Get(), u"PRESS-1")->get_Description(description.Out());
  EXPECT_EQ(Utf8FromBstr(description.Get()), "by the door");
  // The look-up ignores letter case: "press-1" finds PRESS-1.
  EXPECT_EQ(hall->IsWkstnInWkstnGroup(Bstr(u"press-1").Get()), S_OK);
  EXPECT_EQ(hall->IsWkstnInWkstnGroup(Bstr(u"press-2").Get()), S_FALSE);
  EXPECT_EQ(Saved(), Fixture());
  // A clean load neither marks the data set bad nor writes audit entries.
  EXPECT_TRUE(host_->Entries("SetBadFile").empty());
  EXPECT_TRUE(host_->Entries("audit").empty());
}

TEST_F(WorkstationsStreamTest, DamageStopsTheLoadAndMarksTheDataSetBad) {
  // Each case builds on a header that claims two groups, with Hall holding one workstation; the
  // edit appends the damaged second group, and the empty edit leaves it missing.
  auto fixture_with = [](auto edit) {
    Bytes b;
    b.U32(1).U32(2);
    Group(b, kHall, 1, kHall, u"Hall");
    Workstation(b, u"PRESS-1", u"PRESS-1");
    edit(b);
    return b.bytes;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"short header", {1, 0, 0}},
      {"count past the end", fixture_with([](Bytes&) {})},
      {"short group record", fixture_with([](Bytes& b) { b.Guid(kPress).U32(1); })},
      {"odd string count", fixture_with([](Bytes& b) {
         b.Guid(kPress).U32(1).U32(0).Guid(kPress).U32(3).U32(0);
       })},
      {"inner GUID unlike the leading one",
       fixture_with([](Bytes& b) { Group(b, kPress, 0, kStore, u"Press"); })},
      {"leading GUID twice", fixture_with([](Bytes& b) { Group(b, kHall, 0, kHall, u"Hall"); })},
      {"short restrictions", fixture_with([](Bytes& b) {
         // The record ends after the restrictions' version, with no online value.
         b.Guid(kPress).U32(1).U32(0).Guid(kPress).Text(u"Press").U32(0).U32(1);
       })},
      {"record name unlike its front name", fixture_with([](Bytes& b) {
         Group(b, kPress, 1, kPress, u"Press");
         Workstation(b, u"PRESS-2", u"PRESS-3");
       })},
      {"front name twice", fixture_with([](Bytes& b) {
         // The two front names differ only in letter case, which counts as the same name.
         Group(b, kPress, 2, kPress, u"Press");
         Workstation(b, u"PRESS-2", u"PRESS-2");
         Workstation(b, u"press-2", u"press-2");
       })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<ZARACWorkstationList> list;
    ASSERT_EQ(ZARACWorkstationList::CreateObject(&list), S_OK);
    ASSERT_EQ(list->Initialize(nullptr, host_->extensions()), S_OK);
    // A group the stream does not hold stays: a stopped load sweeps nothing.
    Bytes held;
    // Store is loaded first and is absent from every damaged stream, so a surviving count shows
    // that the failed load swept nothing.
    held.U32(1).U32(1);
    Group(held, kStore, 0, kStore, u"Store");
    ASSERT_EQ(list->LoadWorkstations(StreamOf(held.bytes).Get()), S_OK);
    host_->log.clear();
    // Any failing HRESULT passes. The log was cleared just before, so exactly one SetBadFile entry
    // and no audit entry must come from this load.
    EXPECT_TRUE(FAILED(list->LoadWorkstations(StreamOf(c.bytes).Get())));
    EXPECT_EQ(host_->Entries("SetBadFile").size(), 1u);
    EXPECT_TRUE(host_->Entries("audit").empty());
    LONG count = 0;
    list->GetWorkstnGroupCount(&count);
    // The check is at least one rather than an exact count, since groups read before the damage
    // may also remain.
    EXPECT_GE(count, 1);
    list->Shutdown();
  }
}

TEST_F(WorkstationsStreamTest, NamesDifferingBeyondTheCodePageStayTwo) {
  Attach();
  Bytes b;
  b.U32(1).U32(1);
  Group(b, kHall, 2, kHall, u"Hall");
  // Names that differ only in characters outside ASCII (U+0394, U+0398) must stay two workstations
  // and save back unchanged.
  Workstation(b, u"PC\u0394", u"PC\u0394");
  Workstation(b, u"PC\u0398", u"PC\u0398");
  ASSERT_EQ(Load(b.bytes), S_OK);
  EXPECT_EQ(WorkstationNames(Groups()[0].Get()).size(), 2u);
  EXPECT_EQ(Saved(), b.bytes);
}

TEST_F(WorkstationsStreamTest, AReloadDropsWhatTheStreamNoLongerHolds) {
  // The same reload runs with the check-out state 0 and with 1, as passed to RefreshNodes.
  for (LONG check_out : {0, 1}) {
    SCOPED_TRACE(check_out);
    ComPtr<ZARACWorkstationList> list;
    ASSERT_EQ(ZARACWorkstationList::CreateObject(&list), S_OK);
    ASSERT_EQ(list->Initialize(kWindow, host_->extensions()), S_OK);
    Bytes all;
    all.U32(1).U32(3);
    Group(all, kHall, 2, kHall, u"Hall");
    Workstation(all, u"PRESS-1", u"PRESS-1");
    Workstation(all, u"PRESS-2", u"PRESS-2");
    Group(all, kPress, 0, kPress, u"Press");
    Group(all, kStore, 0, kStore, u"Store");
    ASSERT_EQ(list->LoadWorkstations(StreamOf(all.bytes).Get()), S_OK);
    list->RefreshNodes(check_out);
    // Checked out here, each stale object asks first; the answers keep none.
    if (check_out == 1) {
      // Three message boxes are answered OK: the two dropped groups and the dropped workstation
      // PRESS-1.
      presenter_.AnswerBox(IDOK).AnswerBox(IDOK).AnswerBox(IDOK);
    }
    Bytes fewer;
    fewer.U32(1).U32(1);
    Group(fewer, kHall, 1, kHall, u"Hall");
    Workstation(fewer, u"PRESS-2", u"PRESS-2");
    host_->log.clear();
    ASSERT_EQ(list->LoadWorkstations(StreamOf(fewer.bytes).Get()), S_OK);
    // The first save goes to a discarded stream, and the checked one comes second, so saving must
    // not change what the next save writes.
    EXPECT_EQ(list->SaveWorkstations(StreamOf({}).Get()), S_OK);
    ComPtr<IStream> out = StreamOf({});
    ASSERT_EQ(list->SaveWorkstations(out.Get()), S_OK);
    EXPECT_EQ(BytesOf(out.Get()), fewer.bytes);
    // In both passes the reload logs two ObjectDeleted entries and three audit entries, one per
    // dropped group or workstation.
    EXPECT_EQ(host_->Entries("ObjectDeleted").size(), 2u);
    EXPECT_EQ(host_->Entries("audit").size(), 3u);
    list->Shutdown();
  }
}

}  // namespace
}  // namespace workstations_test
