// The e-signature configuration's values: defaults, the setters' range, equality and audit
// rules, the raw access of the settings object, its own record, and how it is built.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "module/create_in_process.h"
#include "platform/automation/variant.h"
#include "platform/storage/fault_stream.h"
#include "tests/settings/esig_properties_fixture.h"
#include "tests/support/memory_streams.h"

namespace settings_test {
namespace {

using E = ZARGatrixESigProperties;

// Any getter failure is recorded as a test failure, but the level is still returned, left at 0 if
// the getter wrote nothing, so later checks keep running.
LONG Level(E* esig) {
  LONG level = 0;
  EXPECT_EQ(esig->get_ApprovalLevel(&level), S_OK);
  return level;
}

// This works like Level, for the default signature type.
LONG Type(E* esig) {
  LONG type = 0;
  EXPECT_EQ(esig->get_DefaultESigType(&type), S_OK);
  return type;
}

// What GetValues hands out; a null text as nullopt.
struct RawValues {
  LONG level = 0;
  LONG type = 0;
  std::vector<std::optional<std::u16string>> texts;  // approval, verify, list 1, list 2
};

// Calls GetValues once with four BSTR outputs. A null BSTR becomes nullopt and an empty one
// becomes u"", so tests can tell "never set" apart from "set to empty".
RawValues Values(E* esig) {
  RawValues values;
  Bstr texts[4];
  EXPECT_EQ(esig->GetValues(&values.level, &values.type, texts[0].Out(), texts[1].Out(),
                            texts[2].Out(), texts[3].Out()),
            S_OK);
  // The loop keeps the output order, so index 0 is the approval prompt and index 3 is list 2.
  for (const Bstr& text : texts) {
    values.texts.push_back(text.IsNull() ? std::nullopt
                                         : std::optional<std::u16string>(text.View()));
  }
  return values;
}

// Takes the length from Stat, then reads the whole stream into a buffer of exactly that size.
std::vector<uint8_t> Contents(IStream* stream) {
  STATSTG stat{};
  EXPECT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
  std::vector<uint8_t> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
  // Save leaves the position at the end and Read starts at the current position, so without this
  // seek nothing would be read.
  EXPECT_EQ(stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
  ULONG read = 0;
  EXPECT_EQ(stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read), S_OK);
  return bytes;
}

// A new object shows its defaults, and its editable rows report read-only until Attach has run.
// After that, SetReadOnly switches them back and forth.
TEST_F(ESigPropertiesTest, ANewObjectHoldsTheDefaultsAndIsReadOnlyUntilInitialized) {
  EXPECT_EQ(Level(esig_.Get()), 1);
  EXPECT_EQ(Type(esig_.Get()), 3);
  EXPECT_EQ(Text(&E::get_ApprovalPrompt, esig_.Get()), "(null)");
  EXPECT_EQ(Text(&E::get_VerifyPrompt, esig_.Get()), "(null)");
  EXPECT_EQ(Text(&E::get_ApprovalAuditList1, esig_.Get()), "(none)");
  EXPECT_EQ(Text(&E::get_ApprovalAuditList2, esig_.Get()), "(none)");
  EXPECT_EQ(esig_->IsDirty(), S_FALSE);

  auto read_only = [&](DISPID id) {
    // Starting at 7, which is neither VARIANT_TRUE (-1) nor 0, makes an out-parameter left
    // unwritten fail both kinds of check.
    VARIANT_BOOL answer = 7;
    EXPECT_EQ(esig_->IsPropertyReadOnly(Self(), id, &answer), S_OK);
    return answer;
  };
  const DISPID editable[] = {31, 32, 34, 35, 36, 37};
  for (DISPID id : editable) EXPECT_EQ(read_only(id), VARIANT_TRUE) << id;
  // The approval groups decide for themselves.
  EXPECT_EQ(read_only(33), 0);
  EXPECT_EQ(read_only(30), 0);

  // Once attached, every editable id reports writable, with no SetReadOnly call needed.
  Attach();
  for (DISPID id : editable) EXPECT_EQ(read_only(id), 0) << id;
  ASSERT_EQ(esig_->SetReadOnly(1), S_OK);
  EXPECT_EQ(read_only(31), VARIANT_TRUE);
  ASSERT_EQ(esig_->SetReadOnly(0), S_OK);
  EXPECT_EQ(read_only(31), 0);
}

TEST_F(ESigPropertiesTest, NumbersAreCheckedForRangeThenEqualityThenAuditedAndStored) {
  Attach();
  using Put = HRESULT (E::*)(LONG);
  struct Case {
    Put put;
    LONG value;
    HRESULT expected;
    const char* audited;  // null: no entry
  };
  // The cases run in order on one object, so each starts from the state the previous one left. The
  // level starts at 1, so putting 1 changes nothing, while 2 logs "One approver" to "Two
  // approvers". Type 3 is likewise a no-op, and 0 is a change. Out-of-range values (level 0 or 3,
  // type -1 or 4) fail before any comparison, so they log nothing.
  const Case cases[] = {
      {&E::put_ApprovalLevel, 0, E_INVALIDARG, nullptr},
      {&E::put_ApprovalLevel, 3, E_INVALIDARG, nullptr},
      {&E::put_ApprovalLevel, 1, S_OK, nullptr},
      {&E::put_ApprovalLevel, 2, S_OK,
       "The approval level was changed from \"One approver\" to \"Two approvers\"."},
      {&E::put_DefaultESigType, -1, E_INVALIDARG, nullptr},
      {&E::put_DefaultESigType, 4, E_INVALIDARG, nullptr},
      {&E::put_DefaultESigType, 3, S_OK, nullptr},
      {&E::put_DefaultESigType, 0, S_OK,
       "The default signature type was changed from \"Verification or approval\" to \"None\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // These values are captured before the put, so a rejected or unchanged put can be checked as
    // leaving them as they were.
    const LONG level = Level(esig_.Get());
    const LONG type = Type(esig_.Get());
    login_->entries.clear();
    // Saving with fClearDirty TRUE resets the flag, so IsDirty below reflects only this case's
    // put.
    ASSERT_EQ(esig_->Save(StreamOf({}).Get(), TRUE), S_OK);  // clean
    EXPECT_EQ((esig_.Get()->*c.put)(c.value), c.expected);
    // A case has an audit text exactly when it changes the stored value, so one flag drives the
    // checks of the log, the dirty state and the value.
    const bool changed = c.audited != nullptr;
    EXPECT_EQ(login_->Messages(),
              changed ? std::vector<std::string>{c.audited} : std::vector<std::string>{});
    EXPECT_EQ(esig_->IsDirty(), changed ? S_OK : S_FALSE);
    // Comparing member pointers tells which of the two properties the case wrote, so only that one
    // is expected to move.
    const bool level_put = c.put == static_cast<Put>(&E::put_ApprovalLevel);
    EXPECT_EQ(Level(esig_.Get()), changed && level_put ? c.value : level);
    EXPECT_EQ(Type(esig_.Get()), changed && !level_put ? c.value : type);
  }
  // Entries are cleared on every round, so this inspects the single entry of the last case (type 3
  // to 0).
  ASSERT_EQ(login_->entries.size(), 1u);
  EXPECT_EQ(login_->entries[0].title, "Access Control Settings");
  EXPECT_EQ(login_->entries[0].source, "Access Control");
}

TEST_F(ESigPropertiesTest, TextsCompareExactlyWithNullAsEmpty) {
  Attach();
  using Get = HRESULT (E::*)(BSTR*);
  using Put = HRESULT (E::*)(BSTR);
  struct TextProperty {
    Put put;
    Get get;
    const char* audited;
    const char* shown;  // what the getter gives for "Sign here"
  };
  const TextProperty texts[] = {
      {&E::put_ApprovalPrompt, &E::get_ApprovalPrompt, "The approval prompt was changed.",
       "Sign here"},
      {&E::put_VerifyPrompt, &E::get_VerifyPrompt, "The verification prompt was changed.",
       "Sign here"},
      {&E::put_ApprovalAuditList1, &E::get_ApprovalAuditList1,
       "The comment list of approver 1 was changed.", "(list)"},
      {&E::put_ApprovalAuditList2, &E::get_ApprovalAuditList2,
       "The comment list of approver 2 was changed.", "(list)"},
  };
  struct Step {
    const char16_t* value;  // null: a null BSTR
    bool audited;
  };
  // The steps are applied in sequence to the same property, and each compares with what the
  // previous step stored. Null and empty count as equal, so the first step (null to "") and the
  // last (null to "") log nothing. "Sign here" to "sign here" logs an entry because case is
  // compared exactly.
  const Step steps[] = {
      {u"", false},           // null before, empty now
      {u"Sign here", true},
      {u"Sign here", false},
      {u"sign here", true},   // letter case counts
      {u"Sign here", true},
      {nullptr, true},
      {u"", false},
  };
  // Each property is taken through every step before the next one starts, so every property begins
  // from its untouched null value.
  for (const TextProperty& text : texts) {
    SCOPED_TRACE(text.audited);
    for (const Step& step : steps) {
      login_->entries.clear();
      Bstr value = step.value ? Bstr(step.value) : Bstr();
      EXPECT_EQ((esig_.Get()->*text.put)(value.Get()), S_OK);
      EXPECT_EQ(login_->Messages(), step.audited ? std::vector<std::string>{text.audited}
                                                 : std::vector<std::string>{});
    }
    // After the steps, the getter is checked for "Sign here". The prompts return the text itself,
    // while the audit lists return the "(list)" marker instead of their contents.
    ASSERT_EQ((esig_.Get()->*text.put)(Bstr(u"Sign here").Get()), S_OK);
    EXPECT_EQ(Text(text.get, esig_.Get()), text.shown);
  }
}

// With auditing switched off on the login object, puts still store their values and dirty the
// object, but add no entries.
TEST_F(ESigPropertiesTest, WithAuditingOffChangesAreStoredWithoutEntries) {
  Attach();
  login_->auditing = false;
  EXPECT_EQ(esig_->put_ApprovalLevel(2), S_OK);
  EXPECT_EQ(esig_->put_VerifyPrompt(Bstr(u"Confirm").Get()), S_OK);
  EXPECT_TRUE(login_->entries.empty());
  EXPECT_EQ(Level(esig_.Get()), 2);
  EXPECT_EQ(Text(&E::get_VerifyPrompt, esig_.Get()), "Confirm");
}

// Without Attach, a put is still range-checked and stored, but there is nowhere to send an audit
// entry, so the log stays empty.
TEST_F(ESigPropertiesTest, BeforeInitializeChangesAreStoredWithoutAnAuditTrail) {
  EXPECT_EQ(esig_->put_DefaultESigType(1), S_OK);
  EXPECT_EQ(Type(esig_.Get()), 1);
  EXPECT_TRUE(login_->entries.empty());
}

// get_Property accepts only the object's own ids, from 28 to 37. Property ids return their value
// in a VARIANT: an I4 for the level, a BSTR for a prompt, and a dispatch pointer for the approval
// groups. Method ids answer DISP_E_MEMBERNOTFOUND.
TEST_F(ESigPropertiesTest, PropertyGivesTheDispatchGetOfItsOwnIds) {
  ASSERT_EQ(esig_->put_ApprovalPrompt(Bstr(u"Approve").Get()), S_OK);
  // 27 and 38 sit just outside the accepted range on either side; 0 and -1 cover zero and negative
  // ids.
  for (LONG id : {27, 38, 0, -1}) {
    Variant value;
    EXPECT_EQ(esig_->get_Property(id, value.Get()), E_INVALIDARG) << id;
  }
  Variant level;
  ASSERT_EQ(esig_->get_Property(31, level.Get()), S_OK);
  EXPECT_EQ(level->vt, VT_I4);
  EXPECT_EQ(level->lVal, 1);
  Variant prompt;
  ASSERT_EQ(esig_->get_Property(37, prompt.Get()), S_OK);
  ASSERT_EQ(prompt->vt, VT_BSTR);
  EXPECT_EQ(Utf8FromBstr(prompt->bstrVal), "Approve");
  Variant groups;
  ASSERT_EQ(esig_->get_Property(33, groups.Get()), S_OK);
  ASSERT_EQ(groups->vt, VT_DISPATCH);
  ComPtr<IZARGatrixESigApprovalGroupProperties> embedded;
  // The dispatch pointer in the VARIANT answers the group-properties interface.
  EXPECT_EQ(ComQuery(groups->pdispVal, &embedded), S_OK);
  // A method has no value to get.
  Variant method;
  EXPECT_EQ(esig_->get_Property(28, method.Get()), DISP_E_MEMBERNOTFOUND);
}

// The type information is walked function by function, and each memid is kept once. The expected
// list shows 37 placed before 36.
TEST_F(ESigPropertiesTest, TheDispatchTableListsTheMembersInTypeLibraryOrder) {
  ComPtr<ITypeInfo> info;
  ASSERT_EQ(esig_->GetTypeInfo(0, 0, info.GetAddressOf()), S_OK);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  std::vector<DISPID> ids;
  for (UINT i = 0; i < attributes->cFuncs; ++i) {
    FUNCDESC* function = nullptr;
    ASSERT_EQ(info->GetFuncDesc(i, &function), S_OK);
    // A property's get and put are separate function descriptions that share one memid and sit
    // next to each other, so dropping adjacent repeats leaves one id per member.
    if (ids.empty() || ids.back() != function->memid) ids.push_back(function->memid);
    info->ReleaseFuncDesc(function);
  }
  info->ReleaseTypeAttr(attributes);
  EXPECT_EQ(ids, (std::vector<DISPID>{28, 29, 30, 31, 32, 33, 34, 35, 37, 36}));

  // A put through IDispatch keeps the setter's rules.
  VARIANT three;
  three.vt = VT_I4;
  three.lVal = 3;
  DISPID named = DISPID_PROPERTYPUT;
  // The DISPPARAMS fields are rgvarg, rgdispidNamedArgs, cArgs and cNamedArgs. A property put
  // needs its value passed as the named DISPID_PROPERTYPUT argument.
  DISPPARAMS params{&three, &named, 1, 1};
  // Level 3 through Invoke is refused with the same E_INVALIDARG as put_ApprovalLevel(3).
  EXPECT_EQ(Self()->Invoke(31, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                           nullptr),
            E_INVALIDARG);
}

// SetValues writes all six values without any audit entry and without dirtying the object. A null
// prompt is stored as empty, so GetValues never hands out null after it.
TEST_F(ESigPropertiesTest, RawValuesPassUnauditedAndNeverNull) {
  Attach();
  ASSERT_EQ(esig_->Save(StreamOf({}).Get(), TRUE), S_OK);
  // The array holds four char16_t, including the final terminator. The three-character view keeps
  // the inner zero, so the check proves the full length survives and is not cut at the first zero.
  const char16_t with_zero[] = u"a\0b";
  Bstr list(std::u16string_view(with_zero, 3));
  ASSERT_EQ(esig_->SetValues(2, 0, nullptr, Bstr(u"").Get(), list.Get(), Bstr(u"x").Get()),
            S_OK);
  EXPECT_TRUE(login_->entries.empty());
  EXPECT_EQ(esig_->IsDirty(), S_FALSE);

  const RawValues values = Values(esig_.Get());
  EXPECT_EQ(values.level, 2);
  EXPECT_EQ(values.type, 0);
  EXPECT_EQ(values.texts, (std::vector<std::optional<std::u16string>>{
                              u"", u"", std::u16string(list.View()), u"x"}));

  Bstr raw;
  ASSERT_EQ(esig_->GetAuditList(1, raw.Out()), S_OK);
  EXPECT_EQ(raw.View(), list.View());
  // Any selector other than 1, including 0 and out-of-range 3, returns list 2.
  for (LONG other : {2, 0, 3}) {
    ASSERT_EQ(esig_->GetAuditList(other, raw.Out()), S_OK);
    EXPECT_EQ(raw.View(), u"x") << other;
  }
  // An emptied prompt reads back as null through its getter.
  EXPECT_EQ(Text(&E::get_ApprovalPrompt, esig_.Get()), "(null)");
}

TEST_F(ESigPropertiesTest, TheRawListsOfANewObjectAreNull) {
  // The Bstr starts non-null to show that GetAuditList overwrites the output with null, rather
  // than leaving it untouched.
  Bstr raw(u"left over");
  ASSERT_EQ(esig_->GetAuditList(1, raw.Out()), S_OK);
  EXPECT_TRUE(raw.IsNull());
  const RawValues values = Values(esig_.Get());
  EXPECT_EQ(values.level, 1);
  EXPECT_EQ(values.type, 3);
  EXPECT_EQ(values.texts, std::vector<std::optional<std::u16string>>(4));
}

// The object's own stream record is four bytes. A failed Save keeps the dirty flag, a successful
// one writes 1, 0, 0, 0, and Load reads the four bytes and checks nothing about their value.
TEST_F(ESigPropertiesTest, TheOwnRecordIsItsVersion) {
  Attach();
  ASSERT_EQ(esig_->put_ApprovalLevel(2), S_OK);
  ASSERT_EQ(esig_->IsDirty(), S_OK);
  ULARGE_INTEGER size{};
  ASSERT_EQ(esig_->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size.QuadPart, 4u);
  CLSID clsid{};
  ASSERT_EQ(esig_->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_ZARGatrixESigProperties);

  // A failing write leaves the object dirty.
  ComPtr<IFaultStream> failing;
  ASSERT_EQ(CreateFaultStream(StreamOf({}).Get(), failing.GetAddressOf()), S_OK);
  // The fault stream passes calls through to the memory stream, except that writes are planned to
  // fail, which Save reports as E_FAIL.
  ASSERT_EQ(failing->Plan(StreamOp::kWrite, {}), S_OK);
  EXPECT_EQ(esig_->Save(failing.Get(), TRUE), E_FAIL);
  EXPECT_EQ(esig_->IsDirty(), S_OK);

  ComPtr<IStream> saved = StreamOf({});
  ASSERT_EQ(esig_->Save(saved.Get(), FALSE), S_OK);
  EXPECT_EQ(Contents(saved.Get()), (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(esig_->IsDirty(), S_FALSE);

  // Any version loads; a short record is a failure that leaves the flag as it was.
  ASSERT_EQ(esig_->put_ApprovalLevel(1), S_OK);
  // Three bytes are one short of the record, so the read faults.
  EXPECT_EQ(esig_->Load(StreamOf({1, 0, 0}).Get()), STG_E_READFAULT);
  EXPECT_EQ(esig_->IsDirty(), S_OK);
  // Version 9 is accepted. Only the first four bytes are consumed, so the trailing 0xEE is left
  // for whatever reads next.
  ComPtr<IStream> later = StreamOf({9, 0, 0, 0, 0xEE});
  EXPECT_EQ(esig_->Load(later.Get()), S_OK);
  EXPECT_EQ(StreamPosition(later.Get()), 4u);
  EXPECT_EQ(esig_->IsDirty(), S_FALSE);
  // The values are the settings object's to load.
  EXPECT_EQ(Level(esig_.Get()), 1);
}

// Building through the object map also builds the embedded approval-group object, which cannot be
// replaced and needs a non-null output. Once that class is removed, the outer build fails as a
// whole and hands out nothing.
TEST_F(ESigPropertiesTest, TheObjectMapBuildsItWithItsApprovalGroupsOrNotAtAll) {
  ComPtr<IZARGatrixESigProperties> built;
  ASSERT_EQ(CreateInProcess(CLSID_ZARGatrixESigProperties, &built), S_OK);
  Variant groups;
  ASSERT_EQ(built->get_ApprovalGroupProperties(groups.Get()), S_OK);
  EXPECT_EQ(groups->vt, VT_DISPATCH);
  EXPECT_EQ(built->put_ApprovalGroupProperties(*groups.Get()), E_NOTIMPL);
  EXPECT_EQ(built->get_ApprovalGroupProperties(nullptr), E_POINTER);
  VariantClear(groups.Get());
  built.Reset();

  classes_.Remove(CLSID_ZARGatrixESigApprovalGroupProperties);
  EXPECT_EQ(CreateInProcess(CLSID_ZARGatrixESigProperties, &built), REGDB_E_CLASSNOTREG);
  EXPECT_FALSE(built);
}

TEST_F(ESigPropertiesTest, ItAnswersItsInterfacesInOrder) {
  // Each listed interface must be answered by the same object; this loop checks that every query
  // succeeds.
  const IID answered[] = {IidOf<IZARGatrixESigProperties>(),
                          IID_IDispatch,
                          IidOf<IZARDispatchNotify>(),
                          IidOf<IPersistStream>(),
                          IidOf<IZARPropertyReadOnly>(),
                          IidOf<IZARPropertyChangeHook>(),
                          IidOf<IPerPropertyBrowsing>(),
                          IidOf<IZARPropertyVisibility>(),
                          IidOf<IZARPropertyInspectorCustomEdit>(),
                          IidOf<IZARPropertyInspectorCustomEdit2>(),
                          IidOf<IZARPropertyAutoExpand>(),
                          IidOf<IZARESigApprovalGroupAudit>(),
                          IidOf<IZARESigValues>()};
  for (const IID& iid : answered) {
    ComPtr<IUnknown> found;
    EXPECT_EQ(esig_->QueryInterface(iid, found.ReleaseAndGetVoidAddress()), S_OK);
  }
}

}  // namespace
}  // namespace settings_test
