// The "ACProperties" stream of the settings object with its real embedded objects: a new
// object's bytes, every older layout's load rules (checked by saving again in the newest),
// byte-exact round trips, and damage: every truncation, failing writes, the empty stream.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/resource_strings.h"
#include "platform/storage/fault_stream.h"
#include "resources/ids.h"
#include "tests/settings/settings_fixture.h"
#include "tests/support/record_bytes.h"
#include "tests/support/settings_stream_bytes.h"

namespace settings_test {
namespace {

using Fields = SettingsStreamFields;

// Resource strings load as UTF-8; converting them to UTF-16 lets them be compared with the stream
// fields' text members.
std::u16string Text(int id) { return Utf8ToUtf16(LoadResourceString(id)); }

// An older stream as that version's writer laid it out: the fields it had, in stream order.
// Below version 8 the provider is stored by its internal name (`provider_name`).
std::vector<uint8_t> OlderStream(const Fields& f, const Fields::Text& provider_name) {
  // A stored version of 0 is written as 0 in the header, but its body follows the version 1
  // layout.
  const uint32_t v = f.version == 0 ? 1 : f.version;
  RecordBytes b;
  b.U32(f.version);
  // Before version 8 the provider is a text name; from version 8 it is a 32-bit number. Later
  // versions only append fields, so each `if` adds that version's fields after the earlier ones.
  // Version 9 adds nothing here, and version 10 appends the warning period.
  if (v < 8) {
    SettingsText(b, provider_name);
  } else {
    b.U32(static_cast<uint32_t>(f.provider));
  }
  b.U16(static_cast<uint16_t>(f.auto_login)).U16(static_cast<uint16_t>(f.clear_previous));
  if (v >= 2) {
    b.U32(static_cast<uint32_t>(f.approval_level));
    SettingsText(b, f.approval_prompt);
    SettingsText(b, f.audit_list1);
    SettingsText(b, f.audit_list2);
  }
  if (v >= 3) {
    b.U16(static_cast<uint16_t>(f.checkin_comment)).U16(static_cast<uint16_t>(f.checkout_comment));
  }
  if (v >= 4) SettingsText(b, f.plant_areas);
  if (v >= 5) {
    b.U32(static_cast<uint32_t>(f.lock_out_timeout)).U32(static_cast<uint32_t>(f.lock_out_speed));
    SettingsText(b, f.lock_out_text);
    b.U32(static_cast<uint32_t>(f.min_password_length));
  }
  if (v >= 6) b.U32(static_cast<uint32_t>(f.esig_type));
  if (v >= 7) SettingsText(b, f.verify_prompt);
  if (v >= 8) {
    b.U32(static_cast<uint32_t>(f.esig_status)).U32(f.esig_record_version);
    b.U32(f.approval_record_version);
    // Approval group GUIDs are written as raw bytes, one after another, with no count in front.
    for (const auto& guid : f.approval_groups) b.Raw({guid.begin(), guid.end()});
  }
  if (v >= 10) b.U32(static_cast<uint32_t>(f.warning_period));
  return b.get();
}

// What any load gives back for the e-signature texts it did not find: empty lists and the
// default prompts; and below version 5 the empty lock-out text.
Fields AfterOldLoad() {
  // Fields not written by an older layout take these values on load. The status defaults to 1; a
  // stored approval level of 0 instead gives status 0, as the version 7 case shows.
  Fields f;
  f.approval_prompt = Text(IDS_DEFAULT_APPROVAL_PROMPT);
  f.verify_prompt = Text(IDS_DEFAULT_VERIFY_PROMPT);
  f.audit_list1 = u"";
  f.audit_list2 = u"";
  f.lock_out_text = u"";
  f.esig_status = 1;
  return f;
}

class SettingsStreamTest : public SettingsTest {};

// A fresh object must serialise to the same 140 bytes as the default fields. It must also be
// clean, report exactly that size from GetSizeMax, and give its own CLSID.
TEST_F(SettingsStreamTest, ANewObjectSavesItsDefaultsIn140Bytes) {
  ComPtr<IZARGatrixProperties> settings = Create();
  const std::vector<uint8_t> bytes = SaveBytes(settings.Get());
  EXPECT_EQ(bytes, SettingsStreamBytes({}));
  EXPECT_EQ(bytes.size(), 140u);
  ComPtr<IPersistStream> persist;
  ASSERT_EQ(ComQuery(settings.Get(), &persist), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  ULARGE_INTEGER size{};
  EXPECT_EQ(persist->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size.QuadPart, bytes.size()) << "exactly what Save wrote";
  CLSID clsid{};
  EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_ZARGatrixProperties);
}

TEST_F(SettingsStreamTest, EveryValueComesBackByteForByte) {
  const std::vector<uint8_t> stored = SettingsStreamBytes(EveryFieldSet());
  ComPtr<IZARGatrixProperties> settings = Create();
  ASSERT_EQ(LoadBytes(settings.Get(), stored), S_OK);
  // Loading and saving the fully populated fixture must reproduce every byte, embedded records
  // included.
  EXPECT_EQ(SaveBytes(settings.Get()), stored);

  LONG provider = 0, status = 0, length = 0, days = 0, timeout = 0, speed = 0;
  EXPECT_EQ(settings->get_SecurityProvider(&provider), S_OK);
  EXPECT_EQ(settings->get_ESigStatus(&status), S_OK);
  EXPECT_EQ(settings->get_MinPasswordLength(&length), S_OK);
  EXPECT_EQ(settings->get_PwsdChgWarningPeriod(&days), S_OK);
  EXPECT_EQ((std::vector<LONG>{provider, status, length, days}), (std::vector<LONG>{1, 1, 6, 14}));
  Bstr text, plant_areas;
  EXPECT_EQ(settings->GetScreenSaverSetup(&timeout, &speed, text.Out()), S_OK);
  EXPECT_EQ((std::vector<LONG>{timeout, speed}), (std::vector<LONG>{15, 3}));
  EXPECT_EQ(text.View(), u"Locked");
  EXPECT_EQ(settings->GetPlantAreaRawData(plant_areas.Out()), S_OK);
  EXPECT_EQ(plant_areas.View(), u"North\r\nSouth\r\n");
  ULARGE_INTEGER size{};
  ComPtr<IPersistStream> persist;
  ASSERT_EQ(ComQuery(settings.Get(), &persist), S_OK);
  EXPECT_EQ(persist->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size.QuadPart, stored.size()) << "exactly what Save wrote";
}

// After a round trip through a second object, null prompts come back as the default prompt texts
// and null audit lists as empty texts. The settings' other texts remain null, which is why
// `expected` leaves them unset.
TEST_F(SettingsStreamTest, ASecondSaveWritesEmptyTextsAndTheDefaultPromptsForNullOnes) {
  ComPtr<IZARGatrixProperties> first = Create();
  ComPtr<IZARGatrixProperties> second = Create();
  ASSERT_EQ(LoadBytes(second.Get(), SaveBytes(first.Get())), S_OK);
  Fields expected;
  expected.approval_prompt = Text(IDS_DEFAULT_APPROVAL_PROMPT);
  expected.verify_prompt = Text(IDS_DEFAULT_VERIFY_PROMPT);
  expected.audit_list1 = u"";
  expected.audit_list2 = u"";
  // The settings' own texts are kept as stored: null stays null.
  EXPECT_EQ(SaveBytes(second.Get()), SettingsStreamBytes(expected));
}

// Each case writes a stream in an older layout and loads it. It then checks the result by saving
// in the current layout, so every upgrade rule shows in the saved bytes.
TEST_F(SettingsStreamTest, EachOlderVersionLoadsByItsRules) {
  struct Case {
    const char* name;
    Fields stored;
    Fields::Text provider_name;
    Fields expected;  // saved again in the newest layout
  };
  std::vector<Case> cases;
  {
    Case c{"version 1 with NTLM", {}, u"NTLM", AfterOldLoad()};
    c.stored.version = 1;
    c.stored.auto_login = -1;
    c.stored.clear_previous = -1;
    c.expected.provider = 1;
    c.expected.auto_login = -1;
    c.expected.clear_previous = -1;
    cases.push_back(c);
  }
  // The provider name "NTLM" matches regardless of letter case and gives provider 1. Any other
  // name, a null name or an empty name gives provider 0.
  for (auto [name, provider_name, provider] :
       {std::tuple{"NTLM in small letters", Fields::Text(u"ntlm"), 1},
        std::tuple{"another name", Fields::Text(u"Kerberos"), 0},
        std::tuple{"a null name", Fields::Text(), 0},
        std::tuple{"the own user list", Fields::Text(u""), 0}}) {
    Case c{name, {}, provider_name, AfterOldLoad()};
    c.stored.version = 1;
    c.expected.provider = provider;
    cases.push_back(c);
  }
  {
    Case c{"version 0 reads like 1", {}, u"NTLM", AfterOldLoad()};
    c.stored.version = 0;
    c.expected.provider = 1;
    cases.push_back(c);
  }
  {
    // Version 2 to 4 add the approval values, the comment flags and the plant areas.
    Case c{"version 4", {}, u"NTLM", AfterOldLoad()};
    c.stored.version = 4;
    c.stored.approval_level = 2;
    c.stored.approval_prompt = u"Approve";
    c.stored.audit_list1 = u"A\r\n";
    c.stored.checkin_comment = -1;
    c.stored.checkout_comment = -1;
    c.stored.plant_areas = u"East\r\n";
    c.expected.provider = 1;
    c.expected.approval_level = 2;
    c.expected.approval_prompt = u"Approve";
    c.expected.audit_list1 = u"A\r\n";
    c.expected.checkin_comment = -1;
    c.expected.checkout_comment = -1;
    c.expected.plant_areas = u"East\r\n";
    cases.push_back(c);
  }
  // Type 2 stored at version 5 or 6 is saved as 3, type 1 at version 6 stays 1, and type 2 at
  // version 7 stays 2. The lock-out values and minimum length come from the stream from version 5
  // on.
  for (auto [version, type, expected_type] :
       {std::tuple{5u, 2, 3}, std::tuple{6u, 2, 3}, std::tuple{6u, 1, 1}, std::tuple{7u, 2, 2}}) {
    Case c{"the default type", {}, u"", AfterOldLoad()};
    c.stored.version = version;
    c.stored.esig_type = type;
    c.stored.lock_out_timeout = 10;
    c.stored.lock_out_speed = 2;
    c.stored.lock_out_text = u"Away";
    c.stored.min_password_length = 4;
    // An empty verify prompt is replaced by the default prompt that AfterOldLoad already expects.
    c.stored.verify_prompt = u"";  // empty: the default prompt
    c.expected.esig_type = expected_type;
    c.expected.lock_out_timeout = 10;
    c.expected.lock_out_speed = 2;
    c.expected.lock_out_text = u"Away";
    c.expected.min_password_length = 4;
    cases.push_back(c);
  }
  {
    Case c{"version 7 with approval level 0", {}, u"", AfterOldLoad()};
    c.stored.version = 7;
    c.stored.approval_level = 0;
    c.stored.verify_prompt = u"Check";
    // Approval level 0 in an old stream turns signatures off (status 0), and the level is saved as
    // 1.
    c.expected.esig_status = 0;
    c.expected.approval_level = 1;
    c.expected.verify_prompt = u"Check";
    // From version 5 the lock-out text is read from the stream. Its stored null therefore replaces
    // the empty text AfterOldLoad assumes.
    c.expected.lock_out_text = Fields::Text();
    cases.push_back(c);
  }
  for (uint32_t version : {8u, 9u}) {
    Case c{"version 8 and 9 have no warning period", EveryFieldSet(), u"", EveryFieldSet()};
    c.stored.version = version;
    // Versions 8 and 9 lack the warning period, so it loads as 0.
    c.expected.warning_period = 0;
    cases.push_back(c);
  }
  {
    Case c{"a version above the newest reads like it", EveryFieldSet(), u"", EveryFieldSet()};
    // A version number above those handled here is read with the current layout, so the full
    // fixture round-trips unchanged.
    c.stored.version = 11;
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", version " + std::to_string(c.stored.version));
    ComPtr<IZARGatrixProperties> settings = Create();
    ASSERT_EQ(LoadBytes(settings.Get(), OlderStream(c.stored, c.provider_name)), S_OK);
    EXPECT_EQ(SaveBytes(settings.Get()), SettingsStreamBytes(c.expected));
  }
}

TEST_F(SettingsStreamTest, BelowVersion4ThePlantAreasKeepWhatTheObjectHeld) {
  ComPtr<IZARGatrixProperties> settings = Create();
  // Loading the full fixture first gives the object plant areas and status 1. The version 3 load
  // that follows carries neither field.
  ASSERT_EQ(LoadBytes(settings.Get(), SettingsStreamBytes(EveryFieldSet())), S_OK);
  Fields older;
  older.version = 3;
  older.approval_level = -1;  // a negative level leaves the status as it was
  ASSERT_EQ(LoadBytes(settings.Get(), OlderStream(older, u"")), S_OK);
  Bstr plant_areas;
  EXPECT_EQ(settings->GetPlantAreaRawData(plant_areas.Out()), S_OK);
  EXPECT_EQ(plant_areas.View(), u"North\r\nSouth\r\n");
  LONG status = 0;
  EXPECT_EQ(settings->get_ESigStatus(&status), S_OK);
  EXPECT_EQ(status, 1);
}

// An empty stream resets values to a new object's (length 4 back to 0) and leaves the object
// clean. A stream of 1 to 3 bytes is too short for the 4-byte version and fails.
TEST_F(SettingsStreamTest, AnEmptyStreamGivesTheNewObjectsValuesAndAFewBytesAreDamage) {
  ComPtr<IZARGatrixProperties> settings = Create();
  ASSERT_EQ(LoadBytes(settings.Get(), SettingsStreamBytes({})), S_OK);
  // The object was never initialised, so this put changes the value without posting any audit.
  ASSERT_EQ(settings->put_MinPasswordLength(4), S_OK);  // not initialised: audits nothing
  EXPECT_EQ(LoadBytes(settings.Get(), {}), S_OK);
  LONG length = -1;
  EXPECT_EQ(settings->get_MinPasswordLength(&length), S_OK);
  EXPECT_EQ(length, 0);
  ComPtr<IPersistStream> persist;
  ASSERT_EQ(ComQuery(settings.Get(), &persist), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_FALSE);

  for (size_t size = 1; size <= 3; ++size) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(FAILED(LoadBytes(Create().Get(), std::vector<uint8_t>(size, 10))));
  }
}

// Cutting the stream at any byte, in both the current and the version 8 layout, must fail the
// load. No prefix parses as a complete stream.
TEST_F(SettingsStreamTest, EveryTruncationFailsTheLoad) {
  Fields version8 = EveryFieldSet();
  version8.version = 8;
  for (const std::vector<uint8_t>& whole :
       {SettingsStreamBytes(EveryFieldSet()), OlderStream(version8, u"")}) {
    for (size_t cut = 1; cut < whole.size(); ++cut) {
      SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(whole.size()));
      const std::vector<uint8_t> part(whole.begin(), whole.begin() + cut);
      EXPECT_TRUE(FAILED(LoadBytes(Create().Get(), part)));
    }
  }
}

TEST_F(SettingsStreamTest, AFailingOrShortReadEndsTheLoadWithItsFailure) {
  const std::vector<uint8_t> stored = SettingsStreamBytes(EveryFieldSet());
  for (StreamFault::Action action : {StreamFault::Action::kFail, StreamFault::Action::kShort}) {
    // The fault fires after `after` successful reads. Once a load completes without the fault
    // being hit, every later `after` would do the same, so the loop stops.
    for (uint64_t after = 0; after < 40; ++after) {
      SCOPED_TRACE("after " + std::to_string(after) + " reads");
      ComPtr<IFaultStream> faulty;
      ASSERT_EQ(CreateFaultStream(StreamOf(stored).Get(), faulty.GetAddressOf()), S_OK);
      StreamFault fault;
      fault.after = after;
      fault.action = action;
      fault.error = STG_E_MEDIUMFULL;
      ASSERT_EQ(faulty->Plan(StreamOp::kRead, fault), S_OK);
      ComPtr<IPersistStream> persist;
      ASSERT_EQ(ComQuery(Create().Get(), &persist), S_OK);
      const HRESULT loaded = persist->Load(faulty.Get());
      if (faulty->Counts(StreamOp::kRead).faults == 0) {
        EXPECT_EQ(loaded, S_OK) << "every read done before the fault";
        break;
      }
      // A failing read returns its own error. A short read is reported as STG_E_READFAULT whatever
      // error was planned.
      EXPECT_EQ(loaded,
                action == StreamFault::Action::kFail ? STG_E_MEDIUMFULL : STG_E_READFAULT);
    }
  }
}

TEST_F(SettingsStreamTest, AFailingWriteEndsTheSaveAndKeepsItDirty) {
  ComPtr<IZARGatrixProperties> settings = Create();
  ASSERT_EQ(settings->put_RequireCheckinComment(VARIANT_TRUE), S_OK);
  ComPtr<IPersistStream> persist;
  ASSERT_EQ(ComQuery(settings.Get(), &persist), S_OK);
  ASSERT_EQ(persist->IsDirty(), S_OK);

  ComPtr<IFaultStream> counting;
  ASSERT_EQ(CreateFaultStream(StreamOf({}).Get(), counting.GetAddressOf()), S_OK);
  // A first save to a counting stream measures how many writes a complete save makes. Each later
  // iteration fails one of those writes.
  ASSERT_EQ(persist->Save(counting.Get(), FALSE), S_OK);
  const uint64_t writes = counting->Counts(StreamOp::kWrite).calls;
  EXPECT_GE(writes, 21u) << "field by field, and the records inside";
  // Changing the flag back keeps the object dirty, so the dirty check after each failed save is
  // meaningful.
  ASSERT_EQ(settings->put_RequireCheckinComment(0), S_OK);

  for (uint64_t after = 0; after < writes; ++after) {
    SCOPED_TRACE("after " + std::to_string(after) + " writes");
    ComPtr<IFaultStream> faulty;
    ASSERT_EQ(CreateFaultStream(StreamOf({}).Get(), faulty.GetAddressOf()), S_OK);
    StreamFault fault;
    fault.after = after;
    fault.error = STG_E_MEDIUMFULL;
    ASSERT_EQ(faulty->Plan(StreamOp::kWrite, fault), S_OK);
    // Even with fClearDirty TRUE, a failed save must return the write's error, stop writing at
    // once and leave the object dirty.
    EXPECT_EQ(persist->Save(faulty.Get(), TRUE), STG_E_MEDIUMFULL);
    EXPECT_EQ(faulty->Counts(StreamOp::kWrite).calls, after + 1) << "nothing after the failure";
    EXPECT_EQ(persist->IsDirty(), S_OK);
  }
}

}  // namespace
}  // namespace settings_test
