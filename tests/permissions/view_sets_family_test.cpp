// The two operator-view sets as permission queries and the inspector use them: constructor
// values, Reset presets, Clone, Merge (booleans only granted, the level only raised), the class
// they report, their display names and help topics.
#include <gtest/gtest.h>

#include "tests/permissions/view_sets_support.h"

namespace perms_test {
namespace {

// Runs each test once for kOrlith and once for kView.
class ViewSetFamily : public testing::TestWithParam<ViewSetShape> {
 protected:
  LanguageLibrary language_;
};

TEST_P(ViewSetFamily, ANewSetHoldsTheEveryoneRightsAndIsDirty) {
  const ViewSetShape& shape = GetParam();
  ComPtr<IZARACPermsObj> set = NewViewSet(shape);
  // A new set holds the ertEveryone preset: every boolean T and level 1.
  EXPECT_EQ(ReadRights(shape, set.Get()), AllRights(shape, T, 1));
  EXPECT_EQ(PersistOf(set.Get())->IsDirty(), S_OK);
  EXPECT_EQ(IsLoaded(set.Get()), S_FALSE);
  // An unattached new set has no name, which NameOf reads as "(null)".
  EXPECT_EQ(NameOf(set.Get()), u"(null)");
  CLSID clsid = GUID_NULL;
  ASSERT_EQ(PersistOf(set.Get())->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, shape.clsid);
}

TEST_P(ViewSetFamily, ResetGivesThePresetOrRefusesTheType) {
  const ViewSetShape& shape = GetParam();
  const ViewRights start = Pattern(shape, 42);
  const struct {
    LONG type;
    HRESULT result;
    ViewRights expected;
  } cases[] = {
      {ertNone, E_FAIL, start},
      {ertDeleted, S_OK, AllRights(shape, 0, 1)},
      {ertAdmin, S_OK, AllRights(shape, T, 999)},
      {ert_Admin, S_OK, AllRights(shape, T, 999)},
      {ertEveryone, S_OK, AllRights(shape, T, 1)},
      {5, E_FAIL, start},
      {-1, E_FAIL, start},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ComPtr<IZARACPermsObj> set = LoadedViewSet(shape, start);  // clean after the load
    EXPECT_EQ(set->Reset(static_cast<eResetType>(c.type)), c.result);
    EXPECT_EQ(ReadRights(shape, set.Get()), c.expected);
    // Reset does not mark the set dirty, even when it changes every right.
    EXPECT_EQ(PersistOf(set.Get())->IsDirty(), S_FALSE);
  }
}

TEST_P(ViewSetFamily, CloneIsAnUnattachedSetWithTheSameNameAndRights) {
  const ViewSetShape& shape = GetParam();
  const ViewRights rights = Pattern(shape, 1000);  // a clone takes levels out of range too
  ComPtr<IZARACPermsObj> set = LoadedViewSet(shape, rights, u"Ops");
  ComPtr<TestParent> parent;
  ASSERT_EQ(TestParent::CreateObject(&parent), S_OK);
  // Attaching the original to a parent shows that the copy does not inherit the attachment.
  ASSERT_EQ(set->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent.Get())), S_OK);

  ComPtr<IZARACPermsObj> copy;
  ASSERT_EQ(set->Clone(copy.GetAddressOf()), S_OK);
  ASSERT_TRUE(copy);
  // The copy is a separate object, not the original with another reference.
  EXPECT_NE(copy.Get(), set.Get());
  EXPECT_EQ(ReadRights(shape, copy.Get()), rights);
  EXPECT_EQ(NameOf(copy.Get()), u"Ops");
  CLSID clsid = GUID_NULL;
  ASSERT_EQ(PersistOf(copy.Get())->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, shape.clsid);
  // Unattached: every value is taken unchecked.
  EXPECT_EQ(PutLevel(copy.Get(), 0), S_OK);
  EXPECT_EQ(Level(copy.Get()), 0);
  // Shuts down the original, which was attached to the parent.
  set->Shutdown();
}

// Levels 7 and 2 put the source's level 3 below and then above the target's, so both sides of the
// comparison are tested.
TEST_P(ViewSetFamily, MergeGrantsBooleansAndRaisesTheLevelOnly) {
  const ViewSetShape& shape = GetParam();
  ViewRights given = AllRights(shape, 0, 3);
  given.booleans[0] = T;
  given.booleans[2] = 1;
  ComPtr<IZARACPermsObj> source = LoadedViewSet(shape, given);

  for (LONG target_level : {7, 2}) {
    SCOPED_TRACE(target_level);
    ComPtr<IZARACPermsObj> target = NewViewSet(shape);
    ViewRights held = AllRights(shape, 0, target_level);
    // booleans[1] is set only on the target, so it checks that the source's 0 never clears a
    // right.
    held.booleans[1] = T;
    held.booleans[2] = T;
    WriteRights(shape, target.Get(), held);
    ASSERT_EQ(source->Merge(target.Get()), S_OK);

    ViewRights expected = held;
    expected.booleans[0] = T;
    expected.booleans[2] = 1;  // a granted value is put as it is
    // Example: source level 3 against target 7 keeps 7; against target 2 the level is raised to 3.
    expected.level = target_level == 7 ? 7 : 3;
    EXPECT_EQ(ReadRights(shape, target.Get()), expected);
  }
  // A target of the other operator-view class is left alone.
  ComPtr<IZARACPermsObj> other = NewViewSet(shape.replaces_name ? kView : kOrlith);
  EXPECT_EQ(source->Merge(other.Get()), S_OK);
  // The other class's set keeps its new-set level of 1.
  EXPECT_EQ(Level(other.Get()), 1);
  // A null target is accepted as a no-op.
  EXPECT_EQ(source->Merge(nullptr), S_OK);
}

INSTANTIATE_TEST_SUITE_P(Sets, ViewSetFamily, testing::Values(kOrlith, kView),
                         [](const auto& info) { return std::string(info.param.name); });

// Returns the custom-edit interface of the set; it uses EXPECT because the function returns a
// value.
ComPtr<IZARPropertyInspectorCustomEdit> CustomEditOf(IZARACPermsObj* set) {
  ComPtr<IZARPropertyInspectorCustomEdit> custom;
  EXPECT_EQ(ComQuery(static_cast<IUnknown*>(set), &custom), S_OK);
  return custom;
}

TEST(ViewSetNames, TheViewNamesItsPropertiesAndDispidZero) {
  LanguageLibrary language;
  ASSERT_TRUE(language.loaded());
  ComPtr<IZARACPermsObj> set = NewViewSet(kView);
  const struct {
    DISPID id;
    const char16_t* name;  // null: no display name
  } cases[] = {
      {0, u"Name"},         {1, u"Edit Panels"},   {3, u"Edit Logging"},
      {4, u"Edit Alarming"}, {5, u"Edit PLC Drivers"}, {6, nullptr},
      {7, u"Runtime Level"}, {8, u"Open Windows at Runtime"}, {21, u"Change Data"},
      {22, nullptr},        {-1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    Bstr text;
    // The sentinel 7 shows that the call always writes `found`, as 1 or 0.
    LONG found = 7;
    ASSERT_EQ(CustomEditOf(set.Get())->GetCustomPropertyName(nullptr, c.id, text.Out(), &found),
              S_OK);
    EXPECT_EQ(found, c.name != nullptr ? 1 : 0);
    // An unnamed dispid gives empty text, with S_OK and `found` 0, not an error.
    EXPECT_EQ(text.View(), c.name != nullptr ? c.name : u"");
  }
}

TEST(ViewSetNames, OrlithKeepsTheDefaultNames) {
  LanguageLibrary language;
  ComPtr<IZARACPermsObj> set = NewViewSet(kOrlith);
  for (DISPID id : {0, 1, 7, 21}) {
    Bstr text;
    LONG found = 7;
    ASSERT_EQ(CustomEditOf(set.Get())->GetCustomPropertyName(nullptr, id, text.Out(), &found),
              S_OK);
    // kOrlith names none of its properties, so the inspector falls back to the properties' own
    // names.
    EXPECT_EQ(found, 0) << id;
  }
}

TEST(ViewSetHelp, EachSetShowsItsOwnTopics) {
  LanguageLibrary language;
  const struct {
    const ViewSetShape* shape;
    LONG topic;
    LONG companion;
    std::vector<std::pair<LONG, LONG>> properties;  // dispid, topic
  } cases[] = {
      {&kOrlith, 3320, 3360, {{1, 3024}, {6, 3021}, {7, 3035}, {14, 3040}, {21, 3039}, {22, 0}}},
      {&kView,
       3321,
       3080,
       {{1, 3081}, {3, 3083}, {4, 3084}, {5, 0}, {7, 3085}, {21, 3089}, {6, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape->name);
    ComPtr<IZARACPermsObj> set = NewViewSet(*c.shape);
    ComPtr<TestHelp> help;
    ASSERT_EQ(TestHelp::CreateObject(&help), S_OK);
    // One help object receives all the calls, and each call adds one entry to `shown` in call
    // order.
    IUnknown* helper = static_cast<IZARHelp*>(help.Get());
    ASSERT_EQ(set->ShowHelp(helper), S_OK);
    ASSERT_EQ(set->ShowCompanionHelp(helper), S_OK);
    for (const auto& [id, topic] : c.properties) {
      ASSERT_EQ(set->ShowCompanionHelpProp(helper, id), S_OK);
    }
    // Entry 0 comes from ShowHelp and entry 1 from ShowCompanionHelp; after those there is one
    // entry per property.
    ASSERT_EQ(help->shown.size(), 2 + c.properties.size());
    EXPECT_EQ(help->shown[0].file, u"VIZor.chm");
    EXPECT_EQ(help->shown[0].topic, c.topic);
    EXPECT_EQ(help->shown[1].file, u"VEDUZar.chm");
    EXPECT_EQ(help->shown[1].topic, c.companion);
    for (size_t i = 0; i < c.properties.size(); ++i) {
      // Properties with topic 0 have no help topic of their own but still add an entry.
      EXPECT_EQ(help->shown[2 + i].topic, c.properties[i].second) << c.properties[i].first;
    }
  }
}

}  // namespace
}  // namespace perms_test
