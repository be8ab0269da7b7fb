// The two operator-view sets on their streams: only version 1 is read past its version word, the
// runtime level's rules for the administrators group and the others, each set's name rule, the
// one layout Save writes, and loads that fail without changing the set.
#include <gtest/gtest.h>

#include "tests/permissions/view_sets_support.h"

namespace perms_test {
namespace {

class ViewSetStream : public testing::TestWithParam<ViewSetShape> {
 protected:
  void SetUp() override { ASSERT_TRUE(language_.loaded()); }
  // A new set reset to `preset`, named when `name` is given, attached to `group`.
  ComPtr<IZARACPermsObj> Attached(eResetType preset, const char16_t* name,
                                  const char16_t* group) {
    ComPtr<IZARACPermsObj> set = NewViewSet(GetParam());
    EXPECT_EQ(set->Reset(preset), S_OK);
    if (name != nullptr) {
      Bstr text(name);
      EXPECT_EQ(set->put_Name(text.Get()), S_OK);
    }
    ComPtr<TestParent> parent;
    EXPECT_EQ(TestParent::CreateObject(&parent), S_OK);
    parent->group = group;
    EXPECT_EQ(set->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent.Get())),
              S_OK);
    attached_.push_back(set);
    return set;
  }
  void TearDown() override {
    for (auto& set : attached_) set->Shutdown();
  }
  size_t RightsBytes() const { return GetParam().booleans.size() * 2 + 4; }

  LanguageLibrary language_;
  std::vector<ComPtr<IZARACPermsObj>> attached_;
};

TEST_P(ViewSetStream, OnlyVersionOneIsReadPastItsVersionWord) {
  const ViewSetShape& shape = GetParam();
  const bool view = !shape.replaces_name;
  for (uint32_t version : {0u, 1u, 2u}) {
    for (bool administrators : {false, true}) {
      for (eResetType preset : {ertDeleted, ertAdmin}) {
        for (LONG stored_level : {0, 5}) {
          SCOPED_TRACE(testing::Message() << "version " << version << " administrators "
                                          << administrators << " preset " << preset << " level "
                                          << stored_level);
          ComPtr<IZARACPermsObj> set =
              Attached(preset, nullptr, administrators ? u"Administrators" : u"Engineers");
          const ViewRights stored = Pattern(shape, stored_level);
          Bytes bytes;
          bytes.U32(version).Text(u"Melcor");
          AppendRights(bytes, stored);
          ComPtr<IStream> stream = StreamOf(bytes.get());
          ASSERT_EQ(PersistOf(set.Get())->Load(stream.Get()), S_OK);

          ViewRights expected = preset == ertDeleted ? AllRights(shape, 0, 1)
                                                     : AllRights(shape, T, 999);
          if (version == 1) {
            expected = stored;
            if (administrators && (view || stored_level == 0)) {
              expected.level = 999;
            } else if (stored_level == 0) {
              expected.level = 1;
            }
          }
          EXPECT_EQ(ReadRights(shape, set.Get()), expected);
          EXPECT_EQ(StreamPosition(stream.Get()), version == 1 ? 4 + 18 + RightsBytes() : 4u);
          EXPECT_EQ(NameOf(set.Get()), version == 1 ? u"Melcor" : u"(null)");
          EXPECT_EQ(IsLoaded(set.Get()), S_OK);
          // Only a load that read the rights leaves the set clean.
          EXPECT_EQ(PersistOf(set.Get())->IsDirty(), version == 1 ? S_FALSE : S_OK);
        }
      }
    }
  }
}

TEST_P(ViewSetStream, TheStoredNameReplacesOrIsKeptAsTheSetSays) {
  const ViewSetShape& shape = GetParam();
  const struct {
    const char* what;
    std::vector<uint8_t> name_bytes;
    const char16_t* replaced;  // the name an attached set named "Old" then holds
  } cases[] = {
      {"a name", Bytes().Text(u"Melcor").get(), u"Melcor"},
      {"count 0", Bytes().U32(0).get(), u"(null)"},
      {"count 2", Bytes().U32(2).U16(0).get(), u"(null)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = Bytes().U32(1).get();
    bytes.insert(bytes.end(), c.name_bytes.begin(), c.name_bytes.end());
    Bytes rights;
    AppendRights(rights, Pattern(shape, 5));
    bytes.insert(bytes.end(), rights.get().begin(), rights.get().end());

    ComPtr<IZARACPermsObj> named = Attached(ertDeleted, u"Old", u"Engineers");
    ASSERT_EQ(PersistOf(named.Get())->Load(StreamOf(bytes).Get()), S_OK);
    EXPECT_EQ(NameOf(named.Get()), shape.replaces_name ? c.replaced : u"Old");

    // A set without a name takes the stored one under either rule.
    ComPtr<IZARACPermsObj> unnamed = Attached(ertDeleted, nullptr, u"Engineers");
    ASSERT_EQ(PersistOf(unnamed.Get())->Load(StreamOf(bytes).Get()), S_OK);
    EXPECT_EQ(NameOf(unnamed.Get()), c.replaced);
  }
}

TEST_P(ViewSetStream, LoadSaveLoadSaveWritesTheSameBytesTwice) {
  const ViewSetShape& shape = GetParam();
  for (uint32_t version : {0u, 1u, 2u}) {
    for (bool administrators : {false, true}) {
      SCOPED_TRACE(testing::Message() << "version " << version << " administrators "
                                      << administrators);
      const char16_t* group = administrators ? u"Administrators" : u"Engineers";
      Bytes bytes;
      bytes.U32(version).Text(u"Melcor");
      AppendRights(bytes, Pattern(shape, 0));
      std::vector<uint8_t> record = bytes.get();
      std::vector<std::vector<uint8_t>> saved;
      for (int round = 0; round < 3; ++round) {
        ComPtr<IZARACPermsObj> set = Attached(ertDeleted, nullptr, group);
        ASSERT_EQ(PersistOf(set.Get())->Load(StreamOf(record).Get()), S_OK);
        record = SavedBytes(set.Get());
        saved.push_back(record);
      }
      EXPECT_EQ(saved[2], saved[1]);
      // A record of another version lends the view's administrators nothing to lift to their
      // level until the set's own first save is read back; every other record is stable at once.
      const bool lifted_later = !shape.replaces_name && administrators && version != 1;
      EXPECT_EQ(saved[1] == saved[0], !lifted_later);
      if (lifted_later) {
        EXPECT_EQ(std::vector<uint8_t>(saved[1].end() - 4, saved[1].end()),
                  (std::vector<uint8_t>{0xE7, 0x03, 0, 0}));  // 999
      }
    }
  }
}

TEST_P(ViewSetStream, AShortOrDamagedRecordChangesNothing) {
  const ViewSetShape& shape = GetParam();
  Bytes whole;
  whole.U32(1).Text(u"Melcor");
  AppendRights(whole, Pattern(shape, 0));
  const std::vector<uint8_t>& all = whole.get();
  Bytes odd_name;  // a string byte count that no writer produces
  odd_name.U32(1).U32(3).U16('M').U16(0);
  const std::vector<std::vector<uint8_t>> records = {
      std::vector<uint8_t>(all.begin(), all.end() - 1),       // inside the level
      std::vector<uint8_t>(all.begin(), all.begin() + 4 + 18 + 3),  // inside a boolean
      std::vector<uint8_t>(all.begin(), all.begin() + 10),    // inside the name
      odd_name.get(),
      {1, 0},  // inside the version
  };
  for (bool administrators : {false, true}) {
    for (const std::vector<uint8_t>& record : records) {
      SCOPED_TRACE(testing::Message() << record.size() << " bytes, administrators "
                                      << administrators);
      ComPtr<IZARACPermsObj> set =
          Attached(ertAdmin, u"Old", administrators ? u"Administrators" : u"Engineers");
      EXPECT_TRUE(FAILED(PersistOf(set.Get())->Load(StreamOf(record).Get())));
      EXPECT_EQ(ReadRights(shape, set.Get()), AllRights(shape, T, 999));
      EXPECT_EQ(NameOf(set.Get()), u"Old");
      EXPECT_EQ(IsLoaded(set.Get()), S_FALSE);
      EXPECT_EQ(PersistOf(set.Get())->IsDirty(), S_OK);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, ViewSetStream, testing::Values(kOrlith, kView),
                         [](const auto& info) { return std::string(info.param.name); });

// Save writes version 1, the name, the booleans in stream order and the level last.
TEST(ViewSetSave, EachSetWritesItsOwnLayout) {
  LanguageLibrary language;
  const struct {
    const ViewSetShape* shape;
    std::vector<DISPID> granted;
    LONG level;
    std::vector<uint8_t> rights;  // the bytes after the name
  } cases[] = {
      // AccessEditor, EditAppScripts, RTWindowOpen and RTChangeData; level 300.
      {&kOrlith,
       {1, 6, 8, 21},
       300,
       {
           0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // AccessEditor ..
           0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // EditAppScripts ..
           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // RTViewDb ..
           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF,  // .. RTChangeData
           0x2C, 0x01, 0x00, 0x00,                                      // RuntimeLevel
       }},
      // EditPanels, EditAlarming (dispid 4, stored third), _RTWindowOpen and RTChangeData; 2.
      {&kView,
       {1, 4, 8, 21},
       2,
       {
           0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,  // EditPanels ..
           0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // _RTWindowOpen ..
           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // _RTViewAlarmLog ..
           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF,              // .. RTChangeData
           0x02, 0x00, 0x00, 0x00,                                      // RuntimeLevel
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape->name);
    ComPtr<IZARACPermsObj> set = NewViewSet(*c.shape);
    Bstr name(u"Ops");
    ASSERT_EQ(set->put_Name(name.Get()), S_OK);
    ASSERT_EQ(set->Reset(ertDeleted), S_OK);
    for (DISPID id : c.granted) ASSERT_EQ(PutProperty(set.Get(), id, VT_BOOL, T), S_OK);
    ASSERT_EQ(PutLevel(set.Get(), c.level), S_OK);

    std::vector<uint8_t> expected = {
        0x01, 0x00, 0x00, 0x00,                                // version 1
        0x08, 0x00, 0x00, 0x00, 'O', 0, 'p', 0, 's', 0, 0, 0,  // name
    };
    expected.insert(expected.end(), c.rights.begin(), c.rights.end());
    EXPECT_EQ(SavedBytes(set.Get()), expected);
    EXPECT_EQ(c.rights.size(), c.shape->booleans.size() * 2 + 4);
    EXPECT_EQ(PersistOf(set.Get())->IsDirty(), S_FALSE);
    ULARGE_INTEGER size{};
    ASSERT_EQ(PersistOf(set.Get())->GetSizeMax(&size), S_OK);
    EXPECT_EQ(size.QuadPart, expected.size()) << "exactly what Save wrote";
  }
}

}  // namespace
}  // namespace perms_test
