// The controller set: its stream in every stored version (the old online-changes flag and its
// upgrade, the field version 1 dropped), the one layout Save writes, the presets, Merge, and the
// drop-down list of online-changes levels with its allocation failures.
#include <gtest/gtest.h>

#include <ostream>

#include "permissions/perms_lm_control.h"
#include "tests/permissions/level_sets_test_support.h"
#include "tests/permissions/perms_test_support.h"

namespace perms_test {
namespace {

// One field per getter of the controller set; the defaulted == lets EXPECT_EQ compare whole sets
// of rights.
struct ControlRights {
  LONG online;
  VARIANT_BOOL logic;
  VARIANT_BOOL read;
  VARIANT_BOOL start_stop;
  bool operator==(const ControlRights&) const = default;
};

// Lets gtest print a mismatching ControlRights and the traces built from them.
std::ostream& operator<<(std::ostream& out, const ControlRights& r) {
  return out << "{" << r.online << ", " << r.logic << ", " << r.read << ", " << r.start_stop
             << "}";
}

ControlRights ReadControl(IZARACPermsLMControl* set) {
  // Starts from values no test expects, so a getter that leaves its output unwritten shows as a
  // mismatch.
  ControlRights r{-7, 7, 7, 7};
  EXPECT_EQ(set->get_OnlineChanges(&r.online), S_OK);
  EXPECT_EQ(set->get_LogicChanges(&r.logic), S_OK);
  EXPECT_EQ(set->get_ReadFromController(&r.read), S_OK);
  EXPECT_EQ(set->get_StartStopController(&r.start_stop), S_OK);
  return r;
}

void WriteControl(IZARACPermsLMControl* set, const ControlRights& r) {
  ASSERT_EQ(set->put_OnlineChanges(r.online), S_OK);
  ASSERT_EQ(set->put_LogicChanges(r.logic), S_OK);
  ASSERT_EQ(set->put_ReadFromController(r.read), S_OK);
  ASSERT_EQ(set->put_StartStopController(r.start_stop), S_OK);
}

// A controller record named "Melcor": the legacy flag, LogicChanges 1, ReadFromController 2,
// in version 1 a field of 7 that is dropped, StartStopController 3, and from version 3 on
// OnlineChanges 2; records of later versions carry one more field that is not read.
std::vector<uint8_t> ControlRecord(uint32_t version, uint16_t legacy = 0) {
  // Built field by field: version 1 is 4 + 18 (name) + 10 bytes, version 2 lacks the extra field
  // for 4 + 18 + 8, version 3 adds the 4-byte level for 4 + 18 + 12, and a later version appends 2
  // more.
  Bytes bytes;
  bytes.U32(version);
  // A version-0 record is only its version word.
  if (version == 0) return bytes.get();
  bytes.Text(u"Melcor").U16(legacy).U16(1).U16(2);
  if (version == 1) bytes.U16(7);
  bytes.U16(3);
  if (version >= 3) bytes.U32(2);
  if (version > 3) bytes.U16(9);
  return bytes.get();
}

class LMControlStream : public testing::Test {
 protected:
  // A new set without a name, attached to `group`.
  ComPtr<PermsLMControl> NewSet(std::u16string_view group) { return sets_.New(group); }

  LanguageLibrary language_;
  // Declared after language_, so it is destroyed first and its sets are shut down while the
  // language library is still loaded.
  AttachedSets<PermsLMControl> sets_;
};

TEST_F(LMControlStream, EachVersionReadsItsFieldsAndUpgradesTheOnlineChanges) {
  ASSERT_TRUE(language_.loaded());
  // consumed is where Load must leave the stream: the version-4 record's trailing field is not
  // read, so it stops at the same 34 bytes as version 3.
  const struct {
    uint32_t version;
    uint64_t consumed;
  } versions[] = {{0, 4}, {1, 4 + 18 + 10}, {2, 4 + 18 + 8}, {3, 4 + 18 + 12}, {4, 4 + 18 + 12}};
  for (const auto& v : versions) {
    for (std::u16string_view group : {u"Administrators", u"Engineers"}) {
      for (eResetType preset : {ertDeleted, ertAdmin}) {
        SCOPED_TRACE(testing::Message() << "version " << v.version << " group "
                                        << (group[0] == u'A' ? "adm." : "other") << " preset "
                                        << preset);
        ComPtr<PermsLMControl> set = NewSet(group);
        ASSERT_EQ(set->Reset(preset), S_OK);
        ComPtr<IStream> stream = StreamOf(ControlRecord(v.version));
        ASSERT_EQ(set->Load(stream.Get()), S_OK);
        EXPECT_EQ(StreamPosition(stream.Get()), v.consumed);

        // The preset gives the base; any record with fields replaces the booleans with its raw
        // values 1, 2 and 3, not normalised.
        ControlRights expected = preset == ertDeleted ? ControlRights{0, 0, 0, 0}
                                                      : ControlRights{99, T, T, T};
        if (v.version >= 1) expected = {expected.online, 1, 2, 3};
        // A version-3 or later record brings level 2; older ones hold none, so with the flag at 0
        // the group decides, 99 in Administrators and 0 elsewhere, whatever the preset. E.g.
        // version 2, Engineers, admin preset gives {0, 1, 2, 3}.
        expected.online = v.version >= 3 ? 2 : group[0] == u'A' ? 99 : 0;
        EXPECT_EQ(ReadControl(set.Get()), expected);

        Bstr name;
        ASSERT_EQ(set->get_Name(name.Out()), S_OK);
        EXPECT_EQ(name.View(), v.version == 0 ? u"" : u"Melcor");
        // A version-0 record leaves the name null, not an empty BSTR.
        EXPECT_EQ(name.Get() == nullptr, v.version == 0);
        // Every complete record, version 0 included, marks the set as loaded.
        EXPECT_EQ(set->IsLoaded(), S_OK);
        // Only a record with fields after its version word makes the set clean.
        EXPECT_EQ(set->IsDirty(), v.version == 0 ? S_OK : S_FALSE);
      }
    }
  }
}

TEST_F(LMControlStream, TheLegacyFlagDecidesOldRecordsOutsideTheAdministrators) {
  for (uint32_t version : {1u, 2u}) {
    for (uint16_t legacy : {uint16_t{0}, uint16_t{1}, uint16_t{0xFFFF}}) {
      SCOPED_TRACE(testing::Message() << version << " " << legacy);
      ComPtr<PermsLMControl> set = NewSet(u"Engineers");
      ComPtr<IStream> stream = StreamOf(ControlRecord(version, legacy));
      ASSERT_EQ(set->Load(stream.Get()), S_OK);
      LONG online = -1;
      ASSERT_EQ(set->get_OnlineChanges(&online), S_OK);
      // For versions 1 and 2 outside the Administrators group any nonzero flag, 1 or 0xFFFF, gives
      // the top level 99, and 0 gives 0.
      EXPECT_EQ(online, legacy != 0 ? 99 : 0);
    }
  }
  // A current record's level stands, whatever the flag.
  ComPtr<PermsLMControl> set = NewSet(u"Engineers");
  ComPtr<IStream> stream = StreamOf(ControlRecord(3, 1));
  ASSERT_EQ(set->Load(stream.Get()), S_OK);
  LONG online = -1;
  ASSERT_EQ(set->get_OnlineChanges(&online), S_OK);
  EXPECT_EQ(online, 2);
}

TEST_F(LMControlStream, NoPropertyResetOrSetterTouchesTheLegacyFlag) {
  ComPtr<PermsLMControl> set = NewSet(u"Engineers");
  ComPtr<IStream> stream = StreamOf(ControlRecord(2, 5));
  ASSERT_EQ(set->Load(stream.Get()), S_OK);
  // The reset and, after detaching, the setters zero every right, yet the flag 5 read from the
  // record survives.
  ASSERT_EQ(set->Reset(ertDeleted), S_OK);
  set->Shutdown();  // unattached, the setters store unchecked
  WriteControl(set.Get(), {0, 0, 0, 0});

  // It is written back as it was read (after version and name, 4 + 18 bytes)...
  const std::vector<uint8_t> saved = SavedBytes(set.Get());
  // Save writes the version-3 layout even for a version-2 record: 4 + 18 + 12 bytes.
  ASSERT_EQ(saved.size(), 4u + 18u + 12u);
  // The flag's two bytes follow the name at offsets 22 and 23, low byte first.
  EXPECT_EQ(saved[22], 5);
  EXPECT_EQ(saved[23], 0);
  // ...and decides a version-0 record, which holds none.
  ComPtr<TestParent> parent;
  ASSERT_EQ(TestParent::CreateObject(&parent), S_OK);
  ASSERT_EQ(set->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent.Get())), S_OK);
  stream = StreamOf(ControlRecord(0));
  ASSERT_EQ(set->Load(stream.Get()), S_OK);
  // The record has no level, so the held flag 5 gives 99, while its missing booleans leave the
  // zeros written above.
  EXPECT_EQ(ReadControl(set.Get()), (ControlRights{99, 0, 0, 0}));
}

TEST_F(LMControlStream, TheStoredNameIsTakenOnlyByASetWithoutOne) {
  const struct {
    const char16_t* held;  // null: no name
    // A 4-byte byte count, then UTF-16 text with its terminator: 8 covers "Mel" and the
    // terminating zero.
    std::vector<uint8_t> stored_name;
    std::u16string expected;
  } cases[] = {
      {u"Kept", {8, 0, 0, 0, 'M', 0, 'e', 0, 'l', 0, 0, 0}, u"Kept"},
      {nullptr, {8, 0, 0, 0, 'M', 0, 'e', 0, 'l', 0, 0, 0}, u"Mel"},
      {nullptr, {0, 0, 0, 0}, u""},
      {nullptr, {2, 0, 0, 0, 0, 0}, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    ComPtr<PermsLMControl> set;
    ASSERT_EQ(PermsLMControl::CreateObject(&set), S_OK);
    if (c.held != nullptr) {
      Bstr held(c.held);
      ASSERT_EQ(set->put_Name(held.Get()), S_OK);
    }
    Bytes bytes;
    bytes.U32(3);
    std::vector<uint8_t> record = bytes.get();
    record.insert(record.end(), c.stored_name.begin(), c.stored_name.end());
    // Twelve zero bytes for the fields after the name in version 3: legacy flag, three booleans
    // and the 4-byte level.
    record.insert(record.end(), 12, 0);
    ComPtr<IStream> stream = StreamOf(record);
    ASSERT_EQ(set->Load(stream.Get()), S_OK);
    Bstr name;
    ASSERT_EQ(set->get_Name(name.Out()), S_OK);
    EXPECT_EQ(name.View(), c.expected);
    // A stored name that is empty, with or without its terminator, leaves the name null.
    if (c.expected.empty()) {
      EXPECT_EQ(name.Get(), nullptr);
    }
  }
}

TEST_F(LMControlStream, ACutRecordChangesNothing) {
  const std::vector<uint8_t> full = ControlRecord(3, 1);
  // Cuts inside the version word (2), inside the name (10 and 19; the name ends at 22) and inside
  // the last field (one byte short).
  for (size_t length : {size_t{2}, size_t{10}, size_t{19}, full.size() - 1}) {
    SCOPED_TRACE(length);
    ComPtr<PermsLMControl> set = NewSet(u"Engineers");
    ComPtr<IStream> stream = StreamOf(std::vector<uint8_t>(full.begin(), full.begin() + length));
    EXPECT_TRUE(FAILED(set->Load(stream.Get())));
    // A failed Load applies nothing, not even fields read before the cut: the rights stay the new
    // set's everyone preset, the name stays null and the set is neither loaded nor clean.
    EXPECT_EQ(ReadControl(set.Get()), (ControlRights{0, T, 0, 0}));
    Bstr name;
    ASSERT_EQ(set->get_Name(name.Out()), S_OK);
    EXPECT_EQ(name.Get(), nullptr);
    EXPECT_EQ(set->IsLoaded(), S_FALSE);
    EXPECT_EQ(set->IsDirty(), S_OK);
  }
}

TEST_F(LMControlStream, SaveWritesVersionThreeFieldByField) {
  ComPtr<PermsLMControl> set;
  ASSERT_EQ(PermsLMControl::CreateObject(&set), S_OK);
  Bstr name(u"Melcor");
  ASSERT_EQ(set->put_Name(name.Get()), S_OK);
  // The booleans are stored as given, 0, VARIANT_TRUE and 1, and Save writes them unchanged as
  // 0000, FFFF and 0100.
  WriteControl(set.Get(), {2, 0, T, 1});
  const std::vector<uint8_t> expected = {
      0x03, 0x00, 0x00, 0x00,                                      // version
      0x0E, 0x00, 0x00, 0x00, 'M', 0, 'e', 0, 'l', 0, 'c', 0, 'o', 0, 'r', 0, 0, 0,  // name
      0x00, 0x00,                                                  // legacy flag
      0x00, 0x00,                                                  // LogicChanges
      0xFF, 0xFF,                                                  // ReadFromController
      0x01, 0x00,                                                  // StartStopController
      0x02, 0x00, 0x00, 0x00,                                      // OnlineChanges
  };
  // A new set counts as dirty; after the save it reports clean.
  EXPECT_EQ(set->IsDirty(), S_OK);
  EXPECT_EQ(SavedBytes(set.Get()), expected);
  EXPECT_EQ(set->IsDirty(), S_FALSE);
  ULARGE_INTEGER size{};
  ASSERT_EQ(set->GetSizeMax(&size), S_OK);
  // GetSizeMax gives the exact size, 34 bytes, not just an upper bound.
  EXPECT_EQ(size.QuadPart, expected.size()) << "exactly what Save wrote";
}

TEST_F(LMControlStream, LoadSaveLoadSaveWritesTheSameBytesTwice) {
  for (uint32_t version : {0u, 1u, 2u, 3u, 4u}) {
    for (std::u16string_view group : {u"Administrators", u"Engineers"}) {
      SCOPED_TRACE(testing::Message() << version << (group[0] == u'A' ? " adm." : " other"));
      // Every stored version, written with the legacy flag 1, settles on version 3 after one save:
      // the second save repeats the first byte for byte.
      sets_.ExpectStableRoundTrip(group, ertDeleted, ControlRecord(version, 1), 3);
    }
  }
}

class LMControlFamily : public testing::Test {
 protected:
  // The set is never attached, so WriteControl stores the rights directly.
  static ComPtr<PermsLMControl> NewSet(const ControlRights& rights) {
    ComPtr<PermsLMControl> set;
    EXPECT_EQ(PermsLMControl::CreateObject(&set), S_OK);
    WriteControl(set.Get(), rights);
    return set;
  }
  LanguageLibrary language_;
};

TEST_F(LMControlFamily, ResetGivesThePresetOrRefusesTheType) {
  const ControlRights start = {5, 1, 1, 1};
  const struct {
    LONG type;
    HRESULT result;
    ControlRights expected;
  } cases[] = {
      {ertNone, E_FAIL, start},
      {ertDeleted, S_OK, {0, 0, 0, 0}},
      {ertAdmin, S_OK, {99, T, T, T}},
      {ert_Admin, S_OK, {99, T, T, T}},
      {ertEveryone, S_OK, {0, T, 0, 0}},
      {5, E_FAIL, start},
  };
  // ertNone and the out-of-range 5 fail and leave the nonzero start rights; ertAdmin and ert_Admin
  // give the same full preset.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ComPtr<PermsLMControl> set = NewSet(start);
    EXPECT_EQ(set->Reset(static_cast<eResetType>(c.type)), c.result);
    EXPECT_EQ(ReadControl(set.Get()), c.expected);
  }
}

TEST_F(LMControlFamily, ANewSetHoldsTheEveryonePresetAndIsDirty) {
  ComPtr<PermsLMControl> set;
  ASSERT_EQ(PermsLMControl::CreateObject(&set), S_OK);
  // A new set holds the everyone preset: level 0 and only LogicChanges granted.
  EXPECT_EQ(ReadControl(set.Get()), (ControlRights{0, T, 0, 0}));
  EXPECT_EQ(set->IsDirty(), S_OK);
  EXPECT_EQ(set->IsLoaded(), S_FALSE);
  CLSID clsid{};
  ASSERT_EQ(set->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_ZARACPermsLMControl);
}

TEST_F(LMControlFamily, MergeRaisesTheLevelAndNeverClearsABoolean) {
  const struct {
    ControlRights source;
    ControlRights target;
    ControlRights expected;
  } cases[] = {
      {{3, T, 0, 0}, {7, 0, T, T}, {7, T, T, T}},
      {{3, 0, T, 0}, {2, 0, 0, T}, {3, 0, T, T}},
      {{5, 0, 0, 0}, {99, T, T, T}, {99, T, T, T}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << " into " << c.target);
    ComPtr<PermsLMControl> source = NewSet(c.source);
    ComPtr<PermsLMControl> target = NewSet(c.target);
    // Merge runs on the source and changes the target: the level becomes the larger one (7 over 3,
    // 3 over 2, 99 over 5) and each boolean becomes true if either side has it.
    ASSERT_EQ(source->Merge(static_cast<IZARACPermsObj*>(target.Get())), S_OK);
    EXPECT_EQ(ReadControl(target.Get()), c.expected);
  }
}

TEST_F(LMControlFamily, CloneCopiesNameAndRightsButNotTheLegacyFlag) {
  ComPtr<PermsLMControl> set = NewSet({2, 0, T, 0});
  Bstr name(u"Melcor");
  ASSERT_EQ(set->put_Name(name.Get()), S_OK);
  // Loading a version-2 record with flag 1 over the named set gives the original a nonzero legacy
  // flag.
  ComPtr<IStream> stream = StreamOf(ControlRecord(2, 1));
  ASSERT_EQ(set->Load(stream.Get()), S_OK);
  ComPtr<IZARACPermsObj> copy;
  ASSERT_EQ(set->Clone(copy.GetAddressOf()), S_OK);
  ComPtr<IZARACPermsLMControl> copied;
  ASSERT_EQ(ComQuery(copy.Get(), &copied), S_OK);
  EXPECT_EQ(ReadControl(copied.Get()), ReadControl(set.Get()));
  ComPtr<IPersistStream> persist;
  ASSERT_EQ(ComQuery(copy.Get(), &persist), S_OK);
  const std::vector<uint8_t> saved = SavedBytes(persist.Get());
  // At least 24 bytes, so the flag's bytes at 22 and 23 exist.
  ASSERT_GE(saved.size(), 24u);
  EXPECT_EQ(saved[22], 0);  // the flag is no right
}

TEST_F(LMControlFamily, HelpTopicsAndDisplayNamesByDispid) {
  ASSERT_TRUE(language_.loaded());
  ComPtr<PermsLMControl> set = NewSet({0, 0, 0, 0});
  // ShowHelp and ShowCompanionHelp both show 3380; DISPIDs 1 to 4 show 2030, 2031, 2033 and 2035,
  // and the Name DISPID 0 and the unknown 5 record topic 0 while still returning S_OK.
  EXPECT_EQ(HelpTopics(set.Get(), {1, 2, 3, 4, 0, 5}),
            (std::vector<LONG>{3380, 3380, 2030, 2031, 2033, 2035, 0, 0}));
  EXPECT_EQ(DisplayName(set.Get(), 0), u"Name");
  EXPECT_EQ(DisplayName(set.Get(), 1), u"Online Changes");
  // DISPIDs without a name, 5 and -1, do not set the given flag to 1.
  EXPECT_EQ(DisplayName(set.Get(), 5), u"(none)");
  EXPECT_EQ(DisplayName(set.Get(), -1), u"(none)");
}

TEST_F(LMControlFamily, OnlineChangesOffersItsFourLevels) {
  ASSERT_TRUE(language_.loaded());
  ComPtr<PermsLMControl> set = NewSet({0, 0, 0, 0});
  const Choices choices = PredefinedStrings(set.Get(), 1);
  ASSERT_EQ(choices.result, S_OK);
  EXPECT_EQ(choices.texts,
            (std::vector<std::u16string>{u"1 - None", u"2 - Variable values only",
                                         u"3 - Variables and logic", u"4 - Unrestricted"}));
  // The cookies match the level values used elsewhere, 99 being the top level the admin preset
  // holds.
  EXPECT_EQ(choices.cookies, (std::vector<DWORD>{0, 1, 2, 99}));

  for (DISPID other : {0, 2, 4, 80, -1}) {
    SCOPED_TRACE(other);
    // Every other DISPID, Name, the booleans and another set's 80, has no list; PredefinedStrings
    // also checks both arrays come back empty.
    EXPECT_EQ(PredefinedStrings(set.Get(), other).result, E_NOTIMPL);
  }
  // Without one of the arrays, the other is still left empty.
  CALPOLESTR strings = {3, reinterpret_cast<LPOLESTR*>(uintptr_t{0x10})};
  CADWORD cookies = {3, reinterpret_cast<DWORD*>(uintptr_t{0x10})};
  EXPECT_EQ(set->GetPredefinedStrings(1, &strings, nullptr), E_POINTER);
  EXPECT_EQ(set->GetPredefinedStrings(1, nullptr, &cookies), E_POINTER);
  // E_POINTER still empties the array that was given.
  EXPECT_EQ(strings.pElems, nullptr);
  EXPECT_EQ(cookies.pElems, nullptr);

  Bstr text;
  CLSID page{};
  Variant value;
  EXPECT_EQ(set->GetDisplayString(1, text.Out()), E_NOTIMPL);
  EXPECT_EQ(set->MapPropertyToPage(1, &page), E_NOTIMPL);
  // The other browsing methods are not offered, even for the level property.
  EXPECT_EQ(set->GetPredefinedValue(1, 99, value.Get()), E_NOTIMPL);
}

TEST_F(LMControlFamily, AFailingAllocationLeavesNothingAllocated) {
  // Each of the six allocations failing in turn must give E_OUTOFMEMORY, and a run with none
  // failing S_OK.
  ComPtr<PermsLMControl> set = NewSet({0, 0, 0, 0});
  // The text array, the cookie array, then one allocation per text.
  ExpectEachAllocationFailureHandled(set.Get(), 1, 6);
}

}  // namespace
}  // namespace perms_test
