// The host's library parts: the table in the store (and the schema step that adds it), the
// item name of a part, and the one object that is a part's site and container.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <deque>

#include "host/library_part_site.h"
#include "host/library_parts.h"
#include "host/store_database.h"
#include "platform/automation/utf.h"
#include "tests/host/store_fixture.h"
#include "util/coding.h"

namespace host_test {
namespace {

// Builds a GUID from `n` in its first field and `last` in its final byte, with every other byte
// fixed, so two calls differ only where those arguments differ; PartGuid(2, 0x77) and PartGuid(2)
// share all but the last byte.
GUID PartGuid(uint32_t n, uint8_t last = 0) {
  return GUID{n, 1, 2, {3, 4, 5, 6, 7, 8, 9, last}};
}

// Reads the part list through the given process's own store, so a second process shows what the
// first one wrote; names come back in ListParts' order.
std::vector<std::string> PartNames(GdxLocal* local) {
  std::vector<LibraryPart> parts;
  EXPECT_EQ(LibraryParts(local->store().database()).ListParts(&parts), S_OK);
  std::vector<std::string> names;
  for (const LibraryPart& part : parts) names.push_back(part.name);
  return names;
}

// Names are unique with letter case folded and may not be empty, each part gets its own library
// and id, and a read-only process can find parts but not add them.
TEST(LibraryPartsTest, PartsAreKeptByNameForEveryProcess) {
  HomeFolder home;
  ComPtr<GdxLocal> alice = MakeLocal(home.path(), "alice", "m1");
  LibraryParts parts(alice->store().database());
  LibraryPart valve, pump;
  EXPECT_EQ(parts.AddPart("Valve", &valve), S_OK);
  EXPECT_EQ(parts.AddPart("pump", &pump), S_OK);
  // "VALVE" is refused because "Valve" exists, so the uniqueness check ignores case.
  EXPECT_EQ(parts.AddPart("VALVE", nullptr), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(parts.AddPart("", nullptr), E_INVALIDARG);
  EXPECT_NE(valve.library, pump.library);
  EXPECT_NE(valve.id, pump.id);

  ComPtr<GdxLocal> bob = MakeLocal(home.path(), "bob", "m2", 2000, /*read_only=*/true);
  // The expected order puts "pump" before "Valve", so the list is ordered with case folded rather
  // than by raw bytes.
  EXPECT_EQ(PartNames(bob.Get()), (std::vector<std::string>{"pump", "Valve"}));
  LibraryPart found;
  LibraryParts read(bob->store().database());
  // The lookup ignores case but returns the stored spelling and the same library, id and part
  // GUIDs as when the part was added.
  ASSERT_EQ(read.FindPart("valve", &found), S_OK);
  EXPECT_EQ(found.name, "Valve");
  EXPECT_EQ(found.id, valve.id);
  EXPECT_EQ(found.library, valve.library);
  EXPECT_EQ(found.part, valve.part);
  // An unknown name is S_FALSE rather than an error, so callers must test for S_OK, not SUCCEEDED.
  EXPECT_EQ(read.FindPart("gear", &found), S_FALSE);
  EXPECT_EQ(read.AddPart("gear", nullptr), STG_E_ACCESSDENIED);
}

// AddPart draws GUIDs from the supplied function and passes over a library GUID whose item name
// already exists in the library folder, whether that item came from a part or from elsewhere.
TEST(LibraryPartsTest, ALibraryGuidWhoseItemNameIsTakenIsNotGivenOut) {
  HomeFolder home;
  ComPtr<GdxLocal> local = MakeLocal(home.path(), "alice", "m1");
  // An item of the library folder (no part of this host) and a part already use the names
  // that PartGuid(1) and PartGuid(2, 0x77) would give.
  {
    ComPtr<IGdxStorageDocument> document;
    ASSERT_EQ(local->CreateDocument(Bstr(kLibraryPartFolder).Get(),
                                    Bstr(LibraryPartItemName(PartGuid(1))).Get(),
                                    kCreateMode, document.GetAddressOf()),
              S_OK);
    ASSERT_EQ(document->Commit(0), S_OK);
  }
  LibraryParts parts(local->store().database());
  std::deque<GUID> guids = {PartGuid(2), PartGuid(90)};
  // Each call hands out the front of `guids` and drops it, so the queue fixes the order in which
  // AddPart sees candidates.
  auto next = [&](GUID* guid) {
    *guid = guids.front();
    guids.pop_front();
    return S_OK;
  };
  // The first part takes PartGuid(2) as its library and PartGuid(90) as its part, which empties
  // the queue.
  ASSERT_EQ(parts.AddPart("first", nullptr, next), S_OK);
  // For second.library to be PartGuid(3), AddPart must pass over both PartGuid(1, 0x55) and
  // PartGuid(2, 0x77), so each must give the same item name as the taken PartGuid(1) and
  // PartGuid(2). The part GUID is then PartGuid(91), drawn straight after the library.
  guids = {PartGuid(1, 0x55), PartGuid(2, 0x77), PartGuid(3), PartGuid(91)};
  LibraryPart second;
  ASSERT_EQ(parts.AddPart("second", &second, next), S_OK);
  EXPECT_EQ(second.library, PartGuid(3));
  EXPECT_EQ(second.part, PartGuid(91));
}

// The store as the workstations' schema left it: version 2, without the parts table, the
// working documents and the count of failed logins.
void MakeVersion2Store(const std::string& home) {
  {
    // The inner block releases this writer before the file is opened directly with sqlite.
    ComPtr<GdxLocal> local = MakeLocal(home, "alice", "m1");
    ASSERT_EQ(local->projects().AddProject({"P1", "Plant one"}), S_OK);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((home + "/store.db").c_str(), &db), SQLITE_OK);
  // Dropping the four later tables and setting user_version to 2 makes the next opener see the
  // older schema while the project rows stay.
  EXPECT_EQ(sqlite3_exec(db, "DROP TABLE library_parts; DROP TABLE working_streams;"
                         " DROP TABLE working_documents; DROP TABLE login_failures;"
                         " PRAGMA user_version = 2", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// A read-only process on the old store lists no parts without failing, and the first writer adds
// the table while keeping the earlier project.
TEST(LibraryPartsTest, AVersion2StoreGainsThePartsTableFromItsFirstWriter) {
  HomeFolder home;
  MakeVersion2Store(home.path());
  ComPtr<GdxLocal> reader = MakeLocal(home.path(), "bob", "m2", 2000, /*read_only=*/true);
  EXPECT_TRUE(PartNames(reader.Get()).empty());
  ComPtr<GdxLocal> writer = MakeLocal(home.path(), "alice", "m1");
  EXPECT_EQ(LibraryParts(writer->store().database()).AddPart("Valve", nullptr), S_OK);
  EXPECT_EQ(PartNames(writer.Get()), std::vector<std::string>{"Valve"});
  HostProject project;
  EXPECT_EQ(writer->projects().FindProject("P1", &project), S_OK) << "earlier data stays";
}

// A part item with a node id, as the container sees it.
class NodeStub : public ComObject<NodeStub, IZARPartNode> {
 public:
  // Set by the container through SetNodeId and read back by the test to see how the container
  // numbered its items.
  LONG node_id = 0;
  HRESULT GetImageIndex(LONG*) override { return E_NOTIMPL; }
  HRESULT GetName(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetNodeId(LONG* id) override {
    *id = node_id;
    return S_OK;
  }
  HRESULT SetNodeId(LONG id) override {
    node_id = id;
    return S_OK;
  }
  HRESULT HasChildren(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT GetContextMenu(LONG, HMENU*) override { return E_NOTIMPL; }
  HRESULT NodeOperation7(LONG) override { return S_OK; }
  HRESULT NodeOperation8(LONG, LONG) override { return S_OK; }
};

// Lays out a part data block as a 32-bit 1, a 32-bit count, 16 bytes per GUID and then zero
// padding. The count need not match the GUIDs: Block(2, {PartGuid(1)}) is 24 bytes but claims two
// GUIDs, which need 40.
std::vector<uint8_t> Block(uint32_t count, const std::vector<GUID>& guids, size_t padding = 0) {
  std::vector<uint8_t> block(8 + 16 * guids.size() + padding, 0);
  EncodeFixed32(block.data(), 1);
  EncodeFixed32(block.data() + 4, count);
  for (size_t i = 0; i < guids.size(); ++i) GuidToBytes(guids[i], block.data() + 8 + 16 * i);
  return block;
}

class PartSiteTest : public ::testing::Test {
 protected:
  // The part exists in the store, but its library item does not; tests that need it call MakeItem.
  void SetUp() override {
    alice_ = MakeLocal(home_.path(), "alice", "m1");
    ASSERT_EQ(LibraryParts(alice_->store().database()).AddPart("Valve", &part_), S_OK);
    ASSERT_EQ(LibraryPartSite::Create(alice_.Get(), part_, &site_), S_OK);
  }
  // Lets the site release the nodes that tests added as items.
  void TearDown() override { site_->ReleaseItems(); }

  Bstr Folder() const { return Bstr(kLibraryPartFolder); }
  // The item is named after the part's library GUID, not its part GUID.
  Bstr Item() const { return Bstr(LibraryPartItemName(part_.library)); }

  // The part's item with a document, held by `holder` (checked in when null).
  void MakeItem(GdxLocal* holder) {
    ComPtr<IGdxStorageDocument> document;
    ASSERT_EQ(alice_->CreateDocument(Folder().Get(), Item().Get(), kCreateMode,
                                     document.GetAddressOf()),
              S_OK);
    ASSERT_EQ(document->Commit(0), S_OK);
    ASSERT_EQ(alice_->CheckIn(Folder().Get(), Item().Get(), 0, 1), S_OK);
    if (holder != nullptr) {
      ComPtr<IGdxStorageDocument> taken;
      ASSERT_TRUE(SUCCEEDED(holder->OpenDocument(Folder().Get(), Item().Get(), kOpenMode,
                                                 kCheckOut, taken.GetAddressOf())));
    }
  }

  // Hands the bytes to SetPartData in a global memory block tagged with the part data format.
  HRESULT Offer(const std::vector<uint8_t>& bytes, GUID part) {
    HGLOBAL data = nullptr;
    EXPECT_EQ(GlobalFromBytes(bytes, &data), S_OK);
    PartDataDescriptor descriptor{PartDataFormat, kPartDataKind, nullptr, 0, data, 0, 0};
    const HRESULT hr = site_->SetPartData(part, &descriptor);
    GlobalFree(data);  // the site has its copy
    return hr;
  }

  // Reads through a new site in `reader`'s process, so the result shows what was committed for
  // others, not what site_ holds.
  std::vector<uint8_t> Stored(GdxLocal* reader) {
    ComPtr<LibraryPartSite> site;
    EXPECT_EQ(LibraryPartSite::Create(reader, part_, &site), S_OK);
    std::vector<uint8_t> block;
    EXPECT_EQ(site->ReadPartData(&block), S_OK);
    return block;
  }

  HomeFolder home_;
  ComPtr<GdxLocal> alice_;
  LibraryPart part_;
  ComPtr<LibraryPartSite> site_;
};

// CheckPartData answers S_OK only while the item exists and alice holds it from this machine, and
// only for this part in this format. Each case undoes any other holder's checkout so the next case
// can check it out. The final refusals leave the outcome kRefused.
TEST_F(PartSiteTest, DataIsAcceptedOnlyInItsFormatForThisPartWhileHeldHere) {
  const GUID null{};
  EXPECT_EQ(site_->CheckPartData(null, null, part_.part, PartDataFormat), S_FALSE) << "no item";
  ComPtr<GdxLocal> bob = MakeLocal(home_.path(), "bob", "m2");
  ComPtr<GdxLocal> alice_elsewhere = MakeLocal(home_.path(), "alice", "m2");
  struct Case {
    const char* what;
    GdxLocal* holder;
    HRESULT expected;
  };
  MakeItem(nullptr);
  for (const Case& c : {Case{"nobody", nullptr, S_FALSE}, Case{"another user", bob.Get(), S_FALSE},
                        Case{"alice elsewhere", alice_elsewhere.Get(), S_FALSE},
                        Case{"alice here", alice_.Get(), S_OK}}) {
    if (c.holder != nullptr) {
      ComPtr<IGdxStorageDocument> taken;
      ASSERT_TRUE(SUCCEEDED(c.holder->OpenDocument(Folder().Get(), Item().Get(), kOpenMode,
                                                   kCheckOut, taken.GetAddressOf())))
          << c.what;
    }
    EXPECT_EQ(site_->CheckPartData(null, null, part_.part, PartDataFormat), c.expected) << c.what;
    if (c.holder != nullptr && c.holder != alice_.Get()) {
      ASSERT_EQ(c.holder->UndoCheckOut(Folder().Get(), Item().Get(), 257), S_OK);
    }
  }
  EXPECT_EQ(site_->CheckPartData(null, null, PartGuid(7), PartDataFormat), S_FALSE);
  EXPECT_EQ(site_->CheckPartData(null, null, part_.part, PartGuid(7)), S_FALSE);
  EXPECT_EQ(site_->data_outcome(), LibraryPartSite::DataOutcome::kRefused);
}

TEST_F(PartSiteTest, DataIsCopiedWithinItsCountAndCommittedForOtherProcesses) {
  ComPtr<GdxLocal> bob = MakeLocal(home_.path(), "bob", "m2");
  // With nothing stored, the reader sees a header with a count of zero.
  EXPECT_EQ(Stored(bob.Get()), Block(0, {})) << "nothing published: an empty list";
  EXPECT_EQ(Offer(Block(0, {}), part_.part), STG_E_ACCESSDENIED) << "no item held";
  // Changed in one step, as the command line changes a part: each commit is checked in.
  MakeItem(nullptr);
  // While this one-step change runs the item counts as held here; after EndOneStepChange the same
  // offer is refused again.
  ASSERT_EQ(alice_->BeginOneStepChange(Folder().Get(), Item().Get()), S_OK);

  // A count of 2 needs 40 bytes, but the block has 24.
  EXPECT_EQ(Offer(Block(2, {PartGuid(1)}), part_.part), E_INVALIDARG) << "count past the block";
  EXPECT_EQ(Offer({1, 0, 0}, part_.part), E_INVALIDARG) << "shorter than its header";
  EXPECT_EQ(Offer(Block(1, {PartGuid(1)}), PartGuid(7)), E_INVALIDARG) << "another part";
  EXPECT_EQ(site_->data_outcome(), LibraryPartSite::DataOutcome::kFailed);
  EXPECT_EQ(Stored(bob.Get()), Block(0, {}));

  // The five padding bytes after the one GUID are accepted but not kept: the stored block is 24
  // bytes.
  EXPECT_EQ(Offer(Block(1, {PartGuid(1)}, 5), part_.part), S_OK);
  EXPECT_EQ(site_->data_outcome(), LibraryPartSite::DataOutcome::kCommitted);
  EXPECT_EQ(Stored(bob.Get()), Block(1, {PartGuid(1)})) << "the block without what follows it";
  // A count far past the 8-byte block is refused, and the committed block stays as before.
  EXPECT_EQ(Offer(Block(0xFFFFFFFF, {}), part_.part), E_INVALIDARG);
  EXPECT_EQ(Stored(bob.Get()), Block(1, {PartGuid(1)}));
  ASSERT_EQ(alice_->EndOneStepChange(Folder().Get(), Item().Get()), S_OK);
  EXPECT_EQ(Offer(Block(0, {}), part_.part), STG_E_ACCESSDENIED) << "the step is over";
}

// AddItem gives each node a distinct id through SetNodeId and refuses a null node. RemoveItem
// finds items by that id, refuses one already removed and keeps the others in order. The site also
// answers as a part site from its container interface.
TEST_F(PartSiteTest, TheContainerNumbersItsItemsAndRemovesThemByNodeId) {
  std::vector<ComPtr<NodeStub>> nodes(3);
  for (ComPtr<NodeStub>& node : nodes) {
    ASSERT_EQ(NodeStub::CreateObject(&node), S_OK);
    ASSERT_EQ(site_->AddItem(part_.id, static_cast<IZARPartNode*>(node.Get()), nullptr), S_OK);
  }
  EXPECT_EQ(site_->AddItem(part_.id, nullptr, nullptr), E_POINTER);
  EXPECT_NE(nodes[0]->node_id, nodes[1]->node_id);
  EXPECT_NE(nodes[1]->node_id, nodes[2]->node_id);
  EXPECT_EQ(site_->RemoveItem(nodes[1]->node_id), S_OK);
  EXPECT_EQ(site_->RemoveItem(nodes[1]->node_id), E_INVALIDARG);
  ASSERT_EQ(site_->items().size(), 2u);
  EXPECT_EQ(site_->items()[0].node_id, nodes[0]->node_id);
  EXPECT_EQ(site_->items()[1].node_id, nodes[2]->node_id);
  EXPECT_EQ(site_->Refresh(0, 2), S_OK);
  ComPtr<IZARPartSite> as_site;
  EXPECT_EQ(ComQuery(static_cast<IZARPartContainer*>(site_.Get()), &as_site), S_OK);
}

}  // namespace
}  // namespace host_test
