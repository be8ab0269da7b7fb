// The custom-project set's fifty levels as a group's record and permission queries use them:
// the constructor's level 1, the presets of Reset, the one stream version and its layout, the
// stored name that always replaces the held one, and Merge, where the higher level wins.
#include <gtest/gtest.h>

#include <algorithm>

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_3rd_party.h"
#include "module/object_map.h"
#include "permissions/perms_3rd_party.h"
#include "permissions/perms_lm_manager.h"
#include "platform/automation/utf.h"
#include "tests/permissions/perms_test_support.h"

namespace perms_test {
namespace {

using IThirdParty = IZARACPerms3rdParty;
using Levels = std::vector<LONG>;
constexpr size_t kLevels = 50;

// OCPerms1 to OCPerms50: the stream order is the dispatch order.
const std::pair<HRESULT (IThirdParty::*)(LONG*), HRESULT (IThirdParty::*)(LONG)> kAccessors[] = {
#define GATRIX_TEST_ACCESSORS(N) {&IThirdParty::get_OCPerms##N, &IThirdParty::put_OCPerms##N},
    GATRIX_OC_PERMS(GATRIX_TEST_ACCESSORS)
#undef GATRIX_TEST_ACCESSORS
};
static_assert(std::size(kAccessors) == kLevels);

Levels ReadLevels(IThirdParty* set) {
  Levels levels;
  for (const auto& [get, put] : kAccessors) {
    LONG value = -77;
    EXPECT_EQ((set->*get)(&value), S_OK);
    levels.push_back(value);
  }
  return levels;
}

void WriteLevels(IThirdParty* set, const Levels& levels) {
  for (size_t i = 0; i < levels.size(); ++i) {
    ASSERT_EQ((set->*kAccessors[i].second)(levels[i]), S_OK) << i;
  }
}

// Fifty levels that differ from each other and from every preset, negative ones included.
Levels Distinct(LONG base) {
  Levels levels;
  for (size_t i = 0; i < kLevels; ++i) levels.push_back(base + static_cast<LONG>(i) * 37 - 900);
  return levels;
}

ComPtr<Perms3rdParty> NewSet() {
  ComPtr<Perms3rdParty> set;
  EXPECT_EQ(Perms3rdParty::CreateObject(&set), S_OK);
  return set;
}

uint64_t Position(IStream* stream) {
  ULARGE_INTEGER position{};
  stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &position);
  return position.QuadPart;
}

std::vector<uint8_t> Saved(Perms3rdParty* set) {
  ComPtr<IStream> out = StreamOf({});
  EXPECT_EQ(set->Save(out.Get(), FALSE), S_OK);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(GetMemoryStreamBytes(out.Get(), &bytes), S_OK);
  return bytes;
}

// A record: version, name (null: the 0 count), then `levels`.
std::vector<uint8_t> LevelsRecord(uint32_t version, const char16_t* name, const Levels& levels) {
  Bytes bytes;
  bytes.U32(version);
  if (name == nullptr) {
    bytes.U32(0);
  } else {
    bytes.Text(name);
  }
  for (LONG level : levels) bytes.U32(static_cast<uint32_t>(level));
  return bytes.get();
}

class Perms3rdPartyFamily : public ExtensionLanguageTest {};

TEST_F(Perms3rdPartyFamily, ANewSetGrantsLevelOneEverywhereAndIsDirty) {
  ComPtr<Perms3rdParty> set = NewSet();
  EXPECT_EQ(ReadLevels(set.Get()), Levels(kLevels, 1));
  EXPECT_EQ(set->IsDirty(), S_OK);
  EXPECT_EQ(set->IsLoaded(), S_FALSE);
  EXPECT_EQ(NameOf(set.Get()), u"(null)");
  CLSID clsid{};
  ASSERT_EQ(set->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_ZARACPerms3rdParty);
}

TEST_F(Perms3rdPartyFamily, ResetGivesThePresetOrRefusesTheType) {
  const Levels start = Distinct(0);
  const struct {
    LONG type;
    HRESULT result;
    Levels expected;
  } cases[] = {
      {ertNone, E_FAIL, start},
      {ertDeleted, S_OK, Levels(kLevels, 0)},
      {ertAdmin, S_OK, Levels(kLevels, 65535)},
      {ert_Admin, S_OK, Levels(kLevels, 65535)},
      {ertEveryone, S_OK, Levels(kLevels, 0)},
      {5, E_FAIL, start},
      {-1, E_FAIL, start},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ComPtr<Perms3rdParty> set = NewSet();
    WriteLevels(set.Get(), start);
    ASSERT_EQ(set->Save(StreamOf({}).Get(), FALSE), S_OK);
    EXPECT_EQ(set->Reset(static_cast<eResetType>(c.type)), c.result);
    EXPECT_EQ(ReadLevels(set.Get()), c.expected);
    EXPECT_EQ(set->IsDirty(), S_FALSE);  // a reset leaves the flag alone
  }
}

// Every version into sets reset both ways, of the administrators group and of another one: only
// version 1 carries more than its version word, and only it replaces the name and clears the
// dirty flag. The administrators group reads exactly like any other.
TEST_F(Perms3rdPartyFamily, EachStoredVersionIsReadByTheOneVersionRule) {
  const Levels stored = Distinct(5);
  for (uint32_t version : {0u, 1u, 2u}) {
    for (const char16_t* group : {u"Engineers", u"Administrators"}) {
      for (eResetType preset : {ertDeleted, ertAdmin}) {
        SCOPED_TRACE(testing::Message() << "version " << version << ", preset " << preset << ", "
                                        << Utf16ToUtf8(group));
        ComPtr<TestParent> parent;
        ASSERT_EQ(TestParent::CreateObject(&parent), S_OK);
        parent->group = group;
        ComPtr<Perms3rdParty> set = NewSet();
        ASSERT_EQ(set->Reset(preset), S_OK);
        Bstr name(u"Custom Projects");
        ASSERT_EQ(set->put_Name(name.Get()), S_OK);
        ASSERT_EQ(set->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent.Get())),
                  S_OK);

        ComPtr<IStream> stream = StreamOf(LevelsRecord(version, u"Stored", stored));
        ASSERT_EQ(set->Load(stream.Get()), S_OK);
        EXPECT_EQ(set->IsLoaded(), S_OK);
        const bool read = version == 1;
        EXPECT_EQ(Position(stream.Get()), read ? 4u + 18u + 200u : 4u);
        EXPECT_EQ(ReadLevels(set.Get()),
                  read ? stored : Levels(kLevels, preset == ertAdmin ? 65535 : 0));
        EXPECT_EQ(NameOf(set.Get()), read ? u"Stored" : u"Custom Projects");
        EXPECT_EQ(set->IsDirty(), read ? S_FALSE : S_OK);
        set->Shutdown();
      }
    }
  }
}

TEST_F(Perms3rdPartyFamily, TheStoredNameReplacesTheHeldOneEvenWhenNullOrEmpty) {
  ComPtr<TestParent> parent;
  ASSERT_EQ(TestParent::CreateObject(&parent), S_OK);
  Bytes empty_name;  // count 2: only the terminator
  empty_name.U32(1).U32(2).U16(0);
  for (int i = 0; i < 50; ++i) empty_name.U32(3);
  for (const std::vector<uint8_t>& record :
       {LevelsRecord(1, nullptr, Levels(kLevels, 3)), empty_name.get()}) {
    ComPtr<Perms3rdParty> set = NewSet();
    Bstr name(u"Custom Projects");
    ASSERT_EQ(set->put_Name(name.Get()), S_OK);
    ASSERT_EQ(set->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent.Get())),
              S_OK);
    ASSERT_EQ(set->Load(StreamOf(record).Get()), S_OK);
    EXPECT_EQ(NameOf(set.Get()), u"(null)");
    EXPECT_EQ(ReadLevels(set.Get()), Levels(kLevels, 3));
    set->Shutdown();
  }
}

TEST_F(Perms3rdPartyFamily, SaveWritesVersionOneTheNameAndTheFiftyLevels) {
  ComPtr<Perms3rdParty> set = NewSet();
  Bstr name(u"CP");
  ASSERT_EQ(set->put_Name(name.Get()), S_OK);
  Levels levels(kLevels, 1);
  levels[0] = 0;
  levels[1] = -1;
  levels[12] = 65535;
  levels[13] = 0x01020304;
  levels[49] = 7;
  WriteLevels(set.Get(), levels);

  std::vector<uint8_t> expected = {
      0x01, 0x00, 0x00, 0x00,                                // version 1
      0x06, 0x00, 0x00, 0x00, 'C', 0x00, 'P', 0x00, 0, 0,    // name
      0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,        // OCPerms1, OCPerms2
  };
  for (int n = 3; n <= 12; ++n) expected.insert(expected.end(), {0x01, 0x00, 0x00, 0x00});
  expected.insert(expected.end(), {0xFF, 0xFF, 0x00, 0x00,    // OCPerms13
                                   0x04, 0x03, 0x02, 0x01});  // OCPerms14
  for (int n = 15; n <= 49; ++n) expected.insert(expected.end(), {0x01, 0x00, 0x00, 0x00});
  expected.insert(expected.end(), {0x07, 0x00, 0x00, 0x00});  // OCPerms50
  ASSERT_EQ(expected.size(), 4u + 10u + 200u);

  EXPECT_EQ(Saved(set.Get()), expected);
  EXPECT_EQ(set->IsDirty(), S_FALSE);
  ULARGE_INTEGER size{};
  ASSERT_EQ(set->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size.QuadPart, expected.size()) << "exactly what Save wrote";
}

// A record of any version, loaded and saved twice, gives the same bytes both times, so the data
// set's own round trip stays meaningful; a version-1 record comes back as it was.
TEST_F(Perms3rdPartyFamily, LoadSaveLoadSaveWritesTheSameBytesTwice) {
  for (uint32_t version : {0u, 1u, 2u}) {
    SCOPED_TRACE(version);
    const std::vector<uint8_t> record = LevelsRecord(version, u"Stored", Distinct(11));
    ComPtr<Perms3rdParty> first = NewSet();
    ASSERT_EQ(first->Load(StreamOf(record).Get()), S_OK);
    const std::vector<uint8_t> once = Saved(first.Get());
    ComPtr<Perms3rdParty> second = NewSet();
    ASSERT_EQ(second->Load(StreamOf(once).Get()), S_OK);
    EXPECT_EQ(Saved(second.Get()), once);
    if (version == 1) {
      EXPECT_EQ(once, record);
    }
  }
}

TEST_F(Perms3rdPartyFamily, AFailedLoadChangesNothing) {
  const std::vector<uint8_t> whole = LevelsRecord(1, u"Stored", Distinct(2));
  Bytes odd_name;  // a string byte count that no writer produces
  odd_name.U32(1).U32(3).U16('M').U16(0);
  const std::vector<std::vector<uint8_t>> damaged = {
      {1, 0},                                                     // cut in the version
      std::vector<uint8_t>(whole.begin(), whole.begin() + 10),    // cut in the name
      std::vector<uint8_t>(whole.begin(), whole.begin() + 4 + 18 + 4 * 13 + 2),  // in OCPerms14
      std::vector<uint8_t>(whole.begin(), whole.end() - 1),       // in OCPerms50
      odd_name.get(),
  };
  for (const char16_t* group : {u"Engineers", u"Administrators"}) {
    for (const std::vector<uint8_t>& bytes : damaged) {
      SCOPED_TRACE(testing::Message() << Utf16ToUtf8(group) << ", " << bytes.size() << " bytes");
      ComPtr<TestParent> parent;
      ASSERT_EQ(TestParent::CreateObject(&parent), S_OK);
      parent->group = group;
      ComPtr<Perms3rdParty> set = NewSet();
      Bstr name(u"Custom Projects");
      ASSERT_EQ(set->put_Name(name.Get()), S_OK);
      ASSERT_EQ(set->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent.Get())),
                S_OK);
      EXPECT_TRUE(FAILED(set->Load(StreamOf(bytes).Get())));
      EXPECT_EQ(ReadLevels(set.Get()), Levels(kLevels, 1));
      EXPECT_EQ(NameOf(set.Get()), u"Custom Projects");
      EXPECT_EQ(set->IsLoaded(), S_FALSE);
      EXPECT_EQ(set->IsDirty(), S_OK);
      set->Shutdown();
    }
  }
}

TEST_F(Perms3rdPartyFamily, MergePutsALevelOnlyWhereTheTargetsIsLower) {
  // OCPerms3 = 2 into 5 stays 5, into 0 becomes 2; equal levels and every other level stay.
  ComPtr<Perms3rdParty> source = NewSet();
  Levels from = Distinct(0);
  from[2] = 2;
  WriteLevels(source.Get(), from);
  for (LONG target_level : {5, 0, 2}) {
    SCOPED_TRACE(target_level);
    ComPtr<Perms3rdParty> target = NewSet();
    Levels to = Distinct(1);  // each one above its counterpart in `from`
    to[2] = target_level;
    to[40] = from[40] - 100;
    WriteLevels(target.Get(), to);
    ASSERT_EQ(source->Merge(target.Get()), S_OK);
    Levels expected = to;
    expected[2] = std::max<LONG>(target_level, 2);
    expected[40] = from[40];
    EXPECT_EQ(ReadLevels(target.Get()), expected);
  }
  // A target of another kind is left alone.
  ComPtr<PermsLMManager> other;
  ASSERT_EQ(PermsLMManager::CreateObject(&other), S_OK);
  EXPECT_EQ(source->Merge(other.Get()), S_OK);
}

TEST_F(Perms3rdPartyFamily, CloneCopiesNameAndLevelsIntoAnUnattachedSet) {
  ComPtr<TestParent> parent;
  ASSERT_EQ(TestParent::CreateObject(&parent), S_OK);
  ComPtr<Perms3rdParty> set = NewSet();
  Bstr name(u"Custom Projects");
  ASSERT_EQ(set->put_Name(name.Get()), S_OK);
  WriteLevels(set.Get(), Distinct(3));
  ASSERT_EQ(set->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent.Get())), S_OK);

  ComPtr<IZARACPermsObj> copy;
  ASSERT_EQ(set->Clone(copy.GetAddressOf()), S_OK);
  ComPtr<IThirdParty> levels;
  ASSERT_EQ(ComQuery(copy.Get(), &levels), S_OK);
  EXPECT_EQ(ReadLevels(levels.Get()), Distinct(3));
  Bstr copied;
  ASSERT_EQ(copy->get_Name(copied.Out()), S_OK);
  EXPECT_EQ(copied.View(), u"Custom Projects");
  // Unattached: it takes any value and may be renamed.
  EXPECT_EQ(levels->put_OCPerms9(-5), S_OK);
  Bstr other(u"Other");
  EXPECT_EQ(copy->put_Name(other.Get()), S_OK);
  set->Shutdown();
}

TEST_F(Perms3rdPartyFamily, TheObjectMapLetsAnotherObjectAggregateTheSet) {
  ComPtr<TestParent> outer;  // any object serves as the outer one
  ASSERT_EQ(TestParent::CreateObject(&outer), S_OK);
  IUnknown* outer_unknown = static_cast<IZARACPermsSink*>(outer.Get());
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(GetObjectMapClassObject(*FindObjectMapEntry(CLSID_ZARACPerms3rdParty),
                                    IidOf<IClassFactory>(), factory.ReleaseAndGetVoidAddress()),
            S_OK);
  ComPtr<IUnknown> inner;
  ASSERT_EQ(factory->CreateInstance(outer_unknown, IidOf<IUnknown>(),
                                    inner.ReleaseAndGetVoidAddress()),
            S_OK);
  ComPtr<IThirdParty> levels;
  ASSERT_EQ(ComQuery(inner.Get(), &levels), S_OK);
  EXPECT_EQ(ReadLevels(levels.Get()), Levels(kLevels, 1));
  // The set's interfaces answer for the outer object.
  ComPtr<IUnknown> identity;
  ASSERT_EQ(ComQuery(levels.Get(), &identity), S_OK);
  EXPECT_EQ(identity.Get(), outer_unknown);
}

}  // namespace
}  // namespace perms_test
