// The project set: its stream in every stored version (the editing level derived for older
// ones, the three rights every load clears, the stored name never taken), the one layout Save
// writes, the presets, Merge, and the drop-down list of editing levels.
#include <gtest/gtest.h>

#include <ostream>

#include "permissions/perms_project.h"
#include "tests/permissions/level_sets_test_support.h"
#include "tests/permissions/perms_test_support.h"

namespace perms_test {
namespace {

// In stream order: EditVariables, EditIO, EditDocumentation, OnlineDataChanges, OnlineForces,
// Download, EditTargets, Upload, then EditProject.
struct ProjectRights {
  // Eight values, indexed like kBooleans and in the same order the record stores them.
  std::vector<VARIANT_BOOL> booleans;
  LONG edit_project;
  // A defaulted comparison lets EXPECT_EQ check all nine rights at once, and the operator<< below
  // lets gtest print both sides when they differ.
  bool operator==(const ProjectRights&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ProjectRights& r) {
  out << "{";
  for (VARIANT_BOOL b : r.booleans) out << b << ", ";
  return out << r.edit_project << "}";
}

using ProjectGetter = HRESULT (IZARACPermsProject::*)(VARIANT_BOOL*);
using ProjectSetter = HRESULT (IZARACPermsProject::*)(VARIANT_BOOL);
using IProject = IZARACPermsProject;

// ReadProject, WriteProject and the expected vectors all pair values with rights by position, so
// this order must match the record's field order.
const std::pair<ProjectGetter, ProjectSetter> kBooleans[] = {
    {&IProject::get_EditVariables, &IProject::put_EditVariables},
    {&IProject::get_EditIO, &IProject::put_EditIO},
    {&IProject::get_EditDocumentation, &IProject::put_EditDocumentation},
    {&IProject::get_OnlineDataChanges, &IProject::put_OnlineDataChanges},
    {&IProject::get_OnlineForces, &IProject::put_OnlineForces},
    {&IProject::get_Download, &IProject::put_Download},
    {&IProject::get_EditTargets, &IProject::put_EditTargets},
    {&IProject::get_Upload, &IProject::put_Upload},
};

// Starts from sentinels (-7, and 7 for each boolean) so a getter that returns without writing
// leaves a value no preset or record produces; EXPECT rather than ASSERT keeps reading the rest
// after one failure.
ProjectRights ReadProject(IZARACPermsProject* set) {
  ProjectRights r{{}, -7};
  for (const auto& [get, put] : kBooleans) {
    VARIANT_BOOL value = 7;
    EXPECT_EQ((set->*get)(&value), S_OK);
    r.booleans.push_back(value);
  }
  EXPECT_EQ(set->get_EditProject(&r.edit_project), S_OK);
  return r;
}

// Writes only as many booleans as `r` holds; an ASSERT here returns from this helper, not from the
// calling test, and `<< i` names the setter that failed.
void WriteProject(IZARACPermsProject* set, const ProjectRights& r) {
  for (size_t i = 0; i < r.booleans.size(); ++i) {
    ASSERT_EQ((set->*kBooleans[i].second)(r.booleans[i]), S_OK) << i;
  }
  ASSERT_EQ(set->put_EditProject(r.edit_project), S_OK);
}

// A project record named "Melcor" holding, as far as its version goes, the booleans 1 to 8 in
// stream order and EditProject 42; later versions carry one more field that is not read.
std::vector<uint8_t> ProjectRecord(uint32_t version) {
  // The version word is always written; version 0 stops right after it, so a load reads four bytes
  // and nothing else.
  Bytes bytes;
  bytes.U32(version);
  if (version == 0) return bytes.get();
  // The name takes 18 bytes, as Save's layout shows: a 4-byte byte count of 14, then six UTF-16
  // characters and a 2-byte terminator.
  bytes.Text(u"Melcor").U16(1).U16(2).U16(3).U16(4).U16(5);
  if (version >= 2) bytes.U16(6);
  if (version >= 3) bytes.U16(7);
  if (version >= 4) bytes.U16(8);
  if (version >= 5) bytes.U32(42);
  // Past version 5 the extra U16 lies after EditProject, so a reader that stops at EditProject
  // leaves it unread and the consumed count for 6 equals that of 5.
  if (version > 5) bytes.U16(9);
  return bytes.get();
}

class ProjectStream : public testing::Test {
 protected:
  // A new set named "Kept", attached to `group`.
  ComPtr<PermsProject> NewSet(std::u16string_view group) { return sets_.New(group, u"Kept"); }

  // Kept alive for the whole test so that resource texts can be loaded.
  LanguageLibrary language_;
  AttachedSets<PermsProject> sets_;
};

// Crosses every version with both groups and both presets, so each field the record lacks shows
// either the preset value or the value derived from the group.
TEST_F(ProjectStream, EachVersionReadsItsFieldsAndDerivesTheEditingLevel) {
  ASSERT_TRUE(language_.loaded());
  // How many booleans each version stores, and the bytes after the version word.
  const struct {
    uint32_t version;
    size_t booleans;
    // Counted from the start of the stream: 4 for the version, 18 for the name, 2 per boolean and
    // 4 more for EditProject from version 5 on; for example, version 4 gives 4 + 18 + 16 = 38.
    uint64_t consumed;
  } versions[] = {{0, 0, 4},          {1, 5, 4 + 18 + 10}, {2, 6, 4 + 18 + 12},
                  {3, 7, 4 + 18 + 14}, {4, 8, 4 + 18 + 16}, {5, 8, 4 + 18 + 20},
                  {6, 8, 4 + 18 + 20}};
  for (const auto& v : versions) {
    for (std::u16string_view group : {u"Administrators", u"Engineers"}) {
      for (eResetType preset : {ertDeleted, ertAdmin}) {
        // Only the two groups listed above are used, so the first letter is enough to tell them
        // apart.
        const bool admin = group[0] == u'A';
        SCOPED_TRACE(testing::Message() << "version " << v.version << " group "
                                        << (admin ? "adm." : "other") << " preset " << preset);
        ComPtr<PermsProject> set = NewSet(group);
        // Resetting before the load makes every field the record does not reach keep a known
        // value: all 0 with level 0 after ertDeleted, all T with level 99 after ertAdmin.
        ASSERT_EQ(set->Reset(preset), S_OK);
        ComPtr<IStream> stream = StreamOf(ProjectRecord(v.version));
        ASSERT_EQ(set->Load(stream.Get()), S_OK);
        // Shows that the reader stopped exactly at the end of the fields its version defines.
        EXPECT_EQ(StreamPosition(stream.Get()), v.consumed);

        const VARIANT_BOOL kept = preset == ertDeleted ? 0 : T;
        ProjectRights expected{std::vector<VARIANT_BOOL>(8, kept), preset == ertDeleted ? 0 : 99};
        // The first `booleans` rights take the record's values 1, 2, 3 and so on, stored as they
        // are, not normalised.
        for (size_t i = 0; i < v.booleans; ++i) expected.booleans[i] = static_cast<VARIANT_BOOL>(i + 1);
        if (v.version >= 5) {
          expected.edit_project = 42;
        } else {
          // Records older than version 5 carry no Upload; it is derived from the group and
          // overrides both presets.
          expected.booleans[7] = admin ? T : 0;  // Upload
          // Must run before EditDocumentation is cleared below. Example: version 1, Engineers,
          // gives EditDocumentation 3, so the level is 1; version 0 with ertDeleted gives 0, so
          // the level is 0.
          expected.edit_project = admin ? 99 : expected.booleans[2] != 0 ? 1 : 0;
        }
        // Every load clears these three rights, whatever the record or preset held.
        expected.booleans[2] = expected.booleans[3] = expected.booleans[4] = 0;
        EXPECT_EQ(ReadProject(set.Get()), expected);

        Bstr name;
        ASSERT_EQ(set->get_Name(name.Out()), S_OK);
        // The record's "Melcor" is never taken; the attached name stays.
        EXPECT_EQ(name.View(), u"Kept");
        EXPECT_EQ(set->IsLoaded(), S_OK);
        // Version 0 carries no rights, so the set stays dirty; any longer record leaves it clean.
        EXPECT_EQ(set->IsDirty(), v.version == 0 ? S_OK : S_FALSE);
      }
    }
  }
}

// An unattached set with no name shows that the load does not fill an empty name either.
TEST_F(ProjectStream, TheStoredNameIsNeverShown) {
  ComPtr<PermsProject> set;
  ASSERT_EQ(PermsProject::CreateObject(&set), S_OK);
  ComPtr<IStream> stream = StreamOf(ProjectRecord(5));
  ASSERT_EQ(set->Load(stream.Get()), S_OK);
  Bstr name;
  ASSERT_EQ(set->get_Name(name.Out()), S_OK);
  EXPECT_EQ(name.Get(), nullptr);
}

TEST_F(ProjectStream, ACutRecordChangesNothing) {
  const std::vector<uint8_t> full = ProjectRecord(5);
  // Cuts fall inside the version word (3), inside the name (12), one byte into the first boolean
  // (23, because the name ends at 22) and one byte short of the end of EditProject.
  for (size_t length : {size_t{3}, size_t{12}, size_t{23}, full.size() - 1}) {
    SCOPED_TRACE(length);
    ComPtr<PermsProject> set = NewSet(u"Engineers");
    ASSERT_EQ(set->Reset(ertAdmin), S_OK);
    ComPtr<IStream> stream = StreamOf(std::vector<uint8_t>(full.begin(), full.begin() + length));
    EXPECT_TRUE(FAILED(set->Load(stream.Get())));
    // A failed load must leave the ertAdmin preset in place, so no field read before the cut may
    // be applied.
    EXPECT_EQ(ReadProject(set.Get()), (ProjectRights{std::vector<VARIANT_BOOL>(8, T), 99}));
    EXPECT_EQ(set->IsLoaded(), S_FALSE);
    // A failed load counts as no load: the set stays unloaded and dirty.
    EXPECT_EQ(set->IsDirty(), S_OK);
  }
}

// Version 5 is written whatever was loaded; the record is 4 + 18 + 16 + 4 = 42 bytes.
TEST_F(ProjectStream, SaveWritesVersionFiveInStreamOrder) {
  ComPtr<PermsProject> set;
  ASSERT_EQ(PermsProject::CreateObject(&set), S_OK);
  Bstr name(u"Melcor");
  ASSERT_EQ(set->put_Name(name.Get()), S_OK);
  // Values 1 and 2 check that Save writes each boolean verbatim; level 99 appears below as 0x63.
  WriteProject(set.Get(), {{T, 0, T, 1, 0, T, 2, 0}, 99});
  const std::vector<uint8_t> expected = {
      0x05, 0x00, 0x00, 0x00,                                                      // version
      0x0E, 0x00, 0x00, 0x00, 'M', 0, 'e', 0, 'l', 0, 'c', 0, 'o', 0, 'r', 0, 0, 0,  // name
      0xFF, 0xFF,                                                                  // EditVariables
      0x00, 0x00,                                                                  // EditIO
      0xFF, 0xFF,                                                                  // EditDocumentation
      0x01, 0x00,                                                                  // OnlineDataChanges
      0x00, 0x00,                                                                  // OnlineForces
      0xFF, 0xFF,                                                                  // Download
      0x02, 0x00,                                                                  // EditTargets
      0x00, 0x00,                                                                  // Upload
      0x63, 0x00, 0x00, 0x00,                                                      // EditProject
  };
  EXPECT_EQ(SavedBytes(set.Get()), expected);
  // A successful Save clears the dirty flag.
  EXPECT_EQ(set->IsDirty(), S_FALSE);
  ULARGE_INTEGER size{};
  ASSERT_EQ(set->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size.QuadPart, expected.size()) << "exactly what Save wrote";
}

TEST_F(ProjectStream, LoadSaveLoadSaveWritesTheSameBytesTwice) {
  for (uint32_t version : {0u, 1u, 2u, 3u, 4u, 5u, 6u}) {
    for (std::u16string_view group : {u"Administrators", u"Engineers"}) {
      SCOPED_TRACE(testing::Message() << version << (group[0] == u'A' ? " adm." : " other"));
      // Each stored version and each group goes through the round-trip helper with preset
      // ertAdmin, version 5 and the attached name "Kept".
      sets_.ExpectStableRoundTrip(group, ertAdmin, ProjectRecord(version), 5, u"Kept");
    }
  }
}

class ProjectFamily : public testing::Test {
 protected:
  // Uses EXPECT because gtest's ASSERT macros only compile in functions that return void.
  static ComPtr<PermsProject> NewSet(const ProjectRights& rights) {
    ComPtr<PermsProject> set;
    EXPECT_EQ(PermsProject::CreateObject(&set), S_OK);
    WriteProject(set.Get(), rights);
    return set;
  }
  LanguageLibrary language_;
};

TEST_F(ProjectFamily, ResetGivesThePresetOrRefusesTheType) {
  // Alternating values and level 5 match no preset, so a refused Reset shows as `start` unchanged.
  const ProjectRights start = {{1, 0, 1, 0, 1, 0, 1, 0}, 5};
  // EditTargets, EditVariables and EditIO for everyone.
  const ProjectRights everyone = {{T, T, 0, 0, 0, 0, T, 0}, 0};
  const struct {
    LONG type;
    HRESULT result;
    ProjectRights expected;
  } cases[] = {
      {ertNone, E_FAIL, start},
      {ertDeleted, S_OK, {std::vector<VARIANT_BOOL>(8, 0), 0}},
      {ertAdmin, S_OK, {std::vector<VARIANT_BOOL>(8, T), 99}},
      {ert_Admin, S_OK, {std::vector<VARIANT_BOOL>(8, T), 99}},
      {ertEveryone, S_OK, everyone},
      {5, E_FAIL, start},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ComPtr<PermsProject> set = NewSet(start);
    EXPECT_EQ(set->Reset(static_cast<eResetType>(c.type)), c.result);
    EXPECT_EQ(ReadProject(set.Get()), c.expected);
  }

  ComPtr<PermsProject> fresh;
  ASSERT_EQ(PermsProject::CreateObject(&fresh), S_OK);
  // A new set starts with the ertEveryone rights, dirty and not loaded.
  EXPECT_EQ(ReadProject(fresh.Get()), everyone);
  EXPECT_EQ(fresh->IsDirty(), S_OK);
  EXPECT_EQ(fresh->IsLoaded(), S_FALSE);
  CLSID clsid{};
  ASSERT_EQ(fresh->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_ZARACPermsProject);
}

// Merge writes into its argument: each boolean becomes set if either side has it, and the level
// becomes the larger of the two. Example: source level 3 into target level 2 gives 3; into target
// level 7 it stays 7.
TEST_F(ProjectFamily, MergeRaisesTheLevelAndNeverClearsABoolean) {
  const struct {
    ProjectRights source;
    ProjectRights target;
    ProjectRights expected;
  } cases[] = {
      {{{T, 0, 0, 0, 0, 0, 0, T}, 3}, {{0, T, 0, 0, 0, 0, 0, 0}, 7}, {{T, T, 0, 0, 0, 0, 0, T}, 7}},
      {{{0, 0, 0, 0, 0, 0, 0, 0}, 3}, {{T, T, T, T, T, T, T, T}, 2}, {{T, T, T, T, T, T, T, T}, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << " into " << c.target);
    ComPtr<PermsProject> source = NewSet(c.source);
    ComPtr<PermsProject> target = NewSet(c.target);
    // Merge takes the generic permission interface, so the concrete set is cast to it.
    ASSERT_EQ(source->Merge(static_cast<IZARACPermsObj*>(target.Get())), S_OK);
    EXPECT_EQ(ReadProject(target.Get()), c.expected);
  }
}

TEST_F(ProjectFamily, HelpTopicsAndDisplayNamesByDispid) {
  ASSERT_TRUE(language_.loaded());
  ComPtr<PermsProject> set;
  ASSERT_EQ(PermsProject::CreateObject(&set), S_OK);
  // The last eleven expected values pair with the eleven dispids in order: 10 to 80 give topics
  // 2040 to 2048, while 0 and 1 give 0.
  EXPECT_EQ(HelpTopics(set.Get(), {10, 20, 30, 40, 50, 60, 5, 70, 80, 0, 1}),
            (std::vector<LONG>{3360, 3370, 2040, 2041, 2042, 2043, 2044, 2045, 2046, 2047, 2048,
                               0, 0}));
  EXPECT_EQ(DisplayName(set.Get(), 0), u"Name");
  EXPECT_EQ(DisplayName(set.Get(), 80), u"Edit Project");
  // EditTargets, dispid 5, has no display name and reads the same as the unknown dispid 90.
  EXPECT_EQ(DisplayName(set.Get(), 5), u"(none)");  // EditTargets
  EXPECT_EQ(DisplayName(set.Get(), 90), u"(none)");
}

TEST_F(ProjectFamily, EditProjectOffersItsThreeLevels) {
  ASSERT_TRUE(language_.loaded());
  ComPtr<PermsProject> set;
  ASSERT_EQ(PermsProject::CreateObject(&set), S_OK);
  const Choices choices = PredefinedStrings(set.Get(), 80);
  ASSERT_EQ(choices.result, S_OK);
  EXPECT_EQ(choices.texts,
            (std::vector<std::u16string>{u"1 - Read only", u"2 - Edit", u"3 - Full control"}));
  // The cookies are the stored levels: 0, 1 and 99, the level that ertAdmin sets.
  EXPECT_EQ(choices.cookies, (std::vector<DWORD>{0, 1, 99}));
  // Only EditProject, dispid 80, offers a list.
  for (DISPID other : {0, 1, 5, 70}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(PredefinedStrings(set.Get(), other).result, E_NOTIMPL);
  }
  Bstr text;
  CLSID page{};
  Variant value;
  // Dispid 80 supports listing its choices but no display string, property page or
  // predefined-value lookup.
  EXPECT_EQ(set->GetDisplayString(80, text.Out()), E_NOTIMPL);
  EXPECT_EQ(set->MapPropertyToPage(80, &page), E_NOTIMPL);
  EXPECT_EQ(set->GetPredefinedValue(80, 1, value.Get()), E_NOTIMPL);
  // The text array, the cookie array, then one allocation per text.
  ExpectEachAllocationFailureHandled(set.Get(), 80, 5);
}

}  // namespace
}  // namespace perms_test
