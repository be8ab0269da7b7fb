// The family layer on a small set of its own: levels in Merge (a failing target getter counts as
// 1), the replace rule for stored names, and a stream with a stored word, a field that only old
// versions held and a right added later.
#include <gtest/gtest.h>

#include "permissions/perms_family.h"
#include "resources/ids.h"
#include "tests/permissions/perms_test_support.h"

namespace perms_test {
namespace {

struct ITestRights : IDispatch {
  GATRIX_IID(0x5B0C1E20, 0x4D7A, 0x4F31, 0x9A, 0x52, 0x2E, 0x61, 0x7C, 0x0B, 0x44, 0x13);
  virtual HRESULT get_Granted(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Granted(VARIANT_BOOL value) = 0;
  virtual HRESULT get_Level(LONG* value) = 0;
  virtual HRESULT put_Level(LONG value) = 0;
};

constexpr CLSID kTestSetClass = {
    0x5B0C1E21, 0x4D7A, 0x4F31, {0x9A, 0x52, 0x2E, 0x61, 0x7C, 0x0B, 0x44, 0x13}};

class TestSet final : public PermsSet<TestSet, ITestRights> {
 public:
  enum Row { kGranted, kLegacy, kOld, kLevel };
  bool level_getter_fails = false;

  TestSet();
  static DispatchEntries<TestSet> DispatchMembers() {
    using D = DispatchOf<TestSet>;
    static constexpr DispatchEntry<TestSet> kTable[] = {
        {1, u"Granted", D::Get<&TestSet::get_Granted>, D::Put<&TestSet::put_Granted>, nullptr,
         VT_BOOL},
        {2, u"Level", D::Get<&TestSet::get_Level>, D::Put<&TestSet::put_Level>, nullptr, VT_I4},
    };
    return kTable;
  }

  GATRIX_PERMS_BOOLEAN(Granted, kGranted)
  HRESULT get_Level(LONG* value) override {
    return level_getter_fails ? E_FAIL : GetLevel(kLevel, value);
  }
  HRESULT put_Level(LONG value) override { return PutRight(kLevel, value); }
  bool AccessorsShowStoredValues() const override { return !level_getter_fails; }
};

constexpr PermsRight<ITestRights> kRights[] = {
    BooleanRight(1, 1, IDS_LMM_GET_CLEARED, IDS_LMM_GET_SET, 0, 0, &ITestRights::get_Granted,
                 &ITestRights::put_Granted),
    StoredWord<ITestRights>(1),
    SkippedWord<ITestRights>(1, 1),
    LevelRight(2, 2, IDS_LMM_GET_SET, 0, 0, &ITestRights::get_Level, &ITestRights::put_Level),
};
constexpr auto kNone = PresetOf(kRights, 0, 0);
constexpr PermsPreset kPresets[] = {{ertDeleted, kNone}, {ertEveryone, kNone}};
constexpr PermsFamily<ITestRights> kFamily = {
    .clsid = &kTestSetClass,
    .version = 2,
    .version_rule = VersionRule::kUpToCurrent,
    .name_rule = NameRule::kReplace,
    .help_topic = 1,
    .companion_help_topic = 2,
    .rights = kRights,
    .presets = kPresets,
};

TestSet::TestSet() : PermsSet(kFamily) {}

ComPtr<TestSet> NewTestSet(VARIANT_BOOL granted, LONG level) {
  ComPtr<TestSet> set;
  EXPECT_EQ(TestSet::CreateObject(&set), S_OK);
  EXPECT_EQ(set->put_Granted(granted), S_OK);
  EXPECT_EQ(set->put_Level(level), S_OK);
  return set;
}

// The test set's granted flag and level.
std::pair<VARIANT_BOOL, LONG> Values(TestSet* set) {
  VARIANT_BOOL granted = 7;
  LONG level = 7;
  EXPECT_EQ(set->get_Granted(&granted), S_OK);
  EXPECT_EQ(set->get_Level(&level), S_OK);
  return {granted, level};
}

class PermsFamilyTest : public testing::Test {
 protected:
  LanguageLibrary language_;
};

TEST_F(PermsFamilyTest, MergeRaisesLowerLevelsAndGrantsWithoutClearing) {
  const struct {
    VARIANT_BOOL source_granted;
    LONG source_level;
    VARIANT_BOOL target_granted;
    LONG target_level;
    bool getter_fails;
    VARIANT_BOOL merged_granted;
    LONG merged_level;
  } cases[] = {
      {VARIANT_TRUE, 3, 0, 7, false, VARIANT_TRUE, 7},   // a higher target level stays
      {0, 3, VARIANT_TRUE, 2, false, VARIANT_TRUE, 3},   // a lower one is raised; none cleared
      {1, 3, 0, 3, false, 1, 3},                         // equal stays; any non-zero is put as is
      {0, 0, 0, -5, false, 0, 0},                        // negative target levels are lower
      {0, 2, 0, 9, true, 0, 2},                          // a failing getter counts as 1
      {0, 1, 0, 9, true, 0, 9},                          // so 1 and below are not put
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source_level << " into " << c.target_level);
    ComPtr<TestSet> source = NewTestSet(c.source_granted, c.source_level);
    ComPtr<TestSet> target = NewTestSet(c.target_granted, c.target_level);
    target->level_getter_fails = c.getter_fails;
    ASSERT_EQ(source->Merge(static_cast<IZARACPermsObj*>(target.Get())), S_OK);
    target->level_getter_fails = false;
    EXPECT_EQ(Values(target.Get()), std::pair(c.merged_granted, c.merged_level));
  }
}

TEST_F(PermsFamilyTest, ReplaceTakesTheStoredNameOnAnAttachedSetNullIncluded) {
  const struct {
    std::vector<uint8_t> name_field;
    const char16_t* name;  // null: no name
  } cases[] = {
      {{0, 0, 0, 0}, nullptr},        // count 0: a null name
      {{2, 0, 0, 0, 0, 0}, nullptr},  // count 2: empty, held as null
      {{6, 0, 0, 0, 0, 0, 'a', 0, 0, 0}, nullptr},  // cut at its first zero unit, so empty too
      {Bytes().Text(u"Orlith").get(), u"Orlith"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name_field.size());
    ComPtr<TestParent> parent;
    ASSERT_EQ(TestParent::CreateObject(&parent), S_OK);
    ComPtr<TestSet> set;
    ASSERT_EQ(TestSet::CreateObject(&set), S_OK);
    Bstr given(u"Melcor");
    ASSERT_EQ(set->put_Name(given.Get()), S_OK);
    ASSERT_EQ(set->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent.Get())), S_OK);

    std::vector<uint8_t> record = Bytes().U32(2).get();
    record.insert(record.end(), c.name_field.begin(), c.name_field.end());
    const std::vector<uint8_t> rights = Bytes().U16(0xFFFF).U16(5).U32(4).get();
    record.insert(record.end(), rights.begin(), rights.end());
    ASSERT_EQ(set->Load(StreamOf(record).Get()), S_OK);
    Bstr name;
    ASSERT_EQ(set->get_Name(name.Out()), S_OK);
    if (c.name == nullptr) {
      EXPECT_TRUE(name.IsNull());
    } else {
      EXPECT_EQ(name.View(), std::u16string_view(c.name));
    }
    set->Shutdown();
  }
}

TEST_F(PermsFamilyTest, EachVersionReadsItsLayoutAndClearsDirtyOnlyAfterReadingFields) {
  const struct {
    std::vector<uint8_t> record;
    uint64_t consumed;
    VARIANT_BOOL granted;
    LONG level;
    HRESULT dirty;
  } cases[] = {
      {Bytes().U32(0).Text(u"x").U16(0xFFFF).get(), 4, 0, 9, S_OK},  // the version word alone
      {Bytes().U32(1).Text(u"x").U16(0xFFFF).U16(1).U16(2).U32(4).get(), 4 + 8 + 6, VARIANT_TRUE,
       9, S_FALSE},  // the old field is read and dropped; no level yet
      {Bytes().U32(2).Text(u"x").U16(0xFFFF).U16(1).U32(4).get(), 4 + 8 + 8, VARIANT_TRUE, 4,
       S_FALSE},
      {Bytes().U32(3).Text(u"x").U16(0xFFFF).U16(1).U32(4).U32(5).get(), 4 + 8 + 8, VARIANT_TRUE, 4,
       S_FALSE},  // a later version reads as the current one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.consumed);
    ComPtr<TestSet> set = NewTestSet(0, 9);
    ComPtr<IStream> stream = StreamOf(c.record);
    ASSERT_EQ(set->Load(stream.Get()), S_OK);
    EXPECT_EQ(StreamPosition(stream.Get()), c.consumed);
    EXPECT_EQ(Values(set.Get()), std::pair(c.granted, c.level));
    EXPECT_EQ(set->IsDirty(), c.dirty);
    EXPECT_EQ(set->IsLoaded(), S_OK);
  }

  // Save writes the current layout: the stored word stays, the old field is gone.
  ComPtr<TestSet> set = NewTestSet(0, 9);
  ASSERT_EQ(set->Load(StreamOf(cases[1].record).Get()), S_OK);
  const std::vector<uint8_t> expected = {
      0x02, 0x00, 0x00, 0x00,                          // version 2
      0x04, 0x00, 0x00, 0x00, 'x',  0,    0,    0,     // name
      0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00, 0x00, 0x00,  // granted, stored word, level
  };
  EXPECT_EQ(SavedBytes(set.Get()), expected);
}

}  // namespace
}  // namespace perms_test
