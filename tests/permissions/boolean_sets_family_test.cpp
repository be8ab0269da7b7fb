// The boolean-only sets as permission queries and the inspector use them: constructor values,
// Reset presets, Clone, Merge (which only grants), class identity, display names, help topics,
// and which of them an outer object may aggregate.
#include <gtest/gtest.h>

#include "platform/automation/utf.h"
#include "platform/com/guid.h"
#include "tests/permissions/boolean_sets_support.h"

namespace perms_test {
namespace {

// Holds the extension's language library for the whole test, so display names and other strings
// can be looked up.
class BooleanSetFamily : public testing::Test {
 protected:
  LanguageLibrary language_;
};

// A new set holds every right at the everyone value: T for Quend and 0 for Durodode and Kelvane.
// It reports dirty but not loaded. The sizes work out as Quend 4 + 4 + 2 × 10 = 28, Durodode 4 + 4
// + 2 × 8 = 24 and Kelvane 4 + 4 + 2 × 4 = 16.
TEST_F(BooleanSetFamily, ANewSetHoldsTheEveryoneRightsAndIsDirtyAndUnloaded) {
  const struct {
    const BoolSetKind* kind;
    VARIANT_BOOL everyone;
    const char* clsid;
    uint64_t size_max;
  } cases[] = {
      // The version, a null name, then two bytes a right.
      {&QuendKind(), T, "{2C2744E1-7738-11D1-A690-866B8BA82E74}", 4 + 4 + 20},
      {&DurododeKind(), 0, "{68C2E048-A32C-41CD-9ECF-42F3F45C3ECD}", 4 + 4 + 16},
      {&KelvaneKind(), 0, "{E8006263-9FD3-484E-B4D3-60FF4DDD589A}", 4 + 4 + 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind->label);
    ComPtr<IZARACPermsObj> set = NewBoolSet(*c.kind);
    EXPECT_EQ(c.kind->read(set.Get()), Rights(c.kind->count(), c.everyone));
    ComPtr<IPersistStream> persist = As<IPersistStream>(set.Get());
    EXPECT_EQ(persist->IsDirty(), S_OK);
    EXPECT_EQ(As<IZARACPermsObj_Priv>(set.Get())->IsLoaded(), S_FALSE);
    CLSID clsid = GUID_NULL;
    ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_EQ(FormatGuid(clsid), c.clsid);
    ULARGE_INTEGER size{};
    ASSERT_EQ(persist->GetSizeMax(&size), S_OK);
    EXPECT_EQ(size.QuadPart, c.size_max);  // no name yet
  }
}

// ertNone, 5 and -1 are refused with E_FAIL and the rights stay as they were. ertDeleted clears
// every right. Both admin types grant every right. ertEveryone grants all Quend rights and clears
// the others. The starting rights alternate T and 0, so both a kept right and a changed right are
// visible.
TEST_F(BooleanSetFamily, ResetGivesThePresetOrRefusesTheType) {
  const struct {
    LONG type;
    HRESULT result;
    // Quend, Durodode, Kelvane; -2 keeps the rights as they were.
    VARIANT_BOOL expected[3];
  } cases[] = {
      {ertNone, E_FAIL, {-2, -2, -2}},    {ertDeleted, S_OK, {0, 0, 0}},
      {ertAdmin, S_OK, {T, T, T}},        {ert_Admin, S_OK, {T, T, T}},
      {ertEveryone, S_OK, {T, 0, 0}},     {5, E_FAIL, {-2, -2, -2}},
      {-1, E_FAIL, {-2, -2, -2}},
  };
  for (size_t k = 0; k < 3; ++k) {
    const BoolSetKind& kind = *kBoolSetKinds[k];
    Rights start(kind.count());
    for (size_t i = 0; i < start.size(); ++i) start[i] = i % 2 == 0 ? T : 0;
    for (const auto& c : cases) {
      SCOPED_TRACE(kind.label + " type " + std::to_string(c.type));
      ComPtr<IZARACPermsObj> set = NewBoolSet(kind);
      WriteRights(kind, set.Get(), start);
      // Save with TRUE clears the dirty flag first, so the IsDirty check after Reset shows that
      // Reset itself does not mark the set dirty.
      ASSERT_EQ(As<IPersistStream>(set.Get())->Save(StreamOf({}).Get(), TRUE), S_OK);
      EXPECT_EQ(set->Reset(static_cast<eResetType>(c.type)), c.result);
      EXPECT_EQ(kind.read(set.Get()),
                c.expected[k] == -2 ? start : Rights(kind.count(), c.expected[k]));
      EXPECT_EQ(As<IPersistStream>(set.Get())->IsDirty(), S_FALSE);  // a reset leaves it alone
    }
  }
}

// Before cloning, the set is attached to a parent, and then changes to it are refused. The clone
// must be a distinct object with the same rights, the same name and the same class. It is not
// attached, so it accepts changes.
TEST_F(BooleanSetFamily, CloneIsANewUnattachedSetWithTheSameNameAndRights) {
  for (const BoolSetKind* kind : kBoolSetKinds) {
    SCOPED_TRACE(kind->label);
    Rights rights(kind->count());
    for (size_t i = 0; i < rights.size(); ++i) rights[i] = i % 3 == 1 ? 0 : T;
    rights[0] = 1;  // a granted value other than -1 is copied as it is
    ComPtr<IZARACPermsObj> set = NewBoolSet(*kind);
    WriteRights(*kind, set.Get(), rights);
    Bstr name(u"Area");
    ASSERT_EQ(set->put_Name(name.Get()), S_OK);
    // Attached without a manager: a change of the set itself is refused.
    ComPtr<TestParent> parent;
    ASSERT_EQ(TestParent::CreateObject(&parent), S_OK);
    ASSERT_EQ(set->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent.Get())), S_OK);
    EXPECT_EQ(kind->put(set.Get(), 1, T), E_FAIL);

    ComPtr<IZARACPermsObj> copy;
    ASSERT_EQ(set->Clone(copy.GetAddressOf()), S_OK);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), set.Get());
    EXPECT_EQ(kind->read(copy.Get()), rights);
    Bstr copied_name;
    ASSERT_EQ(copy->get_Name(copied_name.Out()), S_OK);
    EXPECT_EQ(copied_name.View(), u"Area");
    EXPECT_EQ(kind->put(copy.Get(), 1, T), S_OK);  // unattached: unchecked
    CLSID clsid = GUID_NULL;
    ASSERT_EQ(As<IPersistStream>(copy.Get())->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, kind->clsid);
    // Detaches the set from the parent before both are released at the end of the iteration.
    set->Shutdown();
  }
}

// Merge copies every nonzero source right into the target and leaves the target's other rights
// alone. For example, at i = 3 the source has 0 and the target has T, so the result keeps T; at i
// = 2 both hold T. The source itself is unchanged.
TEST_F(BooleanSetFamily, MergeGrantsWhatTheSourceGrantsAndNeverClears) {
  for (const BoolSetKind* kind : kBoolSetKinds) {
    SCOPED_TRACE(kind->label);
    const size_t n = kind->count();
    Rights source(n), target(n), expected(n);
    for (size_t i = 0; i < n; ++i) {
      source[i] = i % 2 == 0 ? T : 0;
      target[i] = i % 4 < 2 ? 0 : T;
      expected[i] = source[i] != 0 ? source[i] : target[i];
    }
    // A granted value of 1 in the source replaces the target's value at that index as it is.
    source[0] = 1;
    expected[0] = 1;  // the source's own value
    ComPtr<IZARACPermsObj> from = NewBoolSet(*kind);
    ComPtr<IZARACPermsObj> into = NewBoolSet(*kind);
    WriteRights(*kind, from.Get(), source);
    WriteRights(*kind, into.Get(), target);
    ASSERT_EQ(from->Merge(into.Get()), S_OK);
    EXPECT_EQ(kind->read(into.Get()), expected);
    EXPECT_EQ(kind->read(from.Get()), source);

    // A target of another kind is left alone.
    const BoolSetKind& other = kind == &QuendKind() ? KelvaneKind() : QuendKind();
    ComPtr<IZARACPermsObj> stranger = NewBoolSet(other);
    ASSERT_EQ(stranger->Reset(ertDeleted), S_OK);
    EXPECT_EQ(from->Merge(stranger.Get()), S_OK);
    EXPECT_EQ(other.read(stranger.Get()), Rights(other.count(), 0));
    EXPECT_EQ(from->Merge(nullptr), S_OK);
  }
}

// The flag is 1 when a custom name comes back and 0 otherwise, and it starts at 7 so a missing
// write would show. Quend has no custom names at all. Durodode and Kelvane name only ids 0 and
// their rights; ids past the last right, and -1, get none.
TEST_F(BooleanSetFamily, DisplayNamesOfTheInspector) {
  ASSERT_TRUE(language_.loaded());
  const struct {
    const BoolSetKind* kind;
    DISPID id;
    const char16_t* name;  // null: none, the inspector shows the property's own name
  } cases[] = {
      {&QuendKind(), 0, nullptr},          {&QuendKind(), 1, nullptr},
      {&QuendKind(), 10, nullptr},         {&DurododeKind(), 0, u"Name"},
      {&DurododeKind(), 1, nullptr},       {&DurododeKind(), 2, nullptr},
      {&DurododeKind(), 3, u"Upload"},     {&DurododeKind(), 4, u"Download"},
      {&DurododeKind(), 5, u"Go Online"},  {&DurododeKind(), 6, u"Forces"},
      {&DurododeKind(), 7, u"File Access"}, {&DurododeKind(), 8, u"Logic Edit"},
      {&DurododeKind(), 9, u"Data Edit"},  {&DurododeKind(), 10, u"Password"},
      {&DurododeKind(), 11, nullptr},      {&DurododeKind(), -1, nullptr},
      {&KelvaneKind(), 0, u"Name"},        {&KelvaneKind(), 1, u"Check In/Out"},
      {&KelvaneKind(), 2, u"Override Check-Out"}, {&KelvaneKind(), 3, u"Edit Group List"},
      {&KelvaneKind(), 4, u"Delete Drawer"}, {&KelvaneKind(), 5, nullptr},
      {&KelvaneKind(), -1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind->label + " " + std::to_string(c.id));
    ComPtr<IZARACPermsObj> set = NewBoolSet(*c.kind);
    ComPtr<IZARPropertyInspectorCustomEdit> edit = As<IZARPropertyInspectorCustomEdit>(set.Get());
    BSTR text = nullptr;
    LONG flag = 7;
    ASSERT_EQ(edit->GetCustomPropertyName(nullptr, c.id, &text, &flag), S_OK);
    Bstr owned;
    *owned.Out() = text;
    EXPECT_EQ(flag, c.name != nullptr ? 1 : 0);
    if (c.name != nullptr) {
      EXPECT_EQ(owned.View(), c.name);
    }
  }
}

// Each call records one shown topic. ShowHelp writes the set's topic in VIZor.chm, and
// ShowCompanionHelp writes the same topic in VEDUZar.chm. Each property id then follows in dispids
// order, and the last, topicless id records 0. That gives 3 + n entries, for example 3 + 10 = 13
// for Quend.
TEST_F(BooleanSetFamily, HelpShowsTheSetsTopics) {
  const struct {
    const BoolSetKind* kind;
    LONG topic;  // of the set and of its companion help
    std::vector<LONG> property_topics;  // in stream order
    DISPID without_topic;
  } cases[] = {
      {&QuendKind(), 3310, {3079, 3078, 3077, 3076, 3075, 3074, 3073, 3072, 3071, 3070}, 11},
      {&DurododeKind(), 3600, {3602, 3605, 3604, 3603, 3601, 3606, 3607, 3608}, 1},
      {&KelvaneKind(), 3390, {3391, 3392, 3393, 3394}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind->label);
    ComPtr<IZARACPermsObj> set = NewBoolSet(*c.kind);
    ComPtr<TestHelp> help;
    ASSERT_EQ(TestHelp::CreateObject(&help), S_OK);
    IUnknown* shown = static_cast<IZARHelp*>(help.Get());
    ASSERT_EQ(set->ShowHelp(shown), S_OK);
    ASSERT_EQ(set->ShowCompanionHelp(shown), S_OK);
    for (DISPID id : c.kind->dispids) ASSERT_EQ(set->ShowCompanionHelpProp(shown, id), S_OK);
    ASSERT_EQ(set->ShowCompanionHelpProp(shown, c.without_topic), S_OK);

    ASSERT_EQ(help->shown.size(), 3 + c.property_topics.size());
    EXPECT_EQ(help->shown[0].file, u"VIZor.chm");
    EXPECT_EQ(help->shown[0].topic, c.topic);
    EXPECT_EQ(help->shown[1].file, u"VEDUZar.chm");
    EXPECT_EQ(help->shown[1].topic, c.topic);
    for (size_t i = 0; i < c.property_topics.size(); ++i) {
      EXPECT_EQ(help->shown[2 + i].topic, c.property_topics[i]) << i;
    }
    EXPECT_EQ(help->shown.back().topic, 0);
  }
}

// Each set's factory is fetched from its map entry, and creation inside an outer object is
// attempted. Quend and Durodode refuse with CLASS_E_NOAGGREGATION and leave inner null. Kelvane
// succeeds, and its CheckInOut reads 0 as a new set should.
TEST_F(BooleanSetFamily, OnlyTheKelvaneSetMayBeAggregated) {
  for (const BoolSetKind* kind : kBoolSetKinds) {
    SCOPED_TRACE(kind->label);
    const ObjectMapEntry* entry = FindObjectMapEntry(kind->clsid);
    ASSERT_NE(entry, nullptr);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(GetObjectMapClassObject(*entry, IidOf<IClassFactory>(),
                                      factory.ReleaseAndGetVoidAddress()),
              S_OK);
    ComPtr<TestParent> outer;
    ASSERT_EQ(TestParent::CreateObject(&outer), S_OK);
    IUnknown* outer_unknown = static_cast<IZARACPermsSink*>(outer.Get());
    ComPtr<IUnknown> inner;
    const HRESULT hr =
        factory->CreateInstance(outer_unknown, IID_IUnknown, inner.ReleaseAndGetVoidAddress());
    if (kind != &KelvaneKind()) {
      EXPECT_EQ(hr, CLASS_E_NOAGGREGATION);
      EXPECT_FALSE(inner);
      continue;
    }
    ASSERT_EQ(hr, S_OK);
    // The inner object answers the set's interfaces; their IUnknown is the outer object's.
    ComPtr<IZARACPermsKelvane> rights;
    ASSERT_EQ(inner->QueryInterface(IidOf<IZARACPermsKelvane>(),
                                    rights.ReleaseAndGetVoidAddress()),
              S_OK);
    VARIANT_BOOL value = 7;
    EXPECT_EQ(rights->get_CheckInOut(&value), S_OK);
    EXPECT_EQ(value, 0);
    // Asking the inner set's interface for the sink must return the outer object's own sink,
    // because the inner object passes its IUnknown calls to the outer object.
    ComPtr<IZARACPermsSink> through_outer;
    EXPECT_EQ(rights->QueryInterface(IidOf<IZARACPermsSink>(),
                                     through_outer.ReleaseAndGetVoidAddress()),
              S_OK);
    EXPECT_EQ(through_outer.Get(), static_cast<IZARACPermsSink*>(outer.Get()));
  }
}

}  // namespace
}  // namespace perms_test
