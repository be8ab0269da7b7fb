// The group record: its part of the group's record byte for byte, loads that fail or stop
// early, the renaming rules with their audit entry and notifications, and the presets.
#include "users_groups/group_obj.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/framework_classes.h"
#include "hostapi/gdx_audit.h"
#include "idl/gatrix_classes.h"
#include "module/object_map.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/automation/variant.h"
#include "platform/storage/memory_stream.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/module/extension_language.h"
#include "tests/support/framework_sink_double.h"
#include "tests/users_groups/record_host_double.h"
#include "tests/users_groups/stream_bytes.h"

namespace users_groups_test {
namespace {

// A GUID that the loaded record never holds, so the identity check is expected to answer S_FALSE
// for it.
constexpr GUID kLeading = {
    0x11111111, 0x2222, 0x3333, {0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB}};
// Stored as kIdentityBytes.
constexpr GUID kIdentity = {
    0x01020304, 0x0506, 0x0708, {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10}};

// Passes FALSE for fClearDirty, so taking the bytes is not meant to clear the dirty flag; the
// stream starts empty, so the bytes are exactly what Save wrote.
std::vector<uint8_t> SavedBytes(ZARACGroupObj* group) {
  ComPtr<IStream> out = StreamOf({});
  EXPECT_EQ(group->Save(out.Get(), FALSE), S_OK);
  std::vector<uint8_t> saved;
  EXPECT_EQ(GetMemoryStreamBytes(out.Get(), &saved), S_OK);
  return saved;
}

// Returns "(null)" for a null BSTR so a test can tell a name held as null from an empty one.
std::string NameOf(ZARACGroupObj* group) {
  Bstr name;
  EXPECT_EQ(group->get_Name(name.Out()), S_OK);
  return name.IsNull() ? "(null)" : Utf8FromBstr(name.Get());
}

std::string DescriptionOf(ZARACGroupObj* group) {
  Bstr text;
  EXPECT_EQ(group->get_Description(text.Out()), S_OK);
  return text.IsNull() ? "(null)" : Utf8FromBstr(text.Get());
}

GUID GuidOf(ZARACGroupObj* group) {
  GUID guid{};
  EXPECT_EQ(group->GetGUID(&guid), S_OK);
  return guid;
}

using TestGroupNode = RenameSinkDouble<IZARACGroupSink>;

// A record with a known identity, loaded from `Record()`.
std::vector<uint8_t> Record(std::u16string_view name = u"Operators",
                            std::u16string_view description = u"Run the plant") {
  // This is the group's part in the order Load reads it: version 1, name, description, then the
  // identity's 16 bytes. Save puts the identity first as well, so a saved record is 16 bytes
  // longer than this one.
  return Bytes().U32(1).Text(name).Text(description).Raw(kIdentityBytes).get();
}

// Host double and node double share log_, so one vector records the order of calls across both. A
// change carrying the `own` GUID is logged with "(own)", as the rename test shows.
class GroupObjTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    ASSERT_EQ(RegisterHostClasses(), S_OK);
    ASSERT_EQ(ZARACGroupObj::CreateObject(&group_), S_OK);
    ASSERT_EQ(RecordHost::CreateObject(&host_), S_OK);
    ASSERT_EQ(TestGroupNode::CreateObject(&node_), S_OK);
    ASSERT_EQ(TestFrameworkSink::CreateObject(&sink_), S_OK);
    host_->log = &log_;
    host_->own = kIdentity;
    node_->log = &log_;
  }
  void TearDown() override {
    // Only group_ is shut down here; tests that create further groups shut them down themselves.
    if (group_) group_->Shutdown();
    RevokeHostClasses();
  }

  // Attached as its group node attaches it; the framework sink only when asked.
  void Attach(bool with_sink = false) { AttachTo(group_.Get(), with_sink); }
  void AttachTo(ZARACGroupObj* group, bool with_sink) {
    // Initialize takes the framework sink, the extension list and the group node in that order;
    // the host double stands in as the extension list.
    IUnknown* sink = with_sink ? static_cast<IZARFrameWorkSink*>(sink_.Get()) : nullptr;
    ASSERT_EQ(group->Initialize(sink, static_cast<IGdxExtensions*>(host_.Get()),
                                static_cast<IZARACGroupSink*>(node_.Get())),
              S_OK);
  }
  void LoadIdentity() {
    // Loads name "Ops" and description "x", so the group holds kIdentity and has a name that a
    // later rename really changes.
    ComPtr<IStream> in = StreamOf(Record(u"Ops", u"x"));
    ASSERT_EQ(group_->Load(in.Get()), S_OK);
  }
  HRESULT Rename(std::u16string_view name) {
    return group_->put_Name(Bstr(name).Get());
  }

  ComPtr<ZARACGroupObj> group_;
  ComPtr<RecordHost> host_;
  ComPtr<TestGroupNode> node_;
  ComPtr<TestFrameworkSink> sink_;
  std::vector<std::string> log_;
};

TEST_F(GroupObjTest, LoadTakesTheSecondGuidAndSaveWritesTheRecordBack) {
  const std::vector<uint8_t> record = Record();
  // Four bytes follow the record so the position check can show that Load stops at the record's
  // end.
  std::vector<uint8_t> stored = Bytes().Raw(record).U32(0xDEADBEEF).get();  // the next field
  ComPtr<IStream> in = StreamOf(stored);
  // A new group reports itself dirty (S_OK) until a load succeeds.
  EXPECT_EQ(group_->IsDirty(), S_OK);
  ASSERT_EQ(group_->Load(in.Get()), S_OK);
  EXPECT_EQ(StreamPosition(in.Get()), record.size());
  EXPECT_EQ(NameOf(group_.Get()), "Operators");
  EXPECT_EQ(DescriptionOf(group_.Get()), "Run the plant");
  GUID guid = kIdentity, other = kLeading;
  EXPECT_EQ(group_->IsEqualGUID(&guid), S_OK);
  EXPECT_EQ(group_->IsEqualGUID(&other), S_FALSE);
  EXPECT_EQ(group_->IsDirty(), S_FALSE);
  ULARGE_INTEGER size{};
  ASSERT_EQ(group_->GetSizeMax(&size), S_OK);
  // Two GUIDs, the version, and each text's count, units and terminator.
  EXPECT_EQ(size.QuadPart, 16u + 4 + 16 + (4 + 2 * 10) + (4 + 2 * 14));

  ASSERT_EQ(group_->put_Name(nullptr), E_FAIL);  // keeps the dirty flag clear
  // Each text is framed by a byte count that includes the terminator: 0x14 = 20 for the name, 0x1C
  // = 28 for the description. The GUID's first three fields are written little-endian.
  const std::vector<uint8_t> expected = {
      0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0x08, 0x07, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
      0x10,                                                                // GUID
      0x01, 0x00, 0x00, 0x00,                                              // version
      0x14, 0x00, 0x00, 0x00, 'O', 0, 'p', 0, 'e', 0, 'r', 0, 'a', 0, 't', 0, 'o', 0, 'r', 0, 's',
      0, 0, 0,                                                             // name
      0x1C, 0x00, 0x00, 0x00, 'R', 0, 'u', 0, 'n', 0, ' ', 0, 't', 0, 'h', 0, 'e', 0, ' ', 0, 'p',
      0, 'l', 0, 'a', 0, 'n', 0, 't', 0, 0, 0,                             // description
      0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0x08, 0x07, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
      0x10,                                                                // GUID again
  };
  EXPECT_EQ(SavedBytes(group_.Get()), expected);
  EXPECT_EQ(group_->IsDirty(), S_FALSE);
}

// A text with no units before its first zero unit is held as null and saved as a bare count of 0.
// A zero unit inside the text ends it: "A", 0, "b" is held as "A" and saved with count 4.
TEST_F(GroupObjTest, EmptyTextsAreHeldAsNullAndAZeroUnitCuts) {
  struct Case {
    const char* name;
    std::vector<uint8_t> text;  // the name's stream string; the description is the same
    const char* held;
    std::vector<uint8_t> saved;
  } cases[] = {
      {"count 0", {0, 0, 0, 0}, "(null)", {0, 0, 0, 0}},
      {"count 2", {2, 0, 0, 0, 0, 0}, "(null)", {0, 0, 0, 0}},
      {"zero unit first", Bytes().U32(6).Unit(0).Unit('a').Unit(0).get(), "(null)", {0, 0, 0, 0}},
      {"zero unit inside", Bytes().U32(8).Unit('A').Unit(0).Unit('b').Unit(0).get(), "A",
       {4, 0, 0, 0, 'A', 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComPtr<ZARACGroupObj> group;
    // A fresh group per case, so nothing from an earlier load can carry over.
    ASSERT_EQ(ZARACGroupObj::CreateObject(&group), S_OK);
    ComPtr<IStream> in =
        StreamOf(Bytes().U32(1).Raw(c.text).Raw(c.text).Raw(kIdentityBytes).get());
    ASSERT_EQ(group->Load(in.Get()), S_OK);
    EXPECT_EQ(NameOf(group.Get()), c.held);
    EXPECT_EQ(DescriptionOf(group.Get()), c.held);
    EXPECT_EQ(SavedBytes(group.Get()),
              Bytes().Raw(kIdentityBytes).U32(1).Raw(c.saved).Raw(c.saved).Raw(kIdentityBytes)
                  .get());
  }
}

TEST_F(GroupObjTest, AFailedLoadChangesNothing) {
  // These puts run with no node attached, so they are stored unchecked and leave the group dirty.
  ASSERT_EQ(group_->put_Name(Bstr(u"Kept").Get()), S_OK);
  ASSERT_EQ(group_->put_Description(Bstr(u"As it was").Get()), S_OK);
  const GUID before = GuidOf(group_.Get());
  const std::vector<uint8_t> record = Record();
  // Every truncation, and texts whose framing no writer produces.
  std::vector<std::vector<uint8_t>> damaged;
  // Every prefix of a whole record, from 0 bytes up to one byte short of it.
  for (size_t size = 0; size < record.size(); ++size) {
    damaged.emplace_back(record.begin(), record.begin() + static_cast<ptrdiff_t>(size));
  }
  // A count of 3 splits a UTF-16 unit; 0x7FFFFFFE asks for far more bytes than the stream holds;
  // the last text has units but no zero unit within its count.
  damaged.push_back(Bytes().U32(1).U32(3).Unit('a').Unit(0).get());                // odd count
  damaged.push_back(Bytes().U32(1).U32(0x7FFFFFFE).Unit(0).get());                 // past the end
  damaged.push_back(Bytes().U32(1).U32(4).Unit('a').Unit('b').U32(0).get());       // no terminator
  for (const std::vector<uint8_t>& bytes : damaged) {
    SCOPED_TRACE(bytes.size());
    ComPtr<IStream> in = StreamOf(bytes);
    EXPECT_TRUE(FAILED(group_->Load(in.Get())));
    // A failed load must not report a position beyond the data it was given.
    EXPECT_LE(StreamPosition(in.Get()), bytes.size());
    EXPECT_EQ(NameOf(group_.Get()), "Kept");
    EXPECT_EQ(DescriptionOf(group_.Get()), "As it was");
    EXPECT_EQ(GuidOf(group_.Get()), before);
    // Still dirty from the puts above, so the failed load did not clear the flag either.
    EXPECT_EQ(group_->IsDirty(), S_OK);
  }
  // Nor did the version change: it saves as 1.
  const std::vector<uint8_t> saved = SavedBytes(group_.Get());
  ASSERT_GE(saved.size(), 20u);
  // Bytes 16 to 20 of a save are the version word, right after the leading GUID.
  EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 16, saved.begin() + 20),
            (std::vector<uint8_t>{1, 0, 0, 0}));
}

TEST_F(GroupObjTest, ARecordOfAnotherVersionIsLeftUnreadAfterItsVersionWord) {
  ASSERT_EQ(group_->put_Name(Bstr(u"Kept").Get()), S_OK);
  const GUID before = GuidOf(group_.Get());
  std::vector<uint8_t> record = Record();
  // The version word is the record's first byte.
  record[0] = 2;
  ComPtr<IStream> in = StreamOf(record);
  EXPECT_EQ(group_->Load(in.Get()), S_OK);
  // Only the four version bytes are consumed; the rest of the record is left in the stream.
  EXPECT_EQ(StreamPosition(in.Get()), 4u);
  // Only the outcome tells the owner.
  LONG outcome = -1;
  EXPECT_EQ(group_->GetLoadOutcome(&outcome), S_OK);
  EXPECT_EQ(outcome, kLoadOutcomeOtherVersion);
  EXPECT_EQ(NameOf(group_.Get()), "Kept");
  EXPECT_EQ(GuidOf(group_.Get()), before);
  EXPECT_EQ(group_->IsDirty(), S_OK);
  // The version read is the one held.
  const std::vector<uint8_t> saved = SavedBytes(group_.Get());
  // Version 2 is saved back as read, although nothing else from the record was taken.
  EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 16, saved.begin() + 20),
            (std::vector<uint8_t>{2, 0, 0, 0}));
  // A later load of its own version reads it and says so.
  in = StreamOf(Record());
  EXPECT_EQ(group_->Load(in.Get()), S_OK);
  EXPECT_EQ(group_->GetLoadOutcome(&outcome), S_OK);
  EXPECT_EQ(outcome, kLoadOutcomeRead);
}

TEST_F(GroupObjTest, TheFirstNamingIsNoRename) {
  Attach();
  // The group has no name yet, so the node is asked but no audit entry, property change or name
  // notice follows.
  ASSERT_EQ(Rename(u"Operators"), S_OK);
  EXPECT_EQ(log_, (std::vector<std::string>{"CanChangeName Operators"}));
  log_.clear();
  // The same name again asks nobody.
  EXPECT_EQ(Rename(u"Operators"), S_OK);
  EXPECT_TRUE(log_.empty());
}

TEST_F(GroupObjTest, ARenameIsAuditedThenSentThenToldToTheNode) {
  Attach();
  LoadIdentity();
  ASSERT_EQ(Rename(u"Operators"), S_OK);
  EXPECT_EQ(NameOf(group_.Get()), "Operators");
  // The order is fixed: node check, audit entry, property 3 sent to the host with the group's own
  // GUID, then the node's NameChanged.
  EXPECT_EQ(log_, (std::vector<std::string>{"CanChangeName Operators",
                                            "audit Group \"Ops\" was renamed to \"Operators\".",
                                            "PropChanged 3 (own)", "NameChanged"}));
  EXPECT_EQ(host_->titles_and_sources,
            (std::vector<std::string>{"Access Control Users and Groups / Access Control"}));
  // Letter case is a change of name.
  log_.clear();
  EXPECT_EQ(Rename(u"OPERATORS"), S_OK);
  // All four steps again, so names are compared with their letter case.
  EXPECT_EQ(log_.size(), 4u);
}

TEST_F(GroupObjTest, RefusedNamesLeaveTheNameAndWriteNothing) {
  Attach(true);
  ScriptedPresenter presenter;
  PresenterScope presenter_scope(presenter);
  LoadIdentity();
  // S_FALSE from the node refuses the name; the group answers E_FAIL and stops before the audit
  // entry.
  node_->answer = S_FALSE;
  EXPECT_EQ(Rename(u"Taken"), E_FAIL);
  EXPECT_EQ(log_, (std::vector<std::string>{"CanChangeName Taken"}));
  node_->answer = S_OK;
  log_.clear();
  // A null name, an empty name, and a name whose first unit is zero are all refused before the
  // node is asked.
  EXPECT_EQ(group_->put_Name(nullptr), E_FAIL);
  EXPECT_EQ(Rename(u""), E_FAIL);
  EXPECT_EQ(group_->put_Name(Bstr(std::u16string_view(u"\0abc", 4)).Get()), E_FAIL);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(NameOf(group_.Get()), "Ops");
  EXPECT_TRUE(presenter.boxes().empty());  // the list shows its own messages
}

// With a framework sink, each refused rename of a preset group shows a warning box; without one,
// nothing is shown.
TEST_F(GroupObjTest, BuiltInGroupsKeepTheirNames) {
  struct Case {
    eResetType preset;
    bool with_sink;
    const char* box;
  } cases[] = {
      {ertAdmin, true, "The Administrators group cannot be renamed."},
      {ertEveryone, true, "The Everyone group cannot be renamed."},
      {ertAdmin, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    ComPtr<ZARACGroupObj> group;
    ASSERT_EQ(ZARACGroupObj::CreateObject(&group), S_OK);
    ScriptedPresenter presenter;
    PresenterScope presenter_scope(presenter);
    // The preset is applied before the node is attached, so its name is stored without a check.
    ASSERT_EQ(group->Reset(c.preset), S_OK);
    const std::string built_in = NameOf(group.Get());
    AttachTo(group.Get(), c.with_sink);
    EXPECT_EQ(group->put_Name(Bstr(u"Renamed").Get()), E_FAIL);
    // Even its own name is refused, and so is the other preset.
    EXPECT_EQ(group->put_Name(Bstr(Utf8ToUtf16(built_in)).Get()), E_FAIL);
    EXPECT_EQ(NameOf(group.Get()), built_in);
    // log_ stays empty because the node is never asked about a built-in name.
    EXPECT_TRUE(log_.empty());
    if (c.box == nullptr) {
      EXPECT_TRUE(presenter.boxes().empty());
    } else {
      // Two boxes, one per refused put_Name above.
      ASSERT_EQ(presenter.boxes().size(), 2u);
      EXPECT_EQ(presenter.boxes()[0].text, c.box);
      EXPECT_EQ(presenter.boxes()[0].caption, "Groups");
      EXPECT_EQ(presenter.boxes()[0].owner, nullptr);
      // Masking with 0xF0 keeps only the MB_ICON bits of the box type.
      EXPECT_EQ(presenter.boxes()[0].type & 0xF0u, MB_ICONWARNING);
    }
    // Shut down here because the fixture's TearDown shuts down only group_.
    group->Shutdown();
  }
}

TEST_F(GroupObjTest, WithoutNodeOrExtensionListNamesAreStoredUnchecked) {
  // No node: stored as given, nobody asked.
  LoadIdentity();
  EXPECT_EQ(Rename(u"Anything at all"), S_OK);
  EXPECT_EQ(NameOf(group_.Get()), "Anything at all");
  // A node but no extension list: the rename stands, its audit entry is lost.
  ASSERT_EQ(group_->Initialize(nullptr, nullptr, static_cast<IZARACGroupSink*>(node_.Get())),
            S_OK);
  EXPECT_EQ(Rename(u"Operators"), S_OK);
  EXPECT_EQ(log_, (std::vector<std::string>{"CanChangeName Operators", "NameChanged"}));
  EXPECT_TRUE(host_->titles_and_sources.empty());
}

TEST_F(GroupObjTest, OnlyAChangedDescriptionIsSent) {
  Attach();
  LoadIdentity();
  // Setting null from "x" is a change and is sent; "First" replacing no description is not sent;
  // "Second" replacing "First" is sent.
  ASSERT_EQ(group_->put_Description(nullptr), S_OK);  // from "x": sent
  ASSERT_EQ(group_->put_Description(Bstr(u"First").Get()), S_OK);  // from none: not sent
  ASSERT_EQ(group_->put_Description(Bstr(u"Second").Get()), S_OK);
  EXPECT_EQ(log_, (std::vector<std::string>{"PropChanged 4 (own)", "PropChanged 4 (own)"}));
  EXPECT_EQ(DescriptionOf(group_.Get()), "Second");
}

TEST_F(GroupObjTest, ResetPresetsGoThroughTheNamingRules) {
  Attach();
  // ertNone, ert_Admin and an out-of-range value are refused without touching the name or asking
  // the node.
  for (LONG refused : {LONG{ertNone}, LONG{ert_Admin}, LONG{99}}) {
    EXPECT_EQ(group_->Reset(static_cast<eResetType>(refused)), E_FAIL);
  }
  EXPECT_EQ(NameOf(group_.Get()), "(null)");
  EXPECT_TRUE(log_.empty());

  ASSERT_EQ(group_->Reset(ertAdmin), S_OK);
  EXPECT_EQ(NameOf(group_.Get()), "Administrators");
  EXPECT_EQ(DescriptionOf(group_.Get()), "Members of this group hold every permission.");
  // The first naming of an unnamed group: the node is asked, nothing is sent. The description, set
  // from none, is not sent either.
  EXPECT_EQ(log_, (std::vector<std::string>{"CanChangeName Administrators"}));

  // The built-in name is kept; the description is not protected.
  log_.clear();
  ASSERT_EQ(group_->Reset(ertEveryone), S_OK);
  EXPECT_EQ(NameOf(group_.Get()), "Administrators");
  EXPECT_EQ(DescriptionOf(group_.Get()), "Every user belongs to this group.");
  // No "(own)": no identity was loaded, so the group's GUID is not the host double's `own`.
  EXPECT_EQ(log_, (std::vector<std::string>{"PropChanged 4"}));

  // Deleted: both gone, directly, without a word to anyone.
  log_.clear();
  ASSERT_EQ(group_->Reset(ertDeleted), S_OK);
  EXPECT_EQ(NameOf(group_.Get()), "(null)");
  EXPECT_EQ(DescriptionOf(group_.Get()), "(null)");
  EXPECT_TRUE(log_.empty());
  // Two empty texts save as bare counts: 16 + 4 + 4 + 4 + 16 = 44 bytes.
  EXPECT_EQ(SavedBytes(group_.Get()).size(), 16u + 4 + 4 + 4 + 16);
}

TEST_F(GroupObjTest, IdentityClassAndDispatch) {
  // Made as the extension makes it, a second record has an identity of its own.
  ComPtr<IZARGUIDIdentification> other;
  ClassCreator create = FindObjectMapCreator(CLSID_ZARACGroupObj);
  ASSERT_NE(create, nullptr);
  // The object-map creator yields a separate object with its own GUID, which group_'s GUID does
  // not match.
  ASSERT_EQ(create(nullptr, IidOf<IZARGUIDIdentification>(), other.ReleaseAndGetVoidAddress()),
            S_OK);
  GUID own = GuidOf(group_.Get());
  EXPECT_EQ(other->IsEqualGUID(&own), S_FALSE);
  ComPtr<IPersist> persist;
  EXPECT_EQ(ComQuery(other.Get(), &persist), S_OK);
  CLSID clsid{};
  ASSERT_EQ(group_->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_ZARACGroupObj);

  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(ComQuery(static_cast<IZARACGroupObj*>(group_.Get()), &dispatch), S_OK);
  struct Member {
    const char16_t* name;
    DISPID id;
  } members[] = {{u"Initialize", 1}, {u"Shutdown", 2}, {u"Name", 3}, {u"Description", 4},
                 {u"Reset", 5}};
  for (const Member& m : members) {
    LPOLESTR name = const_cast<LPOLESTR>(m.name);
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    EXPECT_EQ(id, m.id);
  }
  Variant value;
  value->vt = VT_BSTR;
  value->bstrVal = SysAllocString(u"Through dispatch");
  DISPID put = DISPID_PROPERTYPUT;
  // An Automation property put passes its value with the single named argument DISPID_PROPERTYPUT;
  // DISPID 4 is Description.
  DISPPARAMS params{value.Get(), &put, 1, 1};
  ASSERT_EQ(dispatch->Invoke(4, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                             nullptr),
            S_OK);
  EXPECT_EQ(DescriptionOf(group_.Get()), "Through dispatch");
}

}  // namespace
}  // namespace users_groups_test
