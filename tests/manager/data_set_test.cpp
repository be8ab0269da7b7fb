// The manager's data set in the host's real store: a save writes the four streams in order, and
// a save that fails at any step or is killed at any stream write leaves the stored data set as
// it was; a missing data set by login state; a store that is locked or damaged fails the
// load with its message, an older data set without workstations loads and is saved whole, an
// unchanged document is not read again, and the check-out operations with their audit entries
// and the bad-file message.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/store_test_hooks.h"
#include "idl/gatrix_classes.h"
#include "manager/gatrix_manager.h"
#include "platform/automation/utf.h"
#include "platform/com/class_factory.h"
#include "platform/com/runtime.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/bin_path.h"

class ZARGatrixTestAccess {
 public:
  static HRESULT Load(ZARGatrix* manager) { return manager->LoadDataSet(); }
  static HRESULT Save(ZARGatrix* manager) { return manager->SaveDataSet(); }
};

namespace manager_test {
namespace {

constexpr LONG kTab = 1;
const char* const kStreamNames[] = {"Groups", "Users", "ACProperties", "Workstations"};

using Streams = std::map<std::string, std::string>;

// What the stand-in lists and settings object write: the empty lists.
const Streams kEmptyLists = {
    {"Groups", std::string("\x00\x00\x00\x00", 4)},
    {"Users", std::string("\x00\x00\x00\x00", 4)},
    {"ACProperties", ""},
    {"Workstations", std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8)},
};

// A data set as some earlier save left it. The manager's saves need the check-out state asked
// first, as every node of the navigator does.
const Streams kEarlier = {
    {"Groups", std::string("\x01\x00\x00\x00G1", 6)},
    {"Users", std::string("\x02\x00\x00\x00U", 5)},
    {"ACProperties", std::string("\x08\x00\x00\x00", 4)},
    {"Workstations", std::string("\x01\x00\x00\x00\x03\x00\x00\x00", 8)},
};

struct Stored {
  HRESULT opened = E_FAIL;
  LONG version = 0;
  Streams streams;
};

ComPtr<GdxLocal> LocalFor(const std::string& home, const std::string& user) {
  GdxLocalOptions options;
  options.home = home;
  options.user = user;
  options.machine = "WS1";
  options.busy_timeout_ms = 100;
  ComPtr<GdxLocal> local;
  EXPECT_EQ(GdxLocal::Create(options, &local), S_OK);
  return local;
}

// The committed data set, read by a fresh login object as another process would.
Stored ReadStored(const std::string& home) {
  Stored stored;
  ComPtr<GdxLocal> local = LocalFor(home, "observer");
  Bstr folder = BstrFromUtf8("Access Control Settings");
  Bstr name = BstrFromUtf8("Settings");
  ComPtr<IGdxStorageItem> item;
  if (SUCCEEDED(local->GetItem(folder.Get(), name.Get(), item.GetAddressOf()))) {
    item->GetVersion(&stored.version);
  }
  ComPtr<IGdxStorageDocument> document;
  stored.opened =
      local->OpenDocument(folder.Get(), name.Get(), 0x10042, 1, document.GetAddressOf());
  if (FAILED(stored.opened)) return stored;
  for (const char* stream_name : kStreamNames) {
    ComPtr<IStream> stream;
    if (document->OpenStream(BstrFromUtf8(stream_name).Get(), 0x12, stream.GetAddressOf()) !=
        S_OK) {
      continue;
    }
    std::string bytes(4096, '\0');
    ULONG read = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    bytes.resize(read);
    stored.streams[stream_name] = bytes;
  }
  return stored;
}

// Commits `streams` as `user`, who holds the item afterwards (a new item is created held).
void Commit(const std::string& home, const std::string& user, const Streams& streams) {
  ComPtr<GdxLocal> local = LocalFor(home, user);
  ComPtr<IGdxStorageDocument> document;
  ASSERT_EQ(local->CreateDocument(BstrFromUtf8("Access Control Settings").Get(),
                                  BstrFromUtf8("Settings").Get(), 0x11042, document.GetAddressOf()),
            S_OK);
  for (const char* stream_name : kStreamNames) {
    auto found = streams.find(stream_name);
    if (found == streams.end()) continue;
    ComPtr<IStream> stream;
    ASSERT_EQ(
        document->CreateStream(BstrFromUtf8(stream_name).Get(), 0x1012, stream.GetAddressOf()),
        S_OK);
    ASSERT_EQ(
        stream->Write(found->second.data(), static_cast<ULONG>(found->second.size()), nullptr),
        S_OK);
  }
  ASSERT_EQ(document->Commit(0), S_OK);
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A group list that counts its loads and, when told to, writes half of its "Groups" bytes and
// then fails.
class TestGroupList : public ComObject<TestGroupList, IZARACGroupList_Priv> {
 public:
  static inline int loads = 0;
  static inline int saves = 0;
  static inline bool fail_half_way = false;

  HRESULT LoadGroups(IStream*) override {
    ++loads;
    return S_OK;
  }
  HRESULT SaveGroups(IStream* stream) override {
    ++saves;
    if (!fail_half_way) return stream->Write("\x00\x00\x00\x00", 4, nullptr);
    stream->Write("\x05\x00", 2, nullptr);
    return STG_E_WRITEFAULT;
  }
  HRESULT Initialize(HWND, IZARFrameWorkSink*, IGdxExtensions*, IUnknown*) override { return S_OK; }
  HRESULT Shutdown() override { return S_OK; }
  HRESULT AddGroup(IZARACGroup_Priv*) override { return E_NOTIMPL; }
  HRESULT AddToNavigator(LONG, LONG, LONG) override { return S_OK; }
  HRESULT GetGroupList(LONG, LONG*, IZARACGroupObj**) override { return E_NOTIMPL; }
  HRESULT UserAddedToGroup(GUID*, GUID*) override { return S_OK; }
  HRESULT UserRemovedFromGroup(GUID*, GUID*) override { return S_OK; }
  HRESULT GetPerms(BSTR, GUID*, IUnknown**) override { return E_NOTIMPL; }
  HRESULT GetPermsList(BSTR, GUID*, LONG, LONG*, IUnknown**) override { return E_NOTIMPL; }
  HRESULT GetPermsFromGroups(BSTR, LONG, IZARACGroupObj**, GUID*, IUnknown**) override {
    return E_NOTIMPL;
  }
  HRESULT RemoveFromNavigator() override { return S_OK; }
  HRESULT CreateDefaultGroups() override { return S_OK; }
  HRESULT RefreshNodes(LONG) override { return S_OK; }
  HRESULT GetGroupPriv(BSTR, IZARACGroup_Priv**) override { return E_NOTIMPL; }
  HRESULT AddGroupInternal(BSTR, IUnknown**) override { return E_NOTIMPL; }
};

// What a save did to its document, in order ("create Groups", ..., "commit"), and the one call
// that is to fail.
struct DocumentLog {
  std::vector<std::string> calls;
  std::string fail;
};

class RecordingDocument : public ComObject<RecordingDocument, IGdxStorageDocument> {
 public:
  ComPtr<IGdxStorageDocument> inner;
  DocumentLog* log = nullptr;

  HRESULT OpenStream(BSTR name, DWORD mode, IStream** stream) override {
    return inner->OpenStream(name, mode, stream);
  }
  HRESULT CreateStream(BSTR name, DWORD mode, IStream** stream) override {
    if (Fails("create " + Utf8FromBstr(name))) {
      *stream = nullptr;
      return STG_E_WRITEFAULT;
    }
    return inner->CreateStream(name, mode, stream);
  }
  HRESULT Commit(DWORD flags) override {
    return Fails("commit") ? STG_E_WRITEFAULT : inner->Commit(flags);
  }
  HRESULT Revert() override { return inner->Revert(); }

 private:
  bool Fails(const std::string& call) {
    log->calls.push_back(call);
    return call == log->fail;
  }
};

// The host's store as the manager sees it, with the documents it creates recorded.
class RecordingStorage : public ForwardingStorage<RecordingStorage> {
 public:
  DocumentLog log;

  HRESULT CreateDocument(BSTR folder, BSTR name, DWORD mode,
                         IGdxStorageDocument** document) override {
    ComPtr<RecordingDocument> recording;
    if (HRESULT hr = RecordingDocument::CreateObject(&recording); FAILED(hr)) return hr;
    if (HRESULT hr = local->CreateDocument(folder, name, mode, recording->inner.GetAddressOf());
        FAILED(hr)) {
      *document = nullptr;
      return hr;
    }
    recording->log = &log;
    *document = recording.Detach();
    return S_OK;
  }
};

class DataSetTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    busy_timeout_ms_ = 100;
    TestGroupList::loads = 0;
    TestGroupList::saves = 0;
    TestGroupList::fail_half_way = false;
  }
  void TearDown() override {
    Stop();
    recording_.Reset();
    ManagerTest::TearDown();
  }

  void Stop() {
    if (manager_) manager_->Shutdown();
    manager_.Reset();
    framework_.reset();
    login_.Reset();
  }

  // The group list of the manager started next is the test's own.
  void UseTestGroupList() {
    RevokeClassFactory(CLSID_ZARACGroupList);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(ClassFactory::Create(&TestGroupList::CreateInstance, IID_IClassFactory,
                                   factory.ReleaseAndGetVoidAddress()),
              S_OK);
    ASSERT_EQ(RegisterClassFactory(CLSID_ZARACGroupList, factory.Get()), S_OK);
  }

  // Starts a manager for `user` at login state 2, in framework mode unless `stand_alone`, as
  // the host does (Initialize, then Initialize2); answers Initialize's result.
  HRESULT Start(const std::string& user = "alice", bool stand_alone = false,
                LONG login_state = kGdxLoggedInOnline) {
    login_ = MakeLogin(login_state, user);
    if (recording_) {
      recording_->local = login_->local;
      login_->storage = ComPtr<IGdxStorage>(static_cast<IGdxStorage*>(recording_.Get()));
    }
    EXPECT_EQ(ZARGatrix::CreateObject(&manager_), S_OK);
    HRESULT hr = E_FAIL;
    if (stand_alone) {
      hr = manager_->Initialize(static_cast<IGdxConnect*>(login_.Get()));
    } else {
      framework_ = MakeFramework(login_.Get());
      HWND window = nullptr;
      framework_->main_window()->GetHwnd(&window);
      hr = manager_->Initialize(framework_->sink(), nullptr, kTab, window);
    }
    if (SUCCEEDED(hr)) {
      EXPECT_EQ(manager_->Initialize2(), S_OK);
    }
    return hr;
  }

  LONG CheckOutState() {
    LONG state = -1;
    EXPECT_EQ(manager_->IsCheckedOut(&state), S_OK);
    return state;
  }

  std::vector<std::string> AuditMessages() { return AuditMessagesOf(login_->local.Get()); }

  // When set, the manager started next reaches the store through it.
  ComPtr<RecordingStorage> recording_;
  ScriptedPresenter presenter_;
  PresenterScope presenter_scope_{presenter_};
  ComPtr<TestLogin> login_;
  std::unique_ptr<Framework> framework_;
  ComPtr<ZARGatrix> manager_;
};

TEST_F(DataSetTest, AGroupWriterFailingHalfWayLeavesTheStoredDocumentAsItWas) {
  Commit(home_, "alice", kEarlier);
  UseTestGroupList();
  TestGroupList::fail_half_way = true;
  ASSERT_EQ(Start(), S_OK);
  ASSERT_EQ(CheckOutState(), kCheckOutByCurrentUser);

  EXPECT_EQ(ZARGatrixTestAccess::Save(manager_.Get()), STG_E_WRITEFAULT);
  EXPECT_EQ(TestGroupList::saves, 1);
  const Stored stored = ReadStored(home_);
  EXPECT_EQ(stored.version, 1);
  EXPECT_EQ(stored.streams, kEarlier);
}

TEST_F(DataSetTest, AKillAtAnyStreamWriteOfASaveLeavesTheLastCommittedDataSet) {
  Commit(home_, "alice", kEarlier);
  int kills = 0;
  bool saved = false;
  for (int n = 1; n <= 64 && !saved; ++n) {
    SCOPED_TRACE("kill after write " + std::to_string(n));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv(kKillAfterStreamWritesVariable, std::to_string(n).c_str(), 1);
      const bool ok = Start() == S_OK && CheckOutState() == kCheckOutByCurrentUser &&
                      ZARGatrixTestAccess::Save(manager_.Get()) == S_OK;
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const Stored stored = ReadStored(home_);
    if (WIFSIGNALED(status)) {
      ASSERT_EQ(WTERMSIG(status), SIGKILL);
      ++kills;
      EXPECT_EQ(stored.version, 1);
      EXPECT_EQ(stored.streams, kEarlier);
      continue;
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    saved = true;
    EXPECT_EQ(stored.version, 2);
    EXPECT_EQ(stored.streams, kEmptyLists);
  }
  EXPECT_TRUE(saved);
  EXPECT_GE(kills, 4) << "every stream is written at least once";
}

TEST_F(DataSetTest, AnotherUsersHostSeesTheCheckOutAndChangesNothing) {
  const std::string host = "'" + BinPath("gatrix-host") + "' --home '" + home_ + "/host' ";
  auto run = [&](const std::string& arguments, std::string* out) {
    FILE* pipe = popen((host + arguments + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return -1;
    char buffer[256];
    out->clear();
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) *out += buffer;
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string out;
  // Alice's first run creates the data set and checks it in, then takes the check-out.
  ASSERT_EQ(run("--user alice checkout", &out), 0);
  EXPECT_EQ(out, "check-out state: 1\n");
  const std::string store = home_ + "/host";
  const Stored before = ReadStored(store);
  ASSERT_EQ(before.opened, S_OK);

  EXPECT_EQ(run("--user bob status", &out), 0);
  EXPECT_EQ(out, "mode: framework\nlogin state: 2\nactive: yes\ncheck-out state: 2\n");
  EXPECT_EQ(run("--user bob checkout", &out), 1);
  EXPECT_EQ(out, "check-out state: 2\n");
  {
    ComPtr<GdxLocal> bob = LocalFor(store, "bob");
    ComPtr<IGdxStorageDocument> document;
    EXPECT_TRUE(FAILED(bob->CreateDocument(BstrFromUtf8("Access Control Settings").Get(),
                                           BstrFromUtf8("Settings").Get(), 0x11042,
                                           document.GetAddressOf())));
  }
  const Stored after = ReadStored(store);
  EXPECT_EQ(after.version, before.version);
  EXPECT_EQ(after.streams, before.streams);

  // Only the holder ends the check-out, by check-in or undo.
  const struct {
    const char* arguments;
    int exit_code;
    const char* out;
  } steps[] = {
      {"--user bob undo-checkout", 1, "check-out state: 2\n"},
      {"--user alice checkin", 0, "check-out state: 0\n"},
      {"--user bob checkout", 0, "check-out state: 1\n"},
      {"--user bob undo-checkout", 0, "check-out state: 0\n"},
      {"--login-state 1 checkout", 1, ""},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(run(step.arguments, &out), step.exit_code) << step.arguments;
    EXPECT_EQ(out, step.out) << step.arguments;
  }
}

TEST_F(DataSetTest, AStoreThatCannotBeReadFailsTheLoadWithItsMessage) {
  struct Case {
    const char* name;
    // Spoils the store; answers what undoes it.
    std::function<std::function<void()>(const std::string& store)> spoil;
  } cases[] = {
      {"locked by another process",
       [](const std::string& store) -> std::function<void()> {
         sqlite3* db = nullptr;
         EXPECT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
         EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
         return [db] { sqlite3_close_v2(db); };
       }},
      {"damaged file",
       [](const std::string& store) -> std::function<void()> {
         std::ofstream(store, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
         return [] {};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(home_ + "/store.db");
    Commit(home_, "alice", kEarlier);
    const std::function<void()> undo = c.spoil(home_ + "/store.db");
    const std::string bytes = FileBytes(home_ + "/store.db");
    const size_t boxes = presenter_.boxes().size();

    EXPECT_EQ(Start(), E_FAIL);
    ASSERT_EQ(presenter_.boxes().size(), boxes + 1);
    const ShownBox& box = presenter_.boxes().back();
    EXPECT_EQ(box.text, "The access-control data could not be opened.");
    EXPECT_EQ(box.caption, "Access Control");
    EXPECT_EQ(box.icon, "warning");
    manager_->Shutdown();
    manager_.Reset();
    framework_.reset();
    login_.Reset();
    undo();
    EXPECT_EQ(FileBytes(home_ + "/store.db"), bytes);
  }
}

TEST_F(DataSetTest, AMissingDataSetIsCreatedLeftAloneOrReportedByTheLoginState) {
  struct Case {
    const char* name;
    bool item_without_document;  // alice created the item and holds it, nothing committed
    LONG login_state;
    HRESULT started;
    const char* box;  // "" when none
    LONG stored_version;
  } cases[] = {
      {"empty store, with server", false, kGdxLoggedInOnline, S_OK, "", 1},
      {"empty store, without server: read-only", false, kGdxLoggedInOffline, S_OK, "", 0},
      {"held by me but no document", true, kGdxLoggedInOnline, E_FAIL,
       "The access-control data could not be found, although it is checked out.\n"
       "The data cannot be loaded.",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(home_ + "/store.db");
    if (c.item_without_document) {
      // The host records an item only with its first commit; older stores may hold one without.
      ComPtr<GdxLocal> alice = LocalFor(home_, "alice");
      ASSERT_EQ(alice->ItemExists(BstrFromUtf8("Access Control Settings").Get(),
                                  BstrFromUtf8("Settings").Get()),
                S_FALSE);
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open((home_ + "/store.db").c_str(), &db), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(db,
                             "INSERT INTO items (folder, name, holder_user, holder_machine)"
                             " VALUES ('Access Control Settings', 'Settings', 'alice', 'WS1')",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
      sqlite3_close(db);
    }
    const size_t boxes = presenter_.boxes().size();
    EXPECT_EQ(Start("alice", false, c.login_state), c.started);
    if (*c.box == 0) {
      EXPECT_EQ(presenter_.boxes().size(), boxes);
    } else {
      ASSERT_EQ(presenter_.boxes().size(), boxes + 1);
      EXPECT_EQ(presenter_.boxes().back().text, c.box);
      EXPECT_EQ(presenter_.boxes().back().caption, "");
      EXPECT_EQ(presenter_.boxes().back().icon, "warning");
    }
    if (SUCCEEDED(c.started)) {
      EXPECT_EQ(ZARGatrixTestAccess::Save(manager_.Get()), S_OK);
    }
    EXPECT_EQ(ReadStored(home_).version, c.stored_version);
    // Lists that were never loaded are never written over the store, not even at shut-down.
    manager_->Shutdown();
    EXPECT_EQ(ReadStored(home_).version, c.stored_version) << "after shut-down";
    manager_.Reset();
    framework_.reset();
    login_.Reset();
  }
}

TEST_F(DataSetTest, AnOlderDataSetWithoutWorkstationsLoadsAndIsSavedWhole) {
  Streams older = kEarlier;
  older.erase("Workstations");
  Commit(home_, "alice", older);
  ASSERT_EQ(RecordingStorage::CreateObject(&recording_), S_OK);
  ASSERT_EQ(Start(), S_OK);
  EXPECT_TRUE(presenter_.boxes().empty());
  ASSERT_EQ(CheckOutState(), kCheckOutByCurrentUser);
  EXPECT_EQ(ZARGatrixTestAccess::Save(manager_.Get()), S_OK);
  const std::vector<std::string> calls = {"create Groups", "create Users", "create ACProperties",
                                          "create Workstations", "commit"};
  EXPECT_EQ(recording_->log.calls, calls);
  const Stored stored = ReadStored(home_);
  EXPECT_EQ(stored.version, 2);
  EXPECT_EQ(stored.streams, kEmptyLists);
}

TEST_F(DataSetTest, ASaveStopsAtItsFirstFailureAndCommitsNothing) {
  const struct {
    const char* fail;
    size_t calls;  // how far the save got
  } cases[] = {
      {"create Groups", 1},
      {"create ACProperties", 3},
      {"create Workstations", 4},
      {"commit", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fail);
    std::filesystem::remove(home_ + "/store.db");
    Commit(home_, "alice", kEarlier);
    ASSERT_EQ(RecordingStorage::CreateObject(&recording_), S_OK);
    recording_->log.fail = c.fail;
    ASSERT_EQ(Start(), S_OK);
    ASSERT_EQ(CheckOutState(), kCheckOutByCurrentUser);
    EXPECT_EQ(ZARGatrixTestAccess::Save(manager_.Get()), STG_E_WRITEFAULT);
    EXPECT_EQ(recording_->log.calls.size(), c.calls);
    const Stored stored = ReadStored(home_);
    EXPECT_EQ(stored.version, 1);
    EXPECT_EQ(stored.streams, kEarlier);
    Stop();
    recording_.Reset();
  }
}

TEST_F(DataSetTest, AnUnchangedDocumentIsNotReadAgain) {
  Commit(home_, "alice", kEarlier);
  UseTestGroupList();
  ASSERT_EQ(Start("bob"), S_OK);
  EXPECT_EQ(TestGroupList::loads, 1);
  EXPECT_EQ(ZARGatrixTestAccess::Load(manager_.Get()), S_OK);
  EXPECT_EQ(TestGroupList::loads, 1) << "the open answered S_FALSE";
  // A commit by another process is read.
  Commit(home_, "alice", kEmptyLists);
  EXPECT_EQ(ZARGatrixTestAccess::Load(manager_.Get()), S_OK);
  EXPECT_EQ(TestGroupList::loads, 2);
}

TEST_F(DataSetTest, SaveWritesNothingUnlessTheUserHoldsTheCheckOut) {
  Commit(home_, "alice", kEarlier);
  ASSERT_EQ(Start("bob"), S_OK);
  EXPECT_EQ(CheckOutState(), kGdxCheckedOutByOther);
  EXPECT_EQ(ZARGatrixTestAccess::Save(manager_.Get()), S_OK);
  EXPECT_EQ(ReadStored(home_).version, 1);
}

TEST_F(DataSetTest, TheBadFileMessageShowsOnceAndStopsTheSave) {
  Commit(home_, "alice", kEarlier);
  ASSERT_EQ(Start(), S_OK);
  ASSERT_EQ(CheckOutState(), kCheckOutByCurrentUser);
  EXPECT_EQ(manager_->SetBadFile(), S_OK);
  EXPECT_EQ(manager_->SetBadFile(), S_OK);
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(presenter_.boxes()[0].help_context, 16u);
  EXPECT_NE(presenter_.boxes()[0].text.find("damaged"), std::string::npos);
  EXPECT_EQ(ZARGatrixTestAccess::Save(manager_.Get()), S_OK);
  EXPECT_EQ(ReadStored(home_).version, 1) << "damaged data is not written back";
}

TEST_F(DataSetTest, TheBadFileMessageIsNotShownStandAlone) {
  Commit(home_, "alice", kEarlier);
  ASSERT_EQ(Start("alice", true), S_OK);
  ASSERT_EQ(CheckOutState(), kCheckOutByCurrentUser);
  EXPECT_EQ(manager_->SetBadFile(), S_OK);
  EXPECT_TRUE(presenter_.boxes().empty());
  EXPECT_EQ(ZARGatrixTestAccess::Save(manager_.Get()), S_OK);
  EXPECT_EQ(ReadStored(home_).version, 2) << "stand-alone, the flag is never set";
}

TEST_F(DataSetTest, CheckOutCheckInAndUndoAreAuditedAndAskTheHostAgain) {
  ASSERT_EQ(Start(), S_OK);  // an empty store: a new data set, checked in
  EXPECT_EQ(CheckOutState(), kGdxNotCheckedOut);
  EXPECT_EQ(ReadStored(home_).version, 1);

  EXPECT_EQ(manager_->CheckOut(), S_OK);
  EXPECT_EQ(CheckOutState(), kCheckOutByCurrentUser);
  EXPECT_EQ(manager_->CheckIn(), S_OK);
  EXPECT_EQ(CheckOutState(), kGdxNotCheckedOut);
  // The host's login follows the settings checked in: the own user list, both flags off.
  ASSERT_EQ(login_->login_options_set.size(), 1u);
  EXPECT_EQ(login_->login_options_set[0].provider, "");
  EXPECT_EQ(login_->login_options_set[0].auto_login, 0);
  EXPECT_EQ(login_->login_options_set[0].clear_previous_user_name, 0);
  EXPECT_EQ(manager_->CheckIn(), STG_E_ACCESSDENIED) << "the host's result";
  EXPECT_EQ(manager_->CheckOut(), S_OK);
  EXPECT_EQ(manager_->UndoCheckOut(), S_OK);
  EXPECT_EQ(CheckOutState(), kGdxNotCheckedOut);

  const std::vector<std::string> expected = {
      "The access-control data was checked out.",
      "The access-control data was checked in.",
      "The access-control data was checked out.",
      "The check-out of the access-control data held by alice was undone.",
  };
  EXPECT_EQ(AuditMessages(), expected);
}

TEST_F(DataSetTest, ACheckOutHeldByAnotherUserIsRefusedWithTheHostsResult) {
  Commit(home_, "alice", kEarlier);
  ASSERT_EQ(Start("bob"), S_OK);
  EXPECT_EQ(manager_->CheckOut(), STG_E_ACCESSDENIED);
  EXPECT_EQ(CheckOutState(), kGdxCheckedOutByOther);
  EXPECT_TRUE(AuditMessages().empty());
}

}  // namespace
}  // namespace manager_test
