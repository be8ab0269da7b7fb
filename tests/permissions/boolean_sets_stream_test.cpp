// The boolean-only sets on their streams: which versions each reads and how far, what it derives
// for the rights an older version lacks, the name rules, the dirty and loaded flags, the load
// trace of the Durodode set, the one layout Save writes, and loads that fail.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/utf.h"
#include "platform/system/trace.h"
#include "tests/permissions/boolean_sets_support.h"

namespace perms_test {
namespace {

constexpr char16_t kAdministrators[] = u"Administrators";
constexpr char16_t kEngineers[] = u"Engineers";

// A set named "Preset" attached to a group's node, and what its loads send to the trace.
class AttachedSet {
 public:
  AttachedSet(const BoolSetKind& kind, std::u16string group, eResetType preset)
      : kind_(kind), trace_([this](std::string_view text) { traced_.emplace_back(text); }) {
    EXPECT_EQ(TestParent::CreateObject(&parent_), S_OK);
    // The group is set before Initialize attaches the set, so it is in place when the set reads it
    // during a load.
    parent_->group = std::move(group);
    set_ = NewBoolSet(kind);
    // The preset fills every right before any load: all false for ertDeleted and all granted for
    // ertAdmin, as the version test's expectations show.
    EXPECT_EQ(set_->Reset(preset), S_OK);
    Bstr name(u"Preset");
    EXPECT_EQ(set_->put_Name(name.Get()), S_OK);
    // The parent is passed as the set's sink; the set is attached but not yet loaded.
    EXPECT_EQ(set_->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent_.Get())),
              S_OK);
    persist_ = As<IPersistStream>(set_.Get());
  }
  // Shutdown runs before the ComPtr members release the set and parent.
  ~AttachedSet() { set_->Shutdown(); }

  // Loads `bytes`, noting how many of them the set read.
  HRESULT Load(const std::vector<uint8_t>& bytes) {
    ComPtr<IStream> stream = StreamOf(bytes);
    const HRESULT hr = persist_->Load(stream.Get());
    // The stream position is taken even when Load fails, so tests can see how far a failed read
    // got.
    consumed_ = StreamPosition(stream.Get());
    return hr;
  }
  std::vector<uint8_t> Save() { return SavedBytes(persist_.Get()); }
  Rights rights() { return kind_.read(set_.Get()); }
  std::u16string name() { return NameOf(set_.Get()); }
  HRESULT IsLoaded() { return perms_test::IsLoaded(set_.Get()); }
  HRESULT IsDirty() { return persist_->IsDirty(); }
  uint64_t consumed() const { return consumed_; }
  const std::vector<std::string>& traced() const { return traced_; }

 private:
  const BoolSetKind& kind_;
  std::vector<std::string> traced_;
  ScopedTraceSink trace_;
  ComPtr<TestParent> parent_;
  ComPtr<IZARACPermsObj> set_;
  ComPtr<IPersistStream> persist_;
  uint64_t consumed_ = 0;
};

// A record: the version, the name, then the stored rights.
std::vector<uint8_t> BoolSetRecord(uint32_t version, std::u16string_view name,
                                   const Rights& rights) {
  // Text writes a 32-bit byte count that includes the terminator, then the UTF-16 units and the
  // terminator, so "Stored" takes 4 + 14 = 18 bytes.
  Bytes bytes;
  bytes.U32(version).Text(name);
  // VARIANT_BOOL is signed, so a granted right (-1) is stored as 0xFFFF.
  for (VARIANT_BOOL right : rights) bytes.U16(static_cast<uint16_t>(right));
  return bytes.get();
}

// How far each stored version is read: the rights it holds (0 with `name` false: nothing after
// the version word).
struct VersionCase {
  const BoolSetKind* kind;
  uint32_t version;
  size_t fields;
  // When name is true, the set read the name and then `fields` rights.
  bool name;
};

// Unsupported versions (0 everywhere, and 2 for Quend and Kelvane) stop after the version word.
// Durodode reads 5 rights at version 1, 7 at version 2 and 8 at version 3. Version 4 is read like
// 3.
const VersionCase kVersionCases[] = {
    {&QuendKind(), 0, 0, false},      {&QuendKind(), 1, 10, true},
    {&QuendKind(), 2, 0, false},      {&KelvaneKind(), 0, 0, false},
    {&KelvaneKind(), 1, 4, true},     {&KelvaneKind(), 2, 0, false},
    {&DurododeKind(), 0, 0, false},   {&DurododeKind(), 1, 5, true},
    {&DurododeKind(), 2, 7, true},    {&DurododeKind(), 3, 8, true},
    {&DurododeKind(), 4, 8, true},
};

// Quend and Durodode let a stored name replace any name the set already has. Kelvane keeps a name
// it already holds and takes the stored one only when it has none.
bool Replaces(const BoolSetKind& kind) { return &kind != &KelvaneKind(); }

class BooleanSetStream : public testing::Test {
 protected:
  // Each test stops before running if the language library did not load.
  void SetUp() override { ASSERT_TRUE(language_.loaded()); }
  LanguageLibrary language_;
};

TEST_F(BooleanSetStream, EachVersionReadsItsOwnFieldsIntoSetsPresetBothWays) {
  for (const VersionCase& c : kVersionCases) {
    const BoolSetKind& kind = *c.kind;
    for (const std::u16string group : {kAdministrators, kEngineers}) {
      for (eResetType preset : {ertDeleted, ertAdmin}) {
        SCOPED_TRACE(kind.label + " version " + std::to_string(c.version) +
                     (group == kAdministrators ? " adm." : " other") +
                     (preset == ertDeleted ? " deleted" : " admin"));
        const bool administrators = group == kAdministrators;
        // Distinct values show the order; zeros show that a granted preset is overwritten.
        Rights stored(kind.count() + 1);
        for (size_t i = 0; i < stored.size(); ++i) {
          // With ertDeleted the values 1, 2, 3 and so on expose a right read into the wrong place.
          // With ertAdmin, zeros expose a granted preset that was overwritten.
          stored[i] = preset == ertDeleted ? static_cast<VARIANT_BOOL>(i + 1) : 0;
        }
        AttachedSet set(kind, group, preset);
        ASSERT_EQ(set.Load(BoolSetRecord(c.version, u"Stored", stored)), S_OK);

        // Quend version 1 reads 4 + 18 + 2 × 10 = 42 bytes and leaves the extra right unread. An
        // unsupported version reads only its 4-byte version.
        EXPECT_EQ(set.consumed(), c.name ? 4u + 18u + 2u * c.fields : 4u);
        // Rights a version does not hold keep the preset.
        Rights expected(kind.count(), preset == ertDeleted ? 0 : T);
        // Read values are kept as stored, not normalized, so 3 stays 3.
        for (size_t i = 0; i < c.fields; ++i) expected[i] = stored[i];
        // Stream indices 5 and 6 are LogicEdit and DataEdit, and 7 is Password.
        if (&kind == &DurododeKind()) {
          // LogicEdit and DataEdit came with version 2, Password with version 3.
          const VARIANT_BOOL derived = administrators ? T : 0;
          // The derived value replaces the preset even for the unsupported version 0. With
          // Engineers and an ertAdmin preset, a version-1 load ends with indices 5 to 7 at 0.
          if (c.version < 2) expected[5] = expected[6] = derived;
          if (c.version < 3) expected[7] = derived;
        }
        EXPECT_EQ(set.rights(), expected);
        // The name changes only when the name was read and the kind replaces names.
        const std::u16string name = c.name && Replaces(kind) ? u"Stored" : u"Preset";
        EXPECT_EQ(set.name(), name);
        // Even a load that stopped at an unsupported version counts as loaded.
        EXPECT_EQ(set.IsLoaded(), S_OK);
        // A load that read the name leaves the set clean; one that read only the version leaves it
        // dirty.
        EXPECT_EQ(set.IsDirty(), c.name ? S_FALSE : S_OK);

        std::vector<std::string> trace;
        // Only Durodode traces, once per load. The line names the resulting name and the group and
        // always reports version 3, whatever version was stored.
        if (&kind == &DurododeKind()) {
          trace.push_back("[AC] " + Utf16ToUtf8(name) + " group " +
                          Utf16ToUtf8(group) + " version 3 loaded.\n");
        }
        EXPECT_EQ(set.traced(), trace);
      }
    }
  }
}

TEST_F(BooleanSetStream, TheStoredNameReplacesOrIsKeptByTheClassRule) {
  // The current version of each kind, paired by index with kinds.
  const uint32_t kCurrent[] = {1, 3, 1};
  const BoolSetKind* kinds[] = {&QuendKind(), &DurododeKind(), &KelvaneKind()};
  Bytes no_name;  // byte count 0: a null name
  no_name.U32(0);
  Bytes empty_name;  // byte count 2: just the terminator
  // A byte count of 2 holds only the terminator, and the table expects it to load as a null name,
  // the same as count 0.
  empty_name.U32(2).U16(0);
  Bytes stored_name;
  stored_name.Text(u"Stored");
  const struct {
    bool named;  // the set holds "Preset" before the load
    std::vector<uint8_t> stored;
    std::u16string replaced;
    std::u16string kept;
  } cases[] = {
      {true, stored_name.get(), u"Stored", u"Preset"},
      {true, no_name.get(), u"(null)", u"Preset"},
      {true, empty_name.get(), u"(null)", u"Preset"},
      {false, stored_name.get(), u"Stored", u"Stored"},
      {false, empty_name.get(), u"(null)", u"(null)"},
  };
  for (size_t k = 0; k < 3; ++k) {
    const BoolSetKind& kind = *kinds[k];
    for (const auto& c : cases) {
      SCOPED_TRACE(kind.label + (c.named ? " named, " : " unnamed, ") +
                   std::to_string(c.stored.size()) + " name bytes");
      ComPtr<TestParent> parent;
      ASSERT_EQ(TestParent::CreateObject(&parent), S_OK);
      ComPtr<IZARACPermsObj> set = NewBoolSet(kind);
      // Unnamed cases leave the set with no name before the load.
      if (c.named) {
        Bstr name(u"Preset");
        ASSERT_EQ(set->put_Name(name.Get()), S_OK);
      }
      ASSERT_EQ(set->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent.Get())),
                S_OK);
      Bytes bytes;
      bytes.U32(kCurrent[k]);
      std::vector<uint8_t> record = bytes.get();
      record.insert(record.end(), c.stored.begin(), c.stored.end());
      // Zeroed rights for every field let the load succeed, so only the name handling is tested.
      record.resize(record.size() + 2 * kind.count(), 0);
      ComPtr<IPersistStream> persist = As<IPersistStream>(set.Get());
      ASSERT_EQ(persist->Load(StreamOf(record).Get()), S_OK);
      Bstr name;
      ASSERT_EQ(set->get_Name(name.Out()), S_OK);
      // A null BSTR is shown as "(null)" so it compares against the table.
      EXPECT_EQ(name.IsNull() ? u"(null)" : std::u16string(name.View()),
                Replaces(kind) ? c.replaced : c.kept);
      set->Shutdown();
    }
  }
}

TEST_F(BooleanSetStream, SaveWritesTheCurrentVersionNameAndRightsInStreamOrder) {
  const struct {
    const BoolSetKind* kind;
    std::u16string name;
    Rights rights;  // in stream order
    std::vector<uint8_t> expected;
  } cases[] = {
      {&QuendKind(),
       u"Quend",
       {T, 0, T, T, 0, 0, T, 0, 0, T},
       {0x01, 0x00, 0x00, 0x00,                                      // version 1
        0x0C, 0x00, 0x00, 0x00, 'Q', 0, 'u', 0, 'e', 0, 'n', 0, 'd', 0, 0, 0,  // name
        0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00,  // 1-5
        0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF}},  // 6-10
      {&DurododeKind(),
       u"Durodode",
       {T, 0, 0, T, T, 0, T, 0},  // Download, FileAccess, Forces, GoOnline, Upload, ...
       {0x03, 0x00, 0x00, 0x00,  // version 3
        0x12, 0x00, 0x00, 0x00, 'D', 0, 'u', 0, 'r', 0, 'o', 0, 'd', 0, 'o', 0, 'd', 0, 'e', 0,
        0, 0,                                                        // name
        0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,  // version-1 rights
        0x00, 0x00, 0xFF, 0xFF,                                      // LogicEdit, DataEdit
        0x00, 0x00}},                                                // Password
      {&KelvaneKind(),
       u"Kelvane",
       {0, T, T, 0},
       {0x01, 0x00, 0x00, 0x00,  // version 1
        0x10, 0x00, 0x00, 0x00, 'K', 0, 'e', 0, 'l', 0, 'v', 0, 'a', 0, 'n', 0, 'e', 0, 0, 0,
        0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind->label);
    ComPtr<IZARACPermsObj> set = NewBoolSet(*c.kind);
    Bstr name(c.name.c_str());
    ASSERT_EQ(set->put_Name(name.Get()), S_OK);
    // Rights are written in stream order, so the expected bytes list them in that order.
    WriteRights(*c.kind, set.Get(), c.rights);
    ComPtr<IPersistStream> persist = As<IPersistStream>(set.Get());
    // A new set with written rights starts dirty.
    EXPECT_EQ(persist->IsDirty(), S_OK);
    EXPECT_EQ(SavedBytes(persist.Get()), c.expected);
    // Saving clears the dirty flag.
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    ULARGE_INTEGER size{};
    ASSERT_EQ(persist->GetSizeMax(&size), S_OK);
    // For Quend the size is 4 + 4 + 12 + 20 = 40: version, byte count, "Quend" with terminator,
    // and ten rights.
    EXPECT_EQ(size.QuadPart, c.expected.size()) << "exactly what Save wrote";
  }
}

TEST_F(BooleanSetStream, LoadSaveLoadSaveWritesTheSameBytesTwice) {
  for (const VersionCase& c : kVersionCases) {
    const BoolSetKind& kind = *c.kind;
    for (const std::u16string group : {kAdministrators, kEngineers}) {
      SCOPED_TRACE(kind.label + " version " + std::to_string(c.version) +
                   (group == kAdministrators ? " adm." : " other"));
      Rights stored(kind.count() + 1);
      // Gives the pattern 0, T, T, 0 and so on, with an extra entry past the last right.
      for (size_t i = 0; i < stored.size(); ++i) stored[i] = i % 3 == 0 ? 0 : T;
      // The two sets start from opposite presets, so the second load must overwrite every right
      // for the bytes to match.
      AttachedSet first(kind, group, ertDeleted);
      ASSERT_EQ(first.Load(BoolSetRecord(c.version, u"Stored", stored)), S_OK);
      const std::vector<uint8_t> once = first.Save();
      ASSERT_GE(once.size(), 4u);
      // Save writes the current version whatever version was loaded, including the unsupported
      // ones.
      EXPECT_EQ(once[0], &kind == &DurododeKind() ? 3 : 1);  // the current version

      AttachedSet second(kind, group, ertAdmin);
      ASSERT_EQ(second.Load(once), S_OK);
      // The second load reads the saved record to its end, so Save writes nothing that Load skips.
      EXPECT_EQ(second.consumed(), once.size());
      // The second Save matches the first, including Durodode's derived rights.
      EXPECT_EQ(second.Save(), once);
    }
  }
}

TEST_F(BooleanSetStream, AFailedLoadChangesNothing) {
  for (const BoolSetKind* kind : {&QuendKind(), &DurododeKind(), &KelvaneKind()}) {
    // Records use each kind's current version so every field is read.
    const uint32_t version = kind == &DurododeKind() ? 3 : 1;
    const std::vector<uint8_t> whole = BoolSetRecord(version, u"Stored", Rights(kind->count(), T));
    // Offset 2 falls inside the version word. Offset 12 falls inside the name text, which runs
    // from byte 8 to byte 22.
    std::vector<std::vector<uint8_t>> cuts = {
        std::vector<uint8_t>(whole.begin(), whole.begin() + 2),   // inside the version
        std::vector<uint8_t>(whole.begin(), whole.begin() + 12),  // inside the name
        std::vector<uint8_t>(whole.begin(), whole.end() - 1),     // inside the last right
    };
    if (kind == &DurododeKind()) {  // after the version-1 rights, before LogicEdit
      // 4 + 18 + 10 = 32 is where the five version-1 rights end. A version-3 record cut there must
      // fail rather than load as if it were version 1.
      cuts.emplace_back(whole.begin(), whole.begin() + 4 + 18 + 10);
    }
    for (const std::u16string group : {kAdministrators, kEngineers}) {
      for (const std::vector<uint8_t>& cut : cuts) {
        SCOPED_TRACE(kind->label + " cut at " + std::to_string(cut.size()) +
                     (group == kAdministrators ? " adm." : " other"));
        AttachedSet set(*kind, group, ertDeleted);
        EXPECT_TRUE(FAILED(set.Load(cut)));
        EXPECT_LE(set.consumed(), cut.size());
        // A failed load keeps the preset's rights, keeps the name, stays unloaded and dirty, and
        // traces nothing.
        EXPECT_EQ(set.rights(), Rights(kind->count(), 0));
        EXPECT_EQ(set.name(), u"Preset");
        EXPECT_EQ(set.IsLoaded(), S_FALSE);
        EXPECT_EQ(set.IsDirty(), S_OK);
        EXPECT_TRUE(set.traced().empty());
      }
    }
  }
}

}  // namespace
}  // namespace perms_test
