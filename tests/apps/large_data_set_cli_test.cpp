// A data set past the 1,024 entries of the outside callers' arrays (1,025 groups, users and
// workstation groups), made as streams by a small generator, loaded and saved by the extension
// through gatrix-host's commands: nothing past the 1,024th entry is lost, and rights, projects
// and deletions answer as they do in a small data set.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/gdx_projects.h"
#include "host/store_project.h"
#include "platform/automation/utf.h"
#include "platform/com/guid.h"
#include "tests/apps/command_fixture.h"
#include "tests/support/record_bytes.h"
#include "tests/support/settings_stream_bytes.h"

namespace {

using LargeSetBytes = std::vector<uint8_t>;

// One past the entries an outside caller's array holds.
constexpr int kPastTheArray = 1025;

GUID LargeSetGuid(uint16_t kind, uint32_t n) {
  return GUID{0x6A000000u + n, 0x1025, kind, {1, 2, 3, 4, 5, 6, 7, 8}};
}
GUID GeneratedGroup(int n) { return LargeSetGuid(1, static_cast<uint32_t>(n)); }
GUID GeneratedUser(int n) { return LargeSetGuid(2, static_cast<uint32_t>(n)); }
GUID GeneratedWorkstationGroup(int n) { return LargeSetGuid(3, static_cast<uint32_t>(n)); }

std::string NumberedName(const char* prefix, int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%04d", prefix, n);
  return text;
}

// Appends a GUID as stored: the first three fields little-endian.
RecordBytes& PutGuid(RecordBytes& out, const GUID& guid) {
  out.U32(guid.Data1).U16(guid.Data2).U16(guid.Data3);
  return out.Raw(LargeSetBytes(guid.Data4, guid.Data4 + 8));
}

// Walks a stream of a new data set to find the pieces the generator copies; any framing it
// does not expect fails the test.
class LargeSetReader {
 public:
  explicit LargeSetReader(const std::string& bytes) : bytes_(bytes.begin(), bytes.end()) {}
  size_t position() const { return at_; }
  bool done() const { return at_ == bytes_.size(); }
  uint32_t U32() {
    const LargeSetBytes word = Take(4);
    return word.size() < 4 ? 0
                           : static_cast<uint32_t>(word[0] | word[1] << 8 | word[2] << 16 |
                                                   static_cast<uint32_t>(word[3]) << 24);
  }
  GUID Guid() {
    const LargeSetBytes raw = Take(16);
    return raw.size() < 16 ? GUID{} : GuidFromBytes(raw.data());
  }
  // A stream string as its stored bytes, count included.
  LargeSetBytes Text() {
    const size_t start = at_;
    const uint32_t count = U32();
    Take(count);
    return Slice(start, at_);
  }
  std::u16string TextValue(const LargeSetBytes& text) const {
    std::u16string value;
    for (size_t i = 4; i + 1 < text.size(); i += 2) {
      value.push_back(static_cast<char16_t>(text[i] | text[i + 1] << 8));
    }
    if (!value.empty()) value.pop_back();  // the terminator
    return value;
  }
  LargeSetBytes Take(size_t n) {
    EXPECT_LE(n, bytes_.size() - at_) << "a new data set's stream ends early";
    n = std::min(n, bytes_.size() - at_);
    const size_t start = at_;
    at_ += n;
    return Slice(start, at_);
  }
  LargeSetBytes Slice(size_t from, size_t to) const {
    return LargeSetBytes(bytes_.begin() + static_cast<ptrdiff_t>(from),
                 bytes_.begin() + static_cast<ptrdiff_t>(to));
  }

 private:
  LargeSetBytes bytes_;
  size_t at_ = 0;
};

// What the generator takes from a new data set: its groups and users as stored, the
// permission lists of the two built-in groups and the stored form of the empty password.
struct NewDataSet {
  struct Entry {
    std::u16string name;
    GUID guid;
    LargeSetBytes bytes;
  };
  std::vector<Entry> groups;
  std::vector<Entry> users;
  LargeSetBytes admin_perms;     // the administrators group's permission list
  LargeSetBytes everyone_perms;  // the everyone group's
  // Pieces of "Administrator"'s record: its version word; the contact fields and the password
  // after its name; after its second GUID, the fields before the two dates the generator writes
  // itself, and the Windows account's two texts after them.
  LargeSetBytes user_version;
  LargeSetBytes user_texts;
  LargeSetBytes user_fixed_head;  // never-expires, expiry days, expiry date, most time disconnected
  LargeSetBytes user_account_texts;

  const Entry& Group(std::u16string_view name) const {
    for (const Entry& entry : groups) {
      if (entry.name == name) return entry;
    }
    ADD_FAILURE() << "a new data set has no group " << Utf16ToUtf8(name);
    return groups.front();
  }
};

NewDataSet ReadNewDataSet(const host_test::Streams& streams) {
  NewDataSet parts;
  LargeSetReader groups(streams.at(0).second);
  for (uint32_t count = groups.U32(); count > 0; --count) {
    const size_t start = groups.position();
    NewDataSet::Entry entry;
    entry.guid = groups.Guid();
    groups.U32();
    entry.name = groups.TextValue(groups.Text());
    groups.Text();
    groups.Guid();
    const size_t perms = groups.position();
    groups.U32();
    for (uint32_t sets = groups.U32(); sets > 0; --sets) {
      groups.Guid();
      groups.Take(groups.U32() - 16);
    }
    entry.bytes = groups.Slice(start, groups.position());
    const LargeSetBytes list = groups.Slice(perms, groups.position());
    if (entry.name == u"Administrators") parts.admin_perms = list;
    if (entry.name == u"Everyone") parts.everyone_perms = list;
    parts.groups.push_back(std::move(entry));
  }
  EXPECT_TRUE(groups.done());

  LargeSetReader users(streams.at(1).second);
  for (uint32_t count = users.U32(); count > 0; --count) {
    const size_t start = users.position();
    NewDataSet::Entry entry;
    entry.guid = users.Guid();
    const LargeSetBytes version = users.Take(4);
    entry.name = users.TextValue(users.Text());
    const size_t texts = users.position();
    for (int field = 0; field < 8; ++field) users.Text();  // contact fields, the password
    const LargeSetBytes record_texts = users.Slice(texts, users.position());
    users.Guid();
    const LargeSetBytes fixed_head = users.Take(16);
    users.Take(16);  // the two dates
    const size_t accounts = users.position();
    users.Text();
    users.Text();
    const LargeSetBytes account_texts = users.Slice(accounts, users.position());
    for (uint32_t memberships = users.U32(); memberships > 0; --memberships) users.Guid();
    entry.bytes = users.Slice(start, users.position());
    if (entry.name == u"Administrator") {
      parts.user_version = version;
      parts.user_texts = record_texts;
      parts.user_account_texts = account_texts;
      parts.user_fixed_head = fixed_head;
    }
    parts.users.push_back(std::move(entry));
  }
  EXPECT_TRUE(users.done());
  EXPECT_FALSE(parts.user_texts.empty()) << "a new data set has no user \"Administrator\"";
  return parts;
}

// The generated data set and the names a test asks about.
struct LargeDataSet {
  host_test::Streams streams;
  NewDataSet parts;
  std::string last_user;  // a member of the everyone group and of the last group, alone
};

std::string LargeSetText(const RecordBytes& bytes) {
  return std::string(bytes.get().begin(), bytes.get().end());
}

// The new data set's groups, then G0003 to G1025 with the everyone group's rights; the last one,
// past every array, has the administrators group's rights.
std::string GroupsStream(const NewDataSet& parts) {
  RecordBytes out;
  out.U32(kPastTheArray);
  for (const NewDataSet::Entry& entry : parts.groups) out.Raw(entry.bytes);
  for (int n = static_cast<int>(parts.groups.size()) + 1; n <= kPastTheArray; ++n) {
    PutGuid(out, GeneratedGroup(n)).U32(1).Text(Utf8ToUtf16(NumberedName("G", n)));
    PutGuid(out.Text(u"Generated"), GeneratedGroup(n));
    out.Raw(n == kPastTheArray ? parts.admin_perms : parts.everyone_perms);
  }
  return LargeSetText(out);
}

// The new data set's users, then generated ones with the empty password, each in the everyone
// group and one generated group; the last generated user is the only member of the last group.
std::string UsersStream(const NewDataSet& parts, std::string* last_user) {
  RecordBytes out;
  out.U32(kPastTheArray);
  for (const NewDataSet::Entry& entry : parts.users) out.Raw(entry.bytes);
  const GUID everyone = parts.Group(u"Everyone").guid;
  const int first = static_cast<int>(parts.users.size()) + 1;
  const int generated_groups = kPastTheArray - static_cast<int>(parts.groups.size());
  for (int n = first; n <= kPastTheArray; ++n) {
    const std::string name = NumberedName("u", n);
    const int group = n == kPastTheArray
                          ? kPastTheArray
                          : static_cast<int>(parts.groups.size()) + 1 + (n - first) %
                                                                        (generated_groups - 1);
    PutGuid(out, GeneratedUser(n)).Raw(parts.user_version).Text(Utf8ToUtf16(name));
    PutGuid(out.Raw(parts.user_texts), GeneratedUser(n)).Raw(parts.user_fixed_head);
    // Dates a load keeps as they are (0.0 and 1.0 would become the time of the load).
    out.Double(45000.25).Double(45000.5).Raw(parts.user_account_texts);
    PutGuid(out.U32(2), everyone);
    PutGuid(out, GeneratedGroup(group));
    if (n == kPastTheArray) *last_user = name;
  }
  return LargeSetText(out);
}

std::array<uint8_t, 16> LargeSetStoredGuid(const GUID& guid) {
  RecordBytes bytes;
  PutGuid(bytes, guid);
  std::array<uint8_t, 16> stored{};
  std::memcpy(stored.data(), bytes.get().data(), stored.size());
  return stored;
}

// Approval groups: the last group, the administrators group, G0003 and none.
std::string SettingsStream(const NewDataSet& parts) {
  SettingsStreamFields fields = EveryFieldSet();
  fields.provider = 0;
  fields.auto_login = 0;
  fields.checkin_comment = 0;
  fields.min_password_length = 0;
  fields.esig_status = 0;
  fields.warning_period = 0;
  fields.approval_groups = {LargeSetStoredGuid(GeneratedGroup(kPastTheArray)),
                            LargeSetStoredGuid(parts.Group(u"Administrators").guid),
                            LargeSetStoredGuid(GeneratedGroup(3)), LargeSetStoredGuid(GUID{})};
  return AsString(SettingsStreamBytes(fields));
}

// W0001 to W1025, each with one workstation WS0001 to WS1025; odd ones let their workstation
// online.
std::string WorkstationsStream() {
  RecordBytes out;
  out.U32(1).U32(kPastTheArray);
  for (int n = 1; n <= kPastTheArray; ++n) {
    PutGuid(out, GeneratedWorkstationGroup(n)).U32(1).U32(1);
    PutGuid(out, GeneratedWorkstationGroup(n)).Text(Utf8ToUtf16(NumberedName("W", n)));
    out.Text(u"Bench").U32(1).U32(n % 2);
    const std::u16string workstation = Utf8ToUtf16(NumberedName("WS", n));
    out.Text(workstation).U32(1).Text(workstation).Text(u"Desk");
  }
  return LargeSetText(out);
}

LargeDataSet MakeLargeDataSet(const host_test::Streams& new_data_set) {
  LargeDataSet set;
  set.parts = ReadNewDataSet(new_data_set);
  set.streams = {{u"Groups", GroupsStream(set.parts)},
                 {u"Users", UsersStream(set.parts, &set.last_user)},
                 {u"ACProperties", SettingsStream(set.parts)},
                 {u"Workstations", WorkstationsStream()}};
  return set;
}

// Where two sets of streams part: empty when they are alike, else the first stream and byte.
std::string FirstStreamDifference(const host_test::Streams& held,
                                  const host_test::Streams& expected) {
  if (held.size() != expected.size()) {
    return std::to_string(held.size()) + " streams, not " + std::to_string(expected.size());
  }
  for (size_t i = 0; i < held.size(); ++i) {
    const std::string& a = held[i].second;
    const std::string& b = expected[i].second;
    if (held[i].first == expected[i].first && a == b) continue;
    const auto parted = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return Utf16ToUtf8(held[i].first) + " (" + std::to_string(a.size()) + " bytes, " +
           std::to_string(b.size()) + " expected) differs at byte " +
           std::to_string(parted.first - a.begin());
  }
  return "";
}

class LargeDataSetTest : public InProcessCommands {
 protected:
  void SetUp() override {
    InProcessCommands::SetUp();
    ASSERT_EQ(Run(RunCheckOutCommand, {}, holder_).exit_code, 0);
    // Made once, from the first home's new data set: its GUIDs come along, so any home takes
    // the streams whole.
    static const LargeDataSet made = [&] {
      const CommandOutcome perms = Run(RunPermsCommand, {"Administrator", "Melcor"});
      EXPECT_EQ(perms.exit_code, 0) << perms.err;
      admin_rights_ = perms.out;
      return MakeLargeDataSet(Held());
    }();
    set_ = &made;
    // Checked in, so that every user reads it, and still held.
    ComPtr<GdxLocal> holder = Holder();
    ASSERT_EQ(host_test::WriteDocument(holder.Get(), set_->streams), S_OK);
    ASSERT_EQ(host_test::CheckInKeepingTheCheckOut(holder.Get()), S_OK);
    holder->Shutdown();
    login_passwords_[set_->last_user] = "";
  }

  CommandOutcome Run(CommandFunction command, const CommandArgs& args,
                     const std::string& user = "Administrator") {
    return RunAs(user, command, args);
  }
  ComPtr<GdxLocal> Holder() {
    return host_test::MakeLocal(options_.home, holder_, host_test::ThisMachine());
  }
  // The holder's working copy of the data set.
  host_test::Streams Held() {
    ComPtr<GdxLocal> holder = Holder();
    host_test::Streams streams;
    EXPECT_EQ(host_test::ReadDocument(holder.Get(), &streams), S_OK);
    holder->Shutdown();
    return streams;
  }
  static size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  }

  // Who holds the data set and runs the commands that save it.
  std::string holder_ = "Administrator";
  const LargeDataSet* set_ = nullptr;
  // "Administrator"'s rights in a new data set, below every array's size.
  static inline std::string admin_rights_;
};

// The built-in administrator has no record, so its logins stamp no connection date on one: what
// it saves is the data set as it was loaded.
class LargeDataSetRoundTrip : public LargeDataSetTest {
 protected:
  void SetUp() override {
    holder_ = "_Administrator";
    LargeDataSetTest::SetUp();
  }
};

TEST_F(LargeDataSetRoundTrip, ALoadAndASaveKeepEveryEntryByteForByte) {
  for (CommandFunction list : {RunGroupsCommand, RunUsersCommand, RunWorkstationGroupsCommand}) {
    const CommandOutcome run = Run(list, {}, holder_);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(Lines(run.out), static_cast<size_t>(kPastTheArray));
  }
  // The holder's command saves as it ends.
  const CommandOutcome tree = Run(RunTreeCommand, {}, holder_);
  ASSERT_EQ(tree.exit_code, 0) << tree.err;
  EXPECT_EQ(FirstStreamDifference(Held(), set_->streams), "")
      << "memberships, approval groups, workstation groups";
}

TEST_F(LargeDataSetTest, RightsAndDeletionsAnswerAsBelowTheArraysSize) {
  ASSERT_FALSE(admin_rights_.empty());
  // One more group, as a person adds it; then every command loads 1,026 groups.
  CommandOutcome run = Run(RunAddGroupCommand, {"Late"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The last user's rights come from the last generated group alone, past every array.
  for (const std::string& user : {std::string("Administrator"), set_->last_user}) {
    run = Run(RunPermsCommand, {user, "Melcor"}, user);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, admin_rights_) << user;
  }
  run = Run(RunInGroupCommand, {"Administrator", "Administrators"});
  EXPECT_EQ(run.out, "member\n") << run.err;

  presenter_.AnswerBox(IDOK, "Do you want to delete this group?");
  run = Run(RunDeleteGroupCommand, {"G0004"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::string groups = Run(RunGroupsCommand, {}).out;
  EXPECT_EQ(Lines(groups), static_cast<size_t>(kPastTheArray)) << "one added, one deleted";
  EXPECT_EQ(groups.find("G0004\n"), std::string::npos);
  EXPECT_TRUE(groups.ends_with("G1025\nLate\n"));
}

TEST_F(LargeDataSetTest, ProjectsKeepTheirGroupsAndWorkstationGroupsPastTheArraysSize) {
  ASSERT_EQ(Run(RunAddProjectCommand, {"P1", "Plant one"}).exit_code, 0);
  // The project's groups stream: u16 version 1, u32 count, the GUIDs.
  const GUID admins = set_->parts.Group(u"Administrators").guid;
  RecordBytes stream;
  stream.U16(1).U32(3);
  for (const GUID& guid : {admins, GeneratedGroup(kPastTheArray), GeneratedGroup(3)}) {
    PutGuid(stream, guid);
  }
  {
    ComPtr<GdxLocal> local = host_test::MakeLocal(options_.home, "repair", "elsewhere");
    ProjectStore& store = local->store();
    int64_t base = 0, version = 0;
    ASSERT_EQ(store.CreateDocument(kProjectsFolder, "P1", false, &base), S_OK);
    ASSERT_EQ(store.CommitDocument(kProjectsFolder, "P1", base,
                                   {{kProjectGroupsStream, stream.get()}}, &version),
              S_OK);
    ASSERT_EQ(store.CheckIn(kProjectsFolder, "P1", false, true), S_OK);
    local->Shutdown();
  }
  CommandOutcome run = Run(RunProjectGroupsCommand, {"P1"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "Administrators\nG0003\nG1025\n");
  const std::string file = folder_.path() + "/p1.xml";
  run = Run(RunExportProjectGroupsCommand, {"P1", file});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::stringstream xml;
  xml << std::ifstream(file).rdbuf();
  EXPECT_NE(xml.str().find(FormatGuid(GeneratedGroup(kPastTheArray))), std::string::npos)
      << xml.str();

  // A change keeps the groups it found.
  run = Run(RunAssignCommand, {"P1", "Everyone"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  RecordBytes assigned;
  assigned.U16(1).U32(4).Raw(LargeSetBytes(stream.get().begin() + 6, stream.get().end()));
  PutGuid(assigned, set_->parts.Group(u"Everyone").guid);
  ComPtr<GdxLocal> reader = Holder();
  std::vector<StoredStream> streams;
  int64_t version = 0;
  ASSERT_EQ(reader->store().ReadCheckedInDocument(kProjectsFolder, "P1", &streams, &version),
            S_OK);
  reader->Shutdown();
  ASSERT_EQ(streams.size(), 1u);
  EXPECT_EQ(streams[0].data, assigned.get());

  // Restricted to the last workstation group and the first: both are found.
  run = Run(RunProjectWorkstationGroupsCommand, {"P1", "W1025", "W0002"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  run = Run(RunProjectWorkstationGroupsCommand, {"P1"});
  EXPECT_EQ(run.out, "W1025\nW0002\n") << run.err;
  const struct {
    const char* workstation;
    const char* answer;
  } asked[] = {{"WS1025", "SR_Online\t1\n"}, {"WS0002", "SR_Online\t0\n"}};
  for (const auto& ask : asked) {
    run = Run(RunWorkstationPermsCommand, {"P1", ask.workstation});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, ask.answer) << ask.workstation;
  }
}

}  // namespace
