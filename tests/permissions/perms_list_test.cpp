// The Permissions node: which sets it builds, what it hands out, its records in the group's
// stream (with the rules for older and damaged data sets) and its place in the navigator.
#include "permissions/perms_list.h"

#include <gtest/gtest.h>

#include "host/navigator.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "module/create_in_process.h"
#include "module/resource_strings.h"
#include "permissions/perms_node.h"
#include "platform/automation/utf.h"
#include "resources/ids.h"
#include "tests/module/extension_language.h"
#include "tests/permissions/perms_nodes_support.h"
#include "tests/permissions/perms_test_support.h"
#include "tests/support/extension_classes.h"
#include "tests/support/framework_sink_double.h"

namespace perms_nodes_test {
namespace {

using perms_test::As;
using perms_test::Bytes;

// A class id used where nothing should match: as the class of a record no set claims, and as an
// interface that no set answers in GetPermsList.
constexpr CLSID kUnknownClass = {0x0BADC0DE, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};

// One record of a saved list: its class and all its bytes, header included.
struct Record {
  CLSID clsid{};
  // The 16 class-id bytes, then the 4-byte size field, then the payload.
  std::vector<uint8_t> bytes;
};

// A record of `clsid` whose size field is `size` (16 + the payload's length when not given).
Record MakeRecord(const CLSID& clsid, const std::vector<uint8_t>& payload,
                  std::optional<uint32_t> size = std::nullopt) {
  Record record{clsid, GuidBytes(clsid)};
  Bytes field;
  // By default the size counts everything after the record's first 4 bytes. For example, an 8-byte
  // payload gives a size of 24 and a 28-byte record. An explicit `size` lets a test write a wrong
  // frame.
  field.U32(size.value_or(static_cast<uint32_t>(payload.size() + 16)));
  record.bytes.insert(record.bytes.end(), field.get().begin(), field.get().end());
  record.bytes.insert(record.bytes.end(), payload.begin(), payload.end());
  return record;
}

// The records after a saved list's version and count, as their size fields frame them.
std::vector<Record> RecordsOf(const std::vector<uint8_t>& saved) {
  std::vector<Record> records;
  // Skips the list's version word and count word.
  size_t at = 8;
  // A record needs at least its 16-byte class id and 4-byte size field; a shorter tail ends the
  // walk.
  while (at + 20 <= saved.size()) {
    Record record;
    record.clsid.Data1 = DecodeFixed32(&saved[at]);
    record.clsid.Data2 = DecodeFixed16(&saved[at + 4]);
    record.clsid.Data3 = DecodeFixed16(&saved[at + 6]);
    std::copy(&saved[at + 8], &saved[at + 16], record.clsid.Data4);
    // The framing rule from MakeRecord: a record ends 4 + size bytes after its start.
    const size_t end = at + 4 + DecodeFixed32(&saved[at + 16]);
    // A size reaching past the saved bytes drops that record and stops, rather than reading beyond
    // the end.
    if (end > saved.size()) break;
    record.bytes.assign(saved.begin() + static_cast<ptrdiff_t>(at),
                        saved.begin() + static_cast<ptrdiff_t>(end));
    records.push_back(record);
    at = end;
  }
  return records;
}

// Writes version word 1 and the caller's count. The count need not equal records.size(), so tests
// can frame streams whose count and records disagree.
std::vector<uint8_t> ListStream(uint32_t count, const std::vector<Record>& records) {
  Bytes header;
  header.U32(1).U32(count);
  std::vector<uint8_t> bytes = header.get();
  for (const Record& record : records) {
    bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
  }
  return bytes;
}

// Returns the first record of `clsid`. When there is none, it records a test failure and returns
// the first record so the caller can go on.
const Record& RecordOfClass(const std::vector<Record>& records, const CLSID& clsid) {
  for (const Record& record : records) {
    if (record.clsid == clsid) return record;
  }
  ADD_FAILURE() << "no record of the class";
  return records.front();
}

// Takes `records` by value, so the caller's vector is left unchanged.
std::vector<Record> Without(std::vector<Record> records, std::initializer_list<CLSID> classes) {
  std::erase_if(records, [&](const Record& record) {
    return std::find(classes.begin(), classes.end(), record.clsid) != classes.end();
  });
  return records;
}

// Lets a given number of set nodes be made, then refuses.
struct LimitedNodes {
  // Shared by every list in a test, so a test sets it just before the list that should run short.
  static inline int left = 0;
  static HRESULT Create(IUnknown* outer, REFIID riid, void** object) {
    // Post-decrement: with left = 2, the first two calls see 2 and 1 and succeed. The third sees 0
    // and refuses, and left keeps falling below zero after that.
    if (left-- <= 0) return E_OUTOFMEMORY;
    return ZARACPerms::CreateInstance(outer, riid, object);
  }
};

class PermsListTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    ASSERT_EQ(FakeManager::CreateObject(&manager_), S_OK);
    ASSERT_EQ(FakeExtensions::CreateObject(&extensions_), S_OK);
    // Through this manager the tests count damage reports (bad_file_calls); one test unsets it for
    // a while.
    extensions_->manager = manager_;
  }
  void TearDown() override {
    // Every list made through MakeList is shut down here; the navigator only exists when a test
    // created it.
    for (const auto& list : lists_) list->Shutdown();
    lists_.clear();
    if (navigator_) navigator_->Shutdown();
  }

  // A Permissions node of the group `group`, without a user interface unless `sink` is given.
  ComPtr<IZARACPermsList_Priv> MakeList(const std::u16string& group = u"Engineers",
                                        IZARFrameWorkSink* sink = nullptr) {
    ComPtr<FakeGroup> owner;
    EXPECT_EQ(FakeGroup::CreateObject(&owner), S_OK);
    owner->name = group;
    ComPtr<IZARACPermsList_Priv> list;
    // The list comes from the registered class, so classes_.Remove and Replace decide which sets
    // it can build.
    EXPECT_EQ(CreateInProcess(CLSID_ZARACPermsList, &list), S_OK);
    EXPECT_EQ(list->Initialize(nullptr, sink, extensions_.Get(),
                               static_cast<IZARACGroup_Priv*>(owner.Get())),
              S_OK);
    // Registered so that TearDown shuts the list down even when an assertion ends the test early.
    lists_.push_back(list);
    return list;
  }

  static std::vector<uint8_t> Save(IZARACPermsList_Priv* list) {
    return perms_test::SavedBytes(As<IPersistStream>(list).Get());
  }
  // The load's result, and where it left the stream.
  static std::pair<HRESULT, uint64_t> Load(IZARACPermsList_Priv* list,
                                           const std::vector<uint8_t>& bytes) {
    ComPtr<IStream> stream = StreamOf(bytes);
    // The stream position is returned even on failure; the tests check it only when the load
    // answered S_OK.
    const HRESULT hr = As<IPersistStream>(list)->Load(stream.Get());
    return {hr, StreamPosition(stream.Get())};
  }
  static LONG Outcome(IZARACPermsList_Priv* list) {
    // Starts at -1 so that a call which never writes the outcome shows up.
    LONG outcome = -1;
    EXPECT_EQ(As<IZARLoadOutcome>(list)->GetLoadOutcome(&outcome), S_OK);
    return outcome;
  }

  // Every set of the list, in order.
  static std::vector<ComPtr<IZARACPermsObj>> Sets(IZARACPermsList_Priv* list) {
    // Room for 16 sets, more than any table here.
    IUnknown* found[16] = {};
    LONG size = 0;
    // Asking for IZARACPermsObj matches every set.
    GUID iid = IidOf<IZARACPermsObj>();
    EXPECT_EQ(list->GetPermsList(&iid, 16, &size, found), S_OK);
    std::vector<ComPtr<IZARACPermsObj>> sets;
    for (LONG i = 0; i < size; ++i) {
      sets.push_back(As<IZARACPermsObj>(found[i]));
      // Each returned pointer carries a reference; it is dropped once As holds its own.
      found[i]->Release();
    }
    return sets;
  }
  static CLSID ClassOf(IZARACPermsObj* set) {
    CLSID clsid{};
    EXPECT_EQ(As<IPersist>(set)->GetClassID(&clsid), S_OK);
    return clsid;
  }
  static ComPtr<IZARACPermsObj> SetOfClass(IZARACPermsList_Priv* list, const CLSID& clsid) {
    for (const auto& set : Sets(list)) {
      if (ClassOf(set.Get()) == clsid) return set;
    }
    // Null when the list built no set of that class.
    return nullptr;
  }
  static FakeSet* DravonOf(IZARACPermsList_Priv* list) {
    ComPtr<IZARACPermsObj> set = SetOfClass(list, DravonRow().clsid);
    // The cast holds only after the outside class has been replaced with FakeSet::CreateInstance.
    return static_cast<FakeSet*>(set.Get());  // the list keeps it alive
  }

  // Tests call Remove and Replace on it to change which classes the list can create.
  ExtensionClasses classes_;
  ComPtr<FakeManager> manager_;
  ComPtr<FakeExtensions> extensions_;
  ComPtr<Navigator> navigator_;
  std::vector<ComPtr<IZARACPermsList_Priv>> lists_;
};

TEST_F(PermsListTest, BuildsASetForEachRegisteredAreaAndStopsWhenANodeCannotBeMade) {
  // Every area but the outside class, in the table's order.
  std::vector<CLSID> expected;
  // Keeps the table's row order, which the list is expected to follow.
  for (int row = 0; row < GetPermTypeCount(); ++row) {
    if (GetPermTypeEntry(row).clsid != DravonRow().clsid) {
      expected.push_back(GetPermTypeEntry(row).clsid);
    }
  }
  std::vector<CLSID> built;
  for (const auto& set : Sets(MakeList().Get())) built.push_back(ClassOf(set.Get()));
  EXPECT_EQ(built, expected);

  classes_.Remove(CLSID_ZARACPermsQuend);
  // Removing one class only leaves out its set; the list still builds the others.
  EXPECT_EQ(SetOfClass(MakeList().Get(), CLSID_ZARACPermsQuend), nullptr);
  EXPECT_EQ(Sets(MakeList().Get()).size(), expected.size() - 1);

  LimitedNodes::left = 2;
  // Each set node is made through CLSID_ZARACPerms. After two nodes the third refusal ends
  // building, so only the first two areas get sets even though later areas have other classes.
  classes_.Replace(CLSID_ZARACPerms, &LimitedNodes::Create);
  built.clear();
  for (const auto& set : Sets(MakeList().Get())) built.push_back(ClassOf(set.Get()));
  EXPECT_EQ(built, std::vector<CLSID>(expected.begin(), expected.begin() + 2));
}

// The two internal entries: names compare exactly; the class compared is the node's own, so only
// the set nodes' class removes one (the first), shut down so that nothing stays alive.
TEST_F(PermsListTest, InternalEntriesFindByNameAndRemoveByTheNodesClass) {
  ComPtr<IZARACPermsList_Priv> made = MakeList();
  auto* list = static_cast<ZARACPermsList*>(made.Get());
  const size_t sets = Sets(made.Get()).size();
  const std::string first = GetPermTypeEntry(0).display_name;
  // Answers 1 or 0 rather than an HRESULT.
  EXPECT_EQ(list->HasSetNodeNamed(first), 1);
  // Names compare exactly: a trailing space or an empty name finds nothing.
  EXPECT_EQ(list->HasSetNodeNamed(first + " "), 0);
  EXPECT_EQ(list->HasSetNodeNamed(""), 0);
  // Every node's own class is CLSID_ZARACPerms, so an area's class removes nothing.
  EXPECT_EQ(list->RemoveSetNodeByClassId(CLSID_ZARACPermsQuend), 0);
  EXPECT_EQ(Sets(made.Get()).size(), sets);
  // Removes only the first matching node, which is why the first area's name is no longer found.
  EXPECT_EQ(list->RemoveSetNodeByClassId(CLSID_ZARACPerms), 1);
  EXPECT_EQ(Sets(made.Get()).size(), sets - 1);
  EXPECT_EQ(list->HasSetNodeNamed(first), 0);
}

TEST_F(PermsListTest, SavedRecordsOfEverySetLoadBackUnchanged) {
  ComPtr<IZARACPermsList_Priv> source = MakeList();
  ASSERT_EQ(source->Reset(ertDeleted), S_OK);
  const std::vector<uint8_t> saved = Save(source.Get());
  ASSERT_GE(saved.size(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 8),
            Bytes().U32(1).U32(9).get());
  const std::vector<Record> records = RecordsOf(saved);
  ASSERT_EQ(records.size(), 9u);
  // Rebuilding from the framed records gives back every byte, so nothing lies between or after
  // them.
  EXPECT_EQ(ListStream(9, records), saved);  // the records fill the stream exactly

  ComPtr<IZARACPermsList_Priv> target = MakeList();
  ASSERT_NE(Save(target.Get()), saved);  // the load has something to change
  // A freshly built list starts clean.
  EXPECT_EQ(As<IPersistStream>(target.Get())->IsDirty(), S_FALSE);
  ComPtr<IZARACPermsList_Priv> loaded = MakeList();
  EXPECT_EQ(Load(loaded.Get(), saved), std::make_pair(S_OK, uint64_t{saved.size()}));
  EXPECT_EQ(Outcome(loaded.Get()), kLoadOutcomeRead);
  EXPECT_EQ(As<IPersistStream>(loaded.Get())->IsDirty(), S_OK);  // Load leaves the flag
  // The saved bytes match the source exactly, and saving clears the dirty flag.
  EXPECT_EQ(Save(loaded.Get()), saved);
  EXPECT_EQ(As<IPersistStream>(loaded.Get())->IsDirty(), S_FALSE);
  EXPECT_EQ(manager_->bad_file_calls, 0);
}

TEST_F(PermsListTest, AreasMissingFromAnOlderStreamGetTheGroupsDefaults) {
  // A stream written while the outside class had no set: one area fewer than the table.
  const std::vector<uint8_t> older = Save(MakeList().Get());
  classes_.Replace(DravonRow().clsid, &FakeSet::CreateInstance);
  struct Case {
    std::u16string group;
    eResetType expected;
  };
  const Case cases[] = {
      {Utf8ToUtf16(LoadResourceString(IDS_ADMIN_GROUP_NAME)), ertAdmin},
      {u"Engineers", ertEveryone},
      // The administrators group's name matches only in its own letter case.
      {u"ADMINISTRATORS", ertEveryone},
  };
  for (const Case& c : cases) {
    ComPtr<IZARACPermsList_Priv> list = MakeList(c.group);
    ASSERT_EQ(Sets(list.Get()).size(), 10u);
    FakeSet* dravon = DravonOf(list.Get());
    ASSERT_NE(dravon, nullptr);
    EXPECT_EQ(Load(list.Get(), older).first, S_OK);
    // The set with no record gets exactly one Reset, with the group's default: ertAdmin for the
    // administrators group's resource name, ertEveryone otherwise.
    EXPECT_EQ(dravon->resets, std::vector<eResetType>{c.expected});
    for (const auto& set : Sets(list.Get())) {
      if (set.Get() != static_cast<IZARACPermsObj*>(dravon)) {
        // Every other set was read from its record.
        EXPECT_EQ(perms_test::IsLoaded(set.Get()), S_OK);
      }
    }
  }
  EXPECT_EQ(manager_->bad_file_calls, 0);
}

TEST_F(PermsListTest, RecordsWithoutASetAreSkippedAndMarkTheDamage) {
  ComPtr<IZARACPermsList_Priv> source = MakeList();
  ASSERT_EQ(source->Reset(ertDeleted), S_OK);
  const std::vector<uint8_t> saved = Save(source.Get());
  // Eleven records: the outside class first, then ours, then a class nobody knows.
  std::vector<Record> records = RecordsOf(saved);
  // The outside class has no set in this test, so this 8-byte record (size field 24) must be
  // skipped by its size alone.
  records.insert(records.begin(), MakeRecord(DravonRow().clsid, std::vector<uint8_t>(8, 0xD1)));
  records.push_back(MakeRecord(kUnknownClass, {1, 2, 3, 4}));
  // 11 = the 9 saved records plus the two unclaimed ones.
  const std::vector<uint8_t> stream = ListStream(11, records);

  for (bool with_manager : {true, false}) {
    extensions_->manager = with_manager ? manager_ : nullptr;
    manager_->bad_file_calls = 0;
    ComPtr<IZARACPermsList_Priv> list = MakeList();
    EXPECT_EQ(Load(list.Get(), stream), std::make_pair(S_OK, uint64_t{stream.size()}));
    // The damage is told once, to the manager or else to the owner through the outcome.
    EXPECT_EQ(manager_->bad_file_calls, with_manager ? 1 : 0);
    EXPECT_EQ(Outcome(list.Get()), with_manager ? kLoadOutcomeRead : kLoadOutcomeDamaged);
    extensions_->manager = manager_;
    // The unclaimed records leave nothing behind, and all nine sets were read.
    EXPECT_EQ(Save(list.Get()), saved);  // the rest was read
  }
}

TEST_F(PermsListTest, ASecondRecordOfAClassWinsAndIsDamageButForTheCustomSet) {
  const std::vector<Record> fresh = RecordsOf(Save(MakeList().Get()));
  ComPtr<IZARACPermsList_Priv> source = MakeList();
  ASSERT_EQ(source->Reset(ertDeleted), S_OK);
  const std::vector<Record> cleared = RecordsOf(Save(source.Get()));
  // The outside class has a set now, so that the count's rules show on it.
  classes_.Replace(DravonRow().clsid, &FakeSet::CreateInstance);

  struct Case {
    CLSID twice;
    int bad_file_calls;
    std::vector<eResetType> outside_resets;
  };
  const Case cases[] = {
      // Custom records once came more than one to a group: the count says nothing then.
      {CLSID_ZARACPerms3rdParty, 0, {}},
      {CLSID_ZARACPermsQuend, 1, {ertEveryone}},
  };
  for (const Case& c : cases) {
    manager_->bad_file_calls = 0;
    // The two versions of the record must differ, or the test could not tell which one won.
    ASSERT_NE(RecordOfClass(fresh, c.twice).bytes, RecordOfClass(cleared, c.twice).bytes);
    // Fewer records than areas, the class twice, the second one with other rights.
    std::vector<Record> records = Without(fresh, {CLSID_ZARACPermsKelvane});
    records.push_back(RecordOfClass(cleared, c.twice));
    ComPtr<IZARACPermsList_Priv> list = MakeList();
    EXPECT_EQ(Load(list.Get(), ListStream(static_cast<uint32_t>(records.size()), records)).first,
              S_OK);
    EXPECT_EQ(manager_->bad_file_calls, c.bad_file_calls);
    // The later record's rights are the ones kept.
    EXPECT_EQ(RecordOfClass(RecordsOf(Save(list.Get())), c.twice).bytes,
              RecordOfClass(cleared, c.twice).bytes);
    // A repeated custom record leaves the outside set untouched. A repeated Quend record is
    // reported as damage, and the outside set falls back to the group's default.
    EXPECT_EQ(DravonOf(list.Get())->resets, c.outside_resets);
  }
}

TEST_F(PermsListTest, RecordFraming) {
  const Record melcor =
      RecordOfClass(RecordsOf(Save(MakeList().Get())), CLSID_ZARACPermsLMManager);
  // The size field follows the 16 class-id bytes.
  const uint32_t size = DecodeFixed32(&melcor.bytes[16]);
  const std::vector<uint8_t> payload(melcor.bytes.begin() + 20, melcor.bytes.end());
  // The list's 8 header bytes plus the whole record.
  const uint64_t full = 8 + melcor.bytes.size();
  std::vector<uint8_t> two_more = ListStream(1, {MakeRecord(melcor.clsid, payload, size + 2)});
  // Two trailing bytes keep the larger frame's end inside the stream, unlike the "end past the
  // stream" case.
  two_more.insert(two_more.end(), {0xEE, 0xEE});

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    HRESULT expected;
    uint64_t position;  // where the load left the stream, when it answered S_OK
    int bad_file_calls;
  };
  const std::vector<uint8_t> whole = ListStream(1, {melcor});
  // Sizes that are wrong but framed inside the stream are read, reported once, and leave the
  // stream at the frame's end. A size below 16 or an end past the stream is corrupt. Offsets 6, 18
  // and 26 cut inside the count, the class id and the size field.
  const Case cases[] = {
      {"as written", whole, S_OK, full, 0},
      {"size two more, within the stream", two_more, S_OK, full + 2, 1},
      {"size two less", ListStream(1, {MakeRecord(melcor.clsid, payload, size - 2)}), S_OK,
       full - 2, 1},
      {"size 15", ListStream(1, {MakeRecord(melcor.clsid, payload, 15)}), STG_E_DOCFILECORRUPT,
       0, 0},
      {"end past the stream", ListStream(1, {MakeRecord(melcor.clsid, payload, size + 2)}),
       STG_E_DOCFILECORRUPT, 0, 0},
      {"cut in the count", std::vector<uint8_t>(whole.begin(), whole.begin() + 6),
       STG_E_READFAULT, 0, 0},
      {"cut in the class id", std::vector<uint8_t>(whole.begin(), whole.begin() + 18),
       STG_E_READFAULT, 0, 0},
      {"cut in the size", std::vector<uint8_t>(whole.begin(), whole.begin() + 26), E_FAIL, 0, 0},
  };
  for (const Case& c : cases) {
    manager_->bad_file_calls = 0;
    const auto [hr, position] = Load(MakeList().Get(), c.bytes);
    EXPECT_EQ(hr, c.expected) << c.what;
    if (c.expected == S_OK) {
      EXPECT_EQ(position, c.position) << c.what;
    }
    EXPECT_EQ(manager_->bad_file_calls, c.bad_file_calls) << c.what;
  }
}

TEST_F(PermsListTest, AnotherVersionIsLeftUnread) {
  ComPtr<IZARACPermsList_Priv> list = MakeList();
  const std::vector<uint8_t> bytes = Bytes().U32(2).U32(0xFFFFFFFF).U32(7).get();
  // Only the version word is read: 4 bytes.
  EXPECT_EQ(Load(list.Get(), bytes), std::make_pair(S_OK, uint64_t{4}));
  EXPECT_EQ(Outcome(list.Get()), kLoadOutcomeOtherVersion);
  EXPECT_EQ(manager_->bad_file_calls, 0);
  // No set was loaded from the stream.
  for (const auto& set : Sets(list.Get())) EXPECT_EQ(perms_test::IsLoaded(set.Get()), S_FALSE);
}

TEST_F(PermsListTest, GetPermsListNeverWritesPastTheRoomGiven) {
  ComPtr<IZARACPermsList_Priv> list = MakeList();
  const GUID every_set = IidOf<IZARACPermsObj>();
  const GUID one_set = IidOf<IZARACPermsLMManager>();
  struct Case {
    GUID iid;
    LONG max_size;
    HRESULT expected;
    LONG size;
  };
  // 9 sets answer IZARACPermsObj. Room for exactly 9 still reports a full array. A room of zero or
  // below writes nothing. Only one set answers IZARACPermsLMManager, so a room of 1 fills up.
  const Case cases[] = {
      {every_set, 10, S_OK, 9},
      {every_set, 9, ZAR_E_ARRAY_FULL, 9},  // full after the last set
      {every_set, 3, ZAR_E_ARRAY_FULL, 3},
      {every_set, 0, ZAR_E_ARRAY_FULL, 0},
      {every_set, -1, ZAR_E_ARRAY_FULL, 0},
      {one_set, 1, ZAR_E_ARRAY_FULL, 1},
      {kUnknownClass, 5, S_OK, 0},
  };
  for (const Case& c : cases) {
    // Bigger than any max_size here, so writes past the room would show.
    IUnknown* found[12] = {};
    GUID iid = c.iid;
    // Preset to a value no case expects, so every call must write the size.
    LONG size = -7;
    EXPECT_EQ(list->GetPermsList(&iid, c.max_size, &size, found), c.expected) << c.max_size;
    EXPECT_EQ(size, c.size) << c.max_size;
    for (LONG i = 0; i < 12; ++i) {
      // Only the first `size` slots may be filled.
      EXPECT_EQ(found[i] != nullptr, i < c.size) << c.max_size << " at " << i;
      if (found[i] != nullptr) found[i]->Release();
    }
  }
}

// The list remembers which sets answered an interface; sets built after a query still answer.
TEST_F(PermsListTest, GetPermsListAnswersSetsBuiltAfterAnEarlierQuery) {
  ComPtr<IZARACPermsList_Priv> list;
  ASSERT_EQ(CreateInProcess(CLSID_ZARACPermsList, &list), S_OK);
  lists_.push_back(list);
  // Before Initialize the list has no sets.
  EXPECT_TRUE(Sets(list.Get()).empty());
  ComPtr<FakeGroup> owner;
  ASSERT_EQ(FakeGroup::CreateObject(&owner), S_OK);
  ASSERT_EQ(list->Initialize(nullptr, nullptr, extensions_.Get(),
                             static_cast<IZARACGroup_Priv*>(owner.Get())),
            S_OK);
  // Initialize builds as many sets as a list made through MakeList.
  EXPECT_EQ(Sets(list.Get()).size(), Sets(MakeList().Get()).size());
  EXPECT_NE(SetOfClass(list.Get(), CLSID_ZARACPermsLMManager), nullptr);
}

TEST_F(PermsListTest, InTheNavigatorShowsOnlyInstalledAreasAndHasNoMenu) {
  ASSERT_EQ(Navigator::CreateObject(&navigator_), S_OK);
  ComPtr<TestFrameworkSink> sink;
  ComPtr<perms_test::TestHelp> help;
  ASSERT_EQ(TestFrameworkSink::CreateObject(&sink), S_OK);
  ASSERT_EQ(perms_test::TestHelp::CreateObject(&help), S_OK);
  // The list reaches the navigator and help through this sink.
  sink->navigator = static_cast<IZARNavigator*>(navigator_.Get());
  sink->help = static_cast<IZARHelp*>(help.Get());
  classes_.Replace(DravonRow().clsid, &FakeSet::CreateInstance);
  ComPtr<IZARACPermsList_Priv> list = MakeList(u"Engineers", sink.Get());

  ASSERT_EQ(list->AddToNavigator(1, 0, 100), S_OK);
  // The list adds one node under the given parent.
  ASSERT_EQ(navigator_->Children(1, 0).size(), 1u);
  const LONG id = navigator_->Children(1, 0)[0];
  const auto view = navigator_->Find(id);
  EXPECT_EQ(view->label, u"Permissions");
  EXPECT_EQ(view->image, 5);
  EXPECT_TRUE(view->has_children);
  // Only the environment manager's area is installed here.
  std::vector<std::u16string> shown;
  for (LONG child : navigator_->Children(1, id)) shown.push_back(navigator_->Find(child)->label);
  EXPECT_EQ(shown, std::vector<std::u16string>{u"Melcor"});
  ASSERT_EQ(navigator_->Expand(id), S_OK);
  // Expanding adds nothing beyond the list and its one shown set.
  EXPECT_EQ(navigator_->node_count(), 2u);

  // Refreshed: the list and its shown set only.
  const size_t before = navigator_->refreshes().size();
  ASSERT_EQ(list->RefreshNodes(1), S_OK);
  EXPECT_EQ(navigator_->refreshes().size() - before, 2u);

  bool menu_shown = false;
  navigator_->SetMenuChooser([&](IUnknown*, HMENU, LONG, LONG) {
    menu_shown = true;
    return 0;
  });
  ASSERT_EQ(navigator_->RightClick(id, 1, 1), S_OK);
  // Right-clicking the list offers no menu, so the chooser is never called.
  EXPECT_FALSE(menu_shown);

  // Selects the list before its help command is sent.
  ASSERT_EQ(navigator_->Click(id), S_OK);
  ComPtr<IZARCommand> commands = As<IZARCommand>(list.Get());
  EXPECT_EQ(commands->OnCommand(ZARACPermsList::kCommandHelp), S_OK);
  // Help opens two files at the same topic.
  ASSERT_EQ(help->shown.size(), 2u);
  EXPECT_EQ(help->shown[0].file, u"VEDUZar.chm");
  EXPECT_EQ(help->shown[1].file, u"VIZor.chm");
  EXPECT_EQ(help->shown[0].topic, 3300);
  EXPECT_EQ(help->shown[1].topic, 3300);
  // The list does not carry out the new-group command itself, but it does give that command's
  // text.
  EXPECT_EQ(commands->OnCommand(ID_CMD_NEW_GROUP), S_FALSE);

  Bstr text;
  EXPECT_EQ(commands->OnGetCommandText(ID_CMD_NEW_GROUP, text.Out()), S_OK);
  EXPECT_EQ(Utf8FromBstr(text.Get()), LoadResourceString(ID_CMD_NEW_GROUP));
  // The help command has no text.
  EXPECT_EQ(commands->OnGetCommandText(ZARACPermsList::kCommandHelp, text.Out()), S_FALSE);

  // The sets that are not shown are still the group's: saved, loaded and asked.
  const std::vector<uint8_t> saved = Save(list.Get());
  // The unshown outside set is saved too: 10 records.
  EXPECT_EQ(RecordsOf(saved).size(), 10u);
  EXPECT_EQ(Load(list.Get(), saved).first, S_OK);
  EXPECT_TRUE(DravonOf(list.Get())->loaded);

  // The set learns its group's name through its node and the list.
  Bstr group;
  ASSERT_TRUE(DravonOf(list.Get())->owner);
  EXPECT_EQ(DravonOf(list.Get())->owner->GetGroupName(group.Out()), S_OK);
  EXPECT_EQ(std::u16string(group.View()), u"Engineers");

  // Removing the list takes its shown set out of the navigator as well.
  ASSERT_EQ(list->RemoveFromNavigator(), S_OK);
  EXPECT_EQ(navigator_->node_count(), 0u);
}

}  // namespace
}  // namespace perms_nodes_test
