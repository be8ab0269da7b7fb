// A workstation group's restrictions: their values without a host (reset, merge, clone and the
// record), and, once a host has initialised them, the change test and the audit entries.
#include <gtest/gtest.h>

#include "idl/gatrix_classes.h"
#include "permissions/perms_lm_manager.h"
#include "platform/automation/utf.h"
#include "platform/com/task_memory.h"
#include "resources/ids.h"
#include "tests/permissions/inspector_fixture.h"
#include "tests/support/memory_streams.h"
#include "workstations/workstn_group_restrictions.h"

namespace {

using perms_test::As;
using perms_test::SavedBytes;
using Restrictions = ZQACWorkStnGroupRestrictions;

// The object is made without a host, so put_SR_Online stores any value and marks the object dirty.
ComPtr<Restrictions> NewRestrictions(LONG value) {
  ComPtr<Restrictions> made;
  EXPECT_EQ(Restrictions::CreateObject(&made), S_OK);
  EXPECT_EQ(made->put_SR_Online(value), S_OK);
  return made;
}

// The object's one IUnknown (its interfaces share it).
IUnknown* Unknown(Restrictions* object) { return static_cast<IPersistStream*>(object); }

LONG ValueOf(IUnknown* object) {
  // The -99 default exposes a get that succeeds without writing its out value.
  LONG value = -99;
  EXPECT_EQ(As<IZQACWorkStnGroupRestrictions>(object)->get_SR_Online(&value), S_OK);
  return value;
}

// A fresh object holds 1 and is clean. In each case a value of 7 is set and saved clean first.
// Reset then gives 0 for everyone and deleted and 1 for admin. ertNone, ert_Admin and the unknown
// 99 fail and leave 7. No reset marks the object dirty.
TEST(WorkStnGroupRestrictions, ResetGivesThePresetsAndTouchesNothingElse) {
  ComPtr<Restrictions> fresh;
  ASSERT_EQ(Restrictions::CreateObject(&fresh), S_OK);
  EXPECT_EQ(ValueOf(Unknown(fresh.Get())), 1);
  EXPECT_EQ(fresh->IsDirty(), S_FALSE);
  const struct {
    LONG type;
    HRESULT result;
    LONG value;
  } cases[] = {
      {ertEveryone, S_OK, 0}, {ertDeleted, S_OK, 0}, {ertAdmin, S_OK, 1},
      {ertNone, E_FAIL, 7},   {ert_Admin, E_FAIL, 7}, {99, E_FAIL, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ComPtr<Restrictions> set = NewRestrictions(7);
    // Saving with TRUE clears the dirty flag, so the IsDirty check after Reset sees only Reset's
    // own effect.
    ASSERT_EQ(set->Save(StreamOf({}).Get(), TRUE), S_OK);  // clean
    ComPtr<IZARACPermsObj> perms = As<IZARACPermsObj>(Unknown(set.Get()));
    // The cast lets the out-of-range type 99 reach Reset.
    EXPECT_EQ(perms->Reset(static_cast<eResetType>(c.type)), c.result);
    EXPECT_EQ(ValueOf(Unknown(set.Get())), c.value);
    EXPECT_EQ(set->IsDirty(), S_FALSE);
  }
}

TEST(WorkStnGroupRestrictions, UninitialisedTheyStoreEveryValueAndMarkItDirty) {
  ComPtr<Restrictions> set = NewRestrictions(1);
  ASSERT_EQ(set->Save(StreamOf({}).Get(), TRUE), S_OK);
  // The value it already has, too.
  EXPECT_EQ(set->put_SR_Online(1), S_OK);
  EXPECT_EQ(set->IsDirty(), S_OK);
  // No range check applies without a host: -3 is stored as given.
  EXPECT_EQ(set->put_SR_Online(-3), S_OK);
  EXPECT_EQ(ValueOf(Unknown(set.Get())), -3);
  Bstr name(u"ignored");
  // The name is accepted but not kept. get_Name writes a null BSTR over "stale" rather than
  // leaving it.
  EXPECT_EQ(set->put_Name(name.Get()), S_OK);
  Bstr held(u"stale");
  EXPECT_EQ(As<IZARACPermsObj>(Unknown(set.Get()))->get_Name(held.Out()), S_OK);
  EXPECT_TRUE(held.IsNull());
}

TEST(WorkStnGroupRestrictions, MergeRaisesATargetOnlyFromANonZeroSource) {
  const struct {
    LONG source;
    LONG target;
    LONG merged;
  } cases[] = {{0, 1, 1}, {0, 0, 0}, {1, 0, 1}, {5, 0, 5}, {-1, 1, -1}};
  // Any non-zero source value replaces the target, including -1 over 1 and 5 over 0. A zero source
  // leaves the target as it was.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << " into " << c.target);
    ComPtr<Restrictions> source = NewRestrictions(c.source);
    ComPtr<Restrictions> target = NewRestrictions(c.target);
    EXPECT_EQ(source->Merge(As<IZARACPermsObj>(Unknown(target.Get())).Get()), S_OK);
    EXPECT_EQ(ValueOf(Unknown(target.Get())), c.merged);
  }
  // A target of another class is left alone.
  ComPtr<PermsLMManager> other;
  ASSERT_EQ(PermsLMManager::CreateObject(&other), S_OK);
  ComPtr<IZARACPermsObj> other_perms = As<IZARACPermsObj>(static_cast<IPersistStream*>(other.Get()));
  // A target of another class and a null target both return S_OK and change nothing.
  EXPECT_EQ(NewRestrictions(1)->Merge(other_perms.Get()), S_OK);
  EXPECT_EQ(NewRestrictions(1)->Merge(nullptr), S_OK);
}

TEST(WorkStnGroupRestrictions, ACloneCarriesTheValueAndStaysUninitialised) {
  ComPtr<IZARACPermsObj> clone;
  ASSERT_EQ(NewRestrictions(0)->Clone(clone.GetAddressOf()), S_OK);
  ASSERT_TRUE(clone);
  EXPECT_EQ(ValueOf(clone.Get()), 0);
  EXPECT_EQ(As<IZQACWorkStnGroupRestrictions>(clone.Get())->put_SR_Online(0), S_OK);
  EXPECT_EQ(As<IPersistStream>(clone.Get())->IsDirty(), S_OK);
}

TEST(WorkStnGroupRestrictions, TheRecordIsAVersionAndTheSignedValue) {
  ComPtr<Restrictions> set = NewRestrictions(-2);
  // The record is eight bytes: a little-endian 32-bit version of 1, then -2 in two's complement.
  // SavedBytes leaves the object clean.
  EXPECT_EQ(SavedBytes(set.Get()), (std::vector<uint8_t>{1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(set->IsDirty(), S_FALSE);
  ULARGE_INTEGER size{};
  EXPECT_EQ(set->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size.QuadPart, 8u);

  // Any version loads like the first, and a load leaves the object clean.
  ASSERT_EQ(set->put_SR_Online(3), S_OK);
  // A version of 7 is read like version 1, and the loaded 0 replaces the 3 set just before.
  EXPECT_EQ(set->Load(StreamOf({7, 0, 0, 0, 0, 0, 0, 0}).Get()), S_OK);
  EXPECT_EQ(ValueOf(Unknown(set.Get())), 0);
  EXPECT_EQ(set->IsDirty(), S_FALSE);

  // A short record fails and keeps the value.
  for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{1, 0}, {1, 0, 0, 0, 1, 0}}) {
    // Both a 2-byte and a 6-byte record fail, and the value stays the 0 from the last good load.
    EXPECT_TRUE(FAILED(set->Load(StreamOf(bytes).Get())));
    EXPECT_EQ(ValueOf(Unknown(set.Get())), 0);
  }
}

TEST(WorkStnGroupRestrictions, TheInspectorOffersTwoNamedValues) {
  perms_test::LanguageLibrary language;
  // The language library supplies the resource strings that the inspector texts are compared with.
  ASSERT_TRUE(language.loaded());
  ComPtr<Restrictions> set = NewRestrictions(1);
  CALPOLESTR strings{};
  CADWORD cookies{};
  // Property 1 offers two strings, forbidden with cookie 0 and allowed with cookie 1, matching the
  // stored values.
  ASSERT_EQ(set->GetPredefinedStrings(1, &strings, &cookies), S_OK);
  ASSERT_EQ(strings.cElems, 2u);
  ASSERT_EQ(cookies.cElems, 2u);
  EXPECT_EQ(Utf16ToUtf8(strings.pElems[0]), LoadResourceString(IDS_SR_ONLINE_FORBIDDEN));
  EXPECT_EQ(Utf16ToUtf8(strings.pElems[1]), LoadResourceString(IDS_SR_ONLINE_ALLOWED));
  EXPECT_EQ(cookies.pElems[0], 0u);
  EXPECT_EQ(cookies.pElems[1], 1u);
  // The caller owns the returned memory and frees each string and both arrays with CoTaskMemFree.
  for (ULONG i = 0; i < strings.cElems; ++i) CoTaskMemFree(strings.pElems[i]);
  CoTaskMemFree(strings.pElems);
  CoTaskMemFree(cookies.pElems);

  CALPOLESTR untouched{};
  // Any other property id gives E_NOTIMPL and leaves the caller's array unset.
  EXPECT_EQ(set->GetPredefinedStrings(2, &untouched, &cookies), E_NOTIMPL);
  EXPECT_EQ(untouched.pElems, nullptr);

  Bstr text;
  LONG result = -1;
  // Property 1 gets its resource name and a result of 1. Property 2 still returns S_OK, but with a
  // result of 0.
  EXPECT_EQ(set->GetCustomPropertyName(nullptr, 1, text.Out(), &result), S_OK);
  EXPECT_EQ(Utf8FromBstr(text.Get()), LoadResourceString(IDS_SR_ONLINE_NAME));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(set->GetCustomPropertyName(nullptr, 2, text.Out(), &result), S_OK);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(set->HasCustomEditDialog(1), S_FALSE);
}

// Initialised by a host component: the logged-in user's EditGatrix decides, and each change is
// audited with the title and source of the restrictions.
class InitialisedRestrictionsTest : public perms_test::PermsInspectorTest {
 protected:
  // Initialising with the sink and the local connection puts the object in the mode where the
  // user's right is checked and changes are audited.
  void SetUp() override {
    PermsInspectorTest::SetUp();
    ASSERT_EQ(Restrictions::CreateObject(&set_), S_OK);
    ASSERT_EQ(set_->Initialize(static_cast<IZARFrameWorkSink*>(sink_.Get()),
                               static_cast<IGdxConnect*>(local_.Get()), nullptr),
              S_OK);
  }
  void TearDown() override {
    // Shutdown runs before the base teardown, while the sink and connection still exist.
    if (set_) set_->Shutdown();
    PermsInspectorTest::TearDown();
  }
  ComPtr<Restrictions> set_;
};

TEST_F(InitialisedRestrictionsTest, ChangesAreAuditedByValue) {
  UserMayEdit(true);
  ASSERT_EQ(set_->Save(StreamOf({}).Get(), TRUE), S_OK);
  EXPECT_EQ(set_->put_SR_Online(1), S_OK);  // unchanged: nothing at all
  EXPECT_EQ(set_->IsDirty(), S_FALSE);
  // 0 and 1 audit their own texts, while 4 is audited with an empty message. A put of the current
  // value produces no entry and no dirty flag.
  EXPECT_EQ(set_->put_SR_Online(0), S_OK);
  EXPECT_EQ(set_->put_SR_Online(1), S_OK);
  EXPECT_EQ(set_->put_SR_Online(4), S_OK);
  EXPECT_EQ(set_->IsDirty(), S_OK);
  const std::vector<AuditEntry> entries = Audit();
  EXPECT_EQ(MessagesOf(entries),
            (std::vector<std::string>{LoadResourceString(IDS_AUDIT_SR_ONLINE_CLEARED),
                                      LoadResourceString(IDS_AUDIT_SR_ONLINE_SET), ""}));
  // Every entry, including the one with the empty message, carries the restrictions' title and
  // source.
  for (const AuditEntry& entry : entries) {
    EXPECT_EQ(entry.title, LoadResourceString(IDS_AUDIT_TITLE_WORKSTATION_RESTRICTIONS));
    EXPECT_EQ(entry.source, LoadResourceString(IDS_AUDIT_SOURCE));
  }
  EXPECT_TRUE(presenter_.boxes().empty());
}

TEST_F(InitialisedRestrictionsTest, WithoutEditGatrixAChangeIsRefusedInAnErrorBox) {
  UserMayEdit(false);
  // Without the right, the put fails, the value stays 1, nothing is audited and one error box is
  // shown.
  EXPECT_EQ(set_->put_SR_Online(0), E_FAIL);
  EXPECT_EQ(ValueOf(Unknown(set_.Get())), 1);
  EXPECT_EQ(set_->IsDirty(), S_FALSE);
  EXPECT_TRUE(Audit().empty());
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(presenter_.boxes()[0].text, LoadResourceString(IDS_NO_RIGHT_TO_EDIT));
  EXPECT_EQ(presenter_.boxes()[0].type & MB_ICONMASK, MB_ICONERROR);
  // A merge target made from them is a new object and stays unchecked.
  ComPtr<IZARACPermsObj> clone;
  ASSERT_EQ(set_->Clone(clone.GetAddressOf()), S_OK);
  EXPECT_EQ(As<IZQACWorkStnGroupRestrictions>(clone.Get())->put_SR_Online(0), S_OK);
  // The clone's put succeeded without a check, so the count stays at the single earlier box.
  EXPECT_EQ(presenter_.boxes().size(), 1u);
}

}  // namespace
