// The settings' setters and getters with the host's audit trail: what a change audits, what
// changes nothing, the limits with their warning box, the lock-out values, the pass-through to
// the embedded objects, and the dispatch view of the object.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "hostapi/property_hooks.h"
#include "idl/zar_gatrix_esig_properties.h"
#include "module/resource_strings.h"
#include "platform/automation/typeinfo.h"
#include "resources/ids.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/framework_sink_double.h"
#include "tests/support/settings_stream_bytes.h"

namespace settings_test {
namespace {

// Asks the object for IPersistStream and reports whether IsDirty answers S_OK. Tests use it to
// check whether a setter changed stored state.
bool IsDirty(IUnknown* settings) {
  ComPtr<IPersistStream> persist;
  EXPECT_EQ(ComQuery(settings, &persist), S_OK);
  return persist->IsDirty() == S_OK;
}

class SettingsSettersTest : public SettingsTest {
 protected:
  // The settings as the fixture stream has them, with nothing audited and the object clean.
  void StartWithEveryFieldSet(const LoginSetup& setup = {}) {
    Start(setup);
    ASSERT_EQ(LoadBytes(settings_.Get(), SettingsStreamBytes(EveryFieldSet())), S_OK);
  }
  // The embedded e-signature object is reached only through the VT_DISPATCH variant that
  // get_ESigProperties returns. The result is null if that dispatch pointer does not answer the
  // interface.
  ComPtr<IZARGatrixESigProperties> ESig() {
    Variant value;
    EXPECT_EQ(settings_->get_ESigProperties(value.Get()), S_OK);
    EXPECT_EQ(value.Get()->vt, VT_DISPATCH);
    ComPtr<IZARGatrixESigProperties> esig;
    ComQuery(value.Get()->pdispVal, &esig);
    return esig;
  }
};

TEST_F(SettingsSettersTest, EqualValuesChangeNothing) {
  StartWithEveryFieldSet();
  // Each put repeats the value the fixture already holds. "NORTH\r\nsouth\r\n" differs from the
  // stored "North\r\nSouth\r\n" only in letter case, so it still counts as equal. put_AutoLockOut
  // is expected to accept any text and change nothing.
  const std::function<HRESULT(IZARGatrixProperties*)> puts[] = {
      [](auto* s) { return s->put_SecurityProvider(1); },
      [](auto* s) { return s->put_AutoLogin(VARIANT_TRUE); },
      [](auto* s) { return s->put_ClearPreviousUserName(VARIANT_TRUE); },
      [](auto* s) { return s->put_RequireCheckinComment(VARIANT_TRUE); },
      [](auto* s) { return s->put_RequireCheckoutComment(0); },
      [](auto* s) { return s->put_PlantAreas(Bstr(u"NORTH\r\nsouth\r\n").Get()); },
      [](auto* s) { return s->put_ESigStatus(1); },
      [](auto* s) { return s->UpdateAutoLockOutParams(15, 3, Bstr(u"Locked").Get()); },
      [](auto* s) { return s->put_AutoLockOut(Bstr(u"anything").Get()); },
  };
  for (const auto& put : puts) EXPECT_EQ(put(settings_.Get()), S_OK);
  // No audit entry and a clean object are how "unchanged" is detected; both would break if an
  // equal value were written as a change.
  EXPECT_TRUE(AuditMessages().empty());
  EXPECT_FALSE(IsDirty(settings_.Get()));
  Bstr plant_areas;
  EXPECT_EQ(settings_->GetPlantAreaRawData(plant_areas.Out()), S_OK);
  // The stored plant-area text keeps its own spelling, so an equal put in other letter case does
  // not replace it.
  EXPECT_EQ(plant_areas.View(), u"North\r\nSouth\r\n");
}

// Each case starts from a fresh fixture load, but the audit trail is not cleared by loading, so
// messages accumulate across cases in case order. Index 9 is the first warning-period case and
// index 10 the second.
TEST_F(SettingsSettersTest, EachChangeIsStoredAuditedAndMarksTheObjectDirty) {
  StartWithEveryFieldSet();
  struct Case {
    std::function<HRESULT(IZARGatrixProperties*)> put;
    std::string message;
  } cases[] = {
      {[](auto* s) { return s->put_AutoLogin(0); }, T(IDS_AUDIT_AUTO_LOGIN_OFF)},
      {[](auto* s) { return s->put_AutoLogin(1); }, T(IDS_AUDIT_AUTO_LOGIN_ON)},
      {[](auto* s) { return s->put_ClearPreviousUserName(0); }, T(IDS_AUDIT_CLEAR_PREVIOUS_OFF)},
      {[](auto* s) { return s->put_RequireCheckinComment(0); }, T(IDS_AUDIT_CHECKIN_COMMENT_OFF)},
      {[](auto* s) { return s->put_RequireCheckoutComment(-1); },
       T(IDS_AUDIT_CHECKOUT_COMMENT_ON)},
      {[](auto* s) { return s->put_PlantAreas(Bstr(u"West\r\n").Get()); },
       T(IDS_AUDIT_PLANT_AREAS)},
      // The two password settings audit an unchanged value too.
      {[](auto* s) { return s->put_MinPasswordLength(6); },
       "The minimum password length was changed from 6 to 6."},
      {[](auto* s) { return s->put_MinPasswordLength(10); },
       "The minimum password length was changed from 6 to 10."},
      {[](auto* s) { return s->put_MinPasswordLength(0); },
       "The minimum password length was changed from 6 to 0."},
      {[](auto* s) { return s->put_PwsdChgWarningPeriod(0); }, ""},
      {[](auto* s) { return s->put_PwsdChgWarningPeriod(100000); }, ""},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    // Reloading before each put makes every case a change from the fixture value. For example, min
    // length 6 to 10, not from the previous case's 10.
    ASSERT_EQ(LoadBytes(settings_.Get(), SettingsStreamBytes(EveryFieldSet())), S_OK);
    ASSERT_FALSE(IsDirty(settings_.Get()));
    EXPECT_EQ(c.put(settings_.Get()), S_OK);
    EXPECT_TRUE(IsDirty(settings_.Get())) << c.message;
    expected.push_back(c.message);
  }
  std::vector<std::string> messages = AuditMessages();
  ASSERT_EQ(messages.size(), expected.size());
  // The warning period's text is printf-style with the old and the new value.
  EXPECT_NE(messages[9].find("14"), std::string::npos);
  EXPECT_NE(messages[10].find("100000"), std::string::npos);
  messages[9] = messages[10] = "";
  EXPECT_EQ(messages, expected);
  // Values inside the limits, including length 0 and 10 and period 0 and 100000, raise no warning
  // box.
  EXPECT_TRUE(presenter_.boxes().empty());
}

// The length and warning-period setters answer S_FALSE and show one warning box when refusing. The
// e-signature status setter refuses with E_INVALIDARG and shows no box. Together with the accepted
// cases this bounds length at 0 to 10 and status at 0 to 2.
TEST_F(SettingsSettersTest, ValuesOutOfRangeAreRefused) {
  StartWithEveryFieldSet();
  struct Case {
    const char* name;
    std::function<HRESULT(IZARGatrixProperties*)> put;
    HRESULT expected;
    bool box;
  } cases[] = {
      {"length -1", [](auto* s) { return s->put_MinPasswordLength(-1); }, S_FALSE, true},
      {"length 11", [](auto* s) { return s->put_MinPasswordLength(11); }, S_FALSE, true},
      {"period -1", [](auto* s) { return s->put_PwsdChgWarningPeriod(-1); }, S_FALSE, true},
      {"status 3", [](auto* s) { return s->put_ESigStatus(3); }, E_INVALIDARG, false},
      {"status -1", [](auto* s) { return s->put_ESigStatus(-1); }, E_INVALIDARG, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counting boxes before each put proves that exactly one box, or none, comes from this case
    // alone.
    const size_t boxes = presenter_.boxes().size();
    EXPECT_EQ(c.put(settings_.Get()), c.expected);
    ASSERT_EQ(presenter_.boxes().size(), boxes + (c.box ? 1 : 0));
    if (c.box) {
      EXPECT_EQ(presenter_.boxes().back().text, T(IDS_SETTINGS_VALUE_OUT_OF_RANGE));
      EXPECT_EQ(presenter_.boxes().back().caption, T(IDS_SETTINGS_CAPTION));
      EXPECT_EQ(presenter_.boxes().back().icon, "warning");
    }
  }
  EXPECT_TRUE(AuditMessages().empty());
  EXPECT_FALSE(IsDirty(settings_.Get()));
  // A refused value must leave the stored bytes identical to the fixture, not just the getters.
  EXPECT_EQ(SaveBytes(settings_.Get()), SettingsStreamBytes(EveryFieldSet()));
}

TEST_F(SettingsSettersTest, TheLockOutValuesAuditTimeoutTextAndSpeedInThatOrder) {
  Start();
  LONG timeout = -1, speed = -1;
  Bstr text;
  EXPECT_EQ(settings_->GetScreenSaverSetup(&timeout, &speed, text.Out()), S_OK);
  // A new object reports its lock-out text as an empty, non-null string, and the display getter
  // shows the "off" text.
  EXPECT_FALSE(text.IsNull()) << "an empty text, never null";
  EXPECT_EQ(text.Length(), 0u);
  Bstr shown;
  EXPECT_EQ(settings_->get_AutoLockOut(shown.Out()), S_OK);
  EXPECT_EQ(Utf8FromBstr(shown.Get()), T(IDS_AUTO_LOCK_OUT_OFF));

  // The first call changes timeout (0 to 20), text and speed, and each is audited in that fixed
  // order. The second call changes only the speed (4 to 5), so it adds just one more speed entry.
  EXPECT_EQ(settings_->UpdateAutoLockOutParams(20, 4, Bstr(u"Gone").Get()), S_OK);
  EXPECT_EQ(settings_->UpdateAutoLockOutParams(20, 5, Bstr(u"Gone").Get()), S_OK);
  const std::vector<std::string> expected = {
      "The auto lock-out timeout was changed from 0 to 20 minutes.", T(IDS_AUDIT_LOCK_OUT_TEXT),
      T(IDS_AUDIT_LOCK_OUT_SPEED), T(IDS_AUDIT_LOCK_OUT_SPEED)};
  EXPECT_EQ(AuditMessages(), expected);
  EXPECT_EQ(settings_->GetScreenSaverSetup(&timeout, &speed, text.Out()), S_OK);
  EXPECT_EQ((std::vector<LONG>{timeout, speed}), (std::vector<LONG>{20, 5}));
  EXPECT_EQ(text.View(), u"Gone");
  EXPECT_EQ(settings_->get_AutoLockOut(shown.Out()), S_OK);
  // Once a timeout is set, the display text switches to the "on" wording.
  EXPECT_EQ(Utf8FromBstr(shown.Get()), T(IDS_AUTO_LOCK_OUT_ON));
}

TEST_F(SettingsSettersTest, WithAuditingOffOnlyTheSettingsOwnEntriesArePosted) {
  // With host auditing disabled, the check-in flag change is still posted. The status change and
  // the embedded object's approval-level change are not.
  Start({.audit_enabled = false});
  EXPECT_EQ(settings_->put_RequireCheckinComment(VARIANT_TRUE), S_OK);
  EXPECT_EQ(settings_->put_ESigStatus(1), S_OK);
  ComPtr<IZARGatrixESigProperties> esig = ESig();
  ASSERT_TRUE(esig);
  EXPECT_EQ(esig->put_ApprovalLevel(2), S_OK);
  EXPECT_EQ(AuditMessages(), std::vector<std::string>{T(IDS_AUDIT_CHECKIN_COMMENT_ON)});
  LONG status = 0;
  EXPECT_EQ(settings_->get_ESigStatus(&status), S_OK);
  // Skipping the audit does not skip the store: the status value is kept.
  EXPECT_EQ(status, 1) << "the change stands";
}

TEST_F(SettingsSettersTest, TheStatusIsAuditedByTheNamesOfItsValues) {
  Start();
  // Going 0 to 2 must name both the old and the new value by their resource names. Going 2 to 1
  // must name the value for 1.
  EXPECT_EQ(settings_->put_ESigStatus(2), S_OK);
  EXPECT_EQ(settings_->put_ESigStatus(1), S_OK);
  const std::vector<std::string> messages = AuditMessages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_NE(messages[0].find(T(IDS_ESIG_STATUS_OFF)), std::string::npos);
  EXPECT_NE(messages[0].find(T(IDS_ESIG_STATUS_EXTERNAL)), std::string::npos);
  EXPECT_NE(messages[1].find(T(IDS_ESIG_STATUS_DIALOG)), std::string::npos);
}

// The embedded object's auto-expand answer for id 25 flips to S_OK only when status moves from 0
// to a signature-enabled value. A move from 1 to 2 leaves it S_FALSE because signatures were
// already on.
TEST_F(SettingsSettersTest, TurningSignaturesOnOpensTheirPropertiesNextTime) {
  Start();
  ComPtr<IZARPropertyAutoExpand> expand;
  ASSERT_EQ(ComQuery(ESig().Get(), &expand), S_OK);
  ASSERT_EQ(expand->ShouldAutoExpand(nullptr, 25), S_FALSE);
  EXPECT_EQ(settings_->put_ESigStatus(2), S_OK);
  EXPECT_EQ(expand->ShouldAutoExpand(nullptr, 25), S_OK) << "0 to 2";
  EXPECT_EQ(settings_->put_ESigStatus(1), S_OK);
  EXPECT_EQ(settings_->put_ESigStatus(2), S_OK);
  EXPECT_EQ(expand->ShouldAutoExpand(nullptr, 25), S_FALSE) << "1 to 2: signatures were on";
}

// Uses Create without Start, so the object is uninitialised. Initialize is given a sink double and
// fails with E_FAIL. Even so, the embedded object's read-only answer for id 31 turns from true to
// false.
TEST_F(SettingsSettersTest, AHostWithoutHelpFailsInitializeButTheESigValuesBecomeEditable) {
  settings_ = Create();
  ComPtr<IZARPropertyReadOnly> read_only;
  ASSERT_EQ(ComQuery(ESig().Get(), &read_only), S_OK);
  VARIANT_BOOL answer = 0;
  ASSERT_EQ(read_only->IsPropertyReadOnly(nullptr, 31, &answer), S_OK);
  ASSERT_EQ(answer, VARIANT_TRUE) << "a new object is read-only";
  ComPtr<TestFrameworkSink> sink;
  ASSERT_EQ(TestFrameworkSink::CreateObject(&sink), S_OK);
  EXPECT_EQ(settings_->Initialize(static_cast<IZARGatrix*>(manager_.Get()), nullptr, nullptr,
                                  sink.Get()),
            E_FAIL);
  ASSERT_EQ(read_only->IsPropertyReadOnly(nullptr, 31, &answer), S_OK);
  EXPECT_EQ(answer, 0);
}

TEST_F(SettingsSettersTest, TheRawListIsTheFirstForPrompt1AndTheSecondForAnyOther) {
  // Setting a distinct second list lets the test tell which list each prompt number returns.
  SettingsStreamFields f = EveryFieldSet();
  f.audit_list2 = u"Second\r\n";
  Start();
  ASSERT_EQ(LoadBytes(settings_.Get(), SettingsStreamBytes(f)), S_OK);
  // Only prompt 1 maps to the first list. Both 0 and 2 fall through to the second, so any number
  // other than 1 selects the second list.
  for (auto [prompt, list] : {std::pair{1, u"Reviewed\r\nTested\r\n"}, std::pair{0, u"Second\r\n"},
                              std::pair{2, u"Second\r\n"}}) {
    Bstr text;
    EXPECT_EQ(settings_->GetApprovalPromptRawData(prompt, text.Out()), S_OK);
    EXPECT_EQ(text.View(), std::u16string_view(list)) << prompt;
  }
  // The getters of the same name give the inspector's display text.
  Bstr shown;
  // Unlike the raw-data method, this getter returns a display string, not the stored list text.
  EXPECT_EQ(settings_->get_ApprovalAuditList2(shown.Out()), S_OK);
  EXPECT_EQ(Utf8FromBstr(shown.Get()), T(IDS_AUDIT_LIST_DEFINED));
}

// get_Property dispatches by member id. Property ids answer S_OK with their variant type. Unknown
// ids answer E_INVALIDARG. Method ids 1, 14 and 15 answer DISP_E_MEMBERNOTFOUND. Id 28 is
// forwarded to the e-signature object.
TEST_F(SettingsSettersTest, PropertiesByDispatchId) {
  StartWithEveryFieldSet();
  struct Case {
    LONG id;
    HRESULT expected;
    VARTYPE vt;
  } cases[] = {
      {7, S_OK, VT_I4},       {12, S_OK, VT_BSTR},     {16, S_OK, VT_I4},
      {17, S_OK, VT_BOOL},    {25, S_OK, VT_DISPATCH}, {26, S_OK, VT_I4},
      {28, S_OK, VT_EMPTY},   {0, E_INVALIDARG, VT_EMPTY}, {27, E_INVALIDARG, VT_EMPTY},
      {38, E_INVALIDARG, VT_EMPTY}, {53, E_INVALIDARG, VT_EMPTY},
      // Methods are not properties.
      {1, DISP_E_MEMBERNOTFOUND, VT_EMPTY}, {14, DISP_E_MEMBERNOTFOUND, VT_EMPTY},
      {15, DISP_E_MEMBERNOTFOUND, VT_EMPTY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    Variant value;
    const HRESULT hr = settings_->get_Property(c.id, value.Get());
    // Id 28 is checked against the embedded object's own answer rather than a fixed expectation,
    // so the two results must match in both HRESULT and type.
    if (c.id == 28) {
      // The e-signature object's own answer for its first id.
      ComPtr<IZARGatrixESigProperties> esig = ESig();
      Variant direct;
      EXPECT_EQ(hr, esig->get_Property(28, direct.Get()));
      EXPECT_EQ(value.Get()->vt, direct.Get()->vt);
      continue;
    }
    EXPECT_EQ(hr, c.expected);
    EXPECT_EQ(value.Get()->vt, c.vt);
  }
  Variant level;
  ASSERT_EQ(settings_->get_Property(7, level.Get()), S_OK);
  // Id 7 returns the fixture's approval level of 2.
  EXPECT_EQ(level.Get()->lVal, 2);
}

// Walks every function description in the type info and records (memid, invkind) pairs. Each id 7
// through 12 must appear exactly once and only as a property get, with no put. Id 14 must appear
// once as a plain function.
TEST_F(SettingsSettersTest, TheTypeInformationShowsTheESigValuesAsReadOnlyProperties) {
  Start();
  ComPtr<ITypeInfo> info;
  ASSERT_EQ(settings_->GetTypeInfo(0, 0, info.GetAddressOf()), S_OK);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  std::vector<std::pair<MEMBERID, INVOKEKIND>> members;
  for (UINT i = 0; i < attributes->cFuncs; ++i) {
    FUNCDESC* function = nullptr;
    ASSERT_EQ(info->GetFuncDesc(i, &function), S_OK);
    members.emplace_back(function->memid, function->invkind);
    // FUNCDESC and TYPEATTR are owned by the type info and must be released through it after
    // reading.
    info->ReleaseFuncDesc(function);
  }
  info->ReleaseTypeAttr(attributes);
  for (MEMBERID id = 7; id <= 12; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(std::count(members.begin(), members.end(), std::pair{id, INVOKE_PROPERTYGET}), 1);
    EXPECT_EQ(std::count_if(members.begin(), members.end(),
                            [&](const auto& m) { return m.first == id; }),
              1);
  }
  EXPECT_EQ(std::count(members.begin(), members.end(), std::pair{MEMBERID{14}, INVOKE_FUNC}), 1);
}

}  // namespace
}  // namespace settings_test
