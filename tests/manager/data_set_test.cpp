// The manager's data set in the host's real store: a save writes the four streams in order, and
// a save that fails at any step or is killed at any stream write leaves the stored data set as
// it was; a missing data set by login state; a store that is locked or damaged fails the
// load with its message, an older data set without workstations loads and is saved whole, an
// unchanged document is not read again, a new data set holds the default users in their
// groups, and the check-out operations with their audit entries and the bad-file message.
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
#include <new>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "host/store_test_hooks.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_gatrix_host_status.h"
#include "idl/zar_guid_identification.h"
#include "manager/gatrix_manager.h"
#include "tests/manager/workstation_list_double.h"
#include "module/extension_module.h"
#include "module/name_tests.h"
#include "platform/automation/safearray.h"
#include "platform/automation/utf.h"
#include "platform/com/class_factory.h"
#include "platform/com/guid.h"
#include "platform/com/runtime.h"
#include "platform/resources/module_state.h"
#include "platform/storage/fault_stream.h"
#include "platform/storage/memory_stream.h"
#include "platform/system/clock.h"
#include "platform/ui/scripted_presenter.h"
#include "settings/gatrix_properties.h"
#include "resources/ids.h"
#include "tests/manager/manager_fixture.h"
#include "tests/manager/manager_test_access.h"
#include "tests/manager/user_list_double.h"
#include "tests/support/bin_path.h"
#include "tests/support/login_input.h"
#include "tests/support/settings_stream_bytes.h"
#include "util/coding.h"

namespace manager_test {
namespace {

constexpr LONG kDataSetTab = 1;
const char* const kStreamNames[] = {"Groups", "Users", "ACProperties", "Workstations"};

using Streams = std::map<std::string, std::string>;

// What the stand-in lists and a new settings object write when they loaded nothing: the empty
// lists and the default settings.
const Streams kEmptyLists = {
    {"Groups", std::string("\x00\x00\x00\x00", 4)},
    {"Users", std::string("\x00\x00\x00\x00", 4)},
    {"ACProperties", AsString(SettingsStreamBytes({}))},
    {"Workstations", std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8)},
};

// A data set as some earlier save left it, but for "Groups" and "Users", which the fixture adds
// as the lists write them (earlier_). Its settings are every field's own value, so that a save
// that lost or moved one shows. The manager's saves need the check-out state asked first, as
// every node of the navigator does.
const Streams kEarlierButLists = {
    {"ACProperties", AsString(SettingsStreamBytes(EveryFieldSet()))},
    {"Workstations", std::string("\x01\x00\x00\x00\x03\x00\x00\x00", 8)},
};

// The password the fixture gives the administrator, as a user could.
constexpr char16_t kAdministratorPassword[] = u"Adm1n-Pw42";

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

// The data set as last committed, read by a fresh login object as another process would: the
// holder's (on WS1) working document while there is a holder, else the checked-in one.
Stored ReadStored(const std::string& home) {
  Stored stored;
  Bstr folder = BstrFromUtf8("Access Control Settings");
  Bstr name = BstrFromUtf8("Settings");
  Bstr holder;
  {
    ComPtr<GdxLocal> observer = LocalFor(home, "observer");
    ComPtr<IGdxStorageItem> item;
    if (SUCCEEDED(observer->GetItem(folder.Get(), name.Get(), item.GetAddressOf()))) {
      item->GetCheckOutUser(holder.Out());
    }
  }
  ComPtr<GdxLocal> local = LocalFor(home, holder.IsNull() ? "observer" : Utf8FromBstr(holder.Get()));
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
    std::string bytes;
    char chunk[4096];
    ULONG read = 0;
    while (SUCCEEDED(stream->Read(chunk, sizeof chunk, &read)) && read > 0) {
      bytes.append(chunk, read);
    }
    stored.streams[stream_name] = bytes;
  }
  return stored;
}

// Commits `streams` as `user` and checks them in for everyone to read; `user` holds the item
// afterwards (a new item is created held).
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
  ASSERT_EQ(local->CheckIn(BstrFromUtf8("Access Control Settings").Get(),
                           BstrFromUtf8("Settings").Get(), 1, 1),
            S_OK);
}

// What the "Users" stream says of one user.
struct StoredUser {
  std::u16string name;
  bool has_password = false;
  std::vector<GUID> groups;
};

// Reads a "Users" stream as the record and the node write it (version 4): false unless every
// byte belongs to a user.
bool ParseUsers(const std::string& bytes, std::vector<StoredUser>* users) {
  users->clear();
  ComPtr<IStream> stream;
  if (FAILED(CreateMemoryStream(bytes.data(), bytes.size(), stream.GetAddressOf()))) return false;
  uint32_t count = 0;
  if (FAILED(ReadU32(stream.Get(), &count))) return false;
  for (uint32_t i = 0; i < count; ++i) {
    StoredUser user;
    GUID guid{};
    GUID again{};
    uint32_t version = 0;
    if (FAILED(ReadGuid(stream.Get(), &guid)) || FAILED(ReadU32(stream.Get(), &version)) ||
        version != 4) {
      return false;
    }
    // Name, the seven contact fields, the password.
    for (int field = 0; field < 9; ++field) {
      Bstr text;
      if (FAILED(ReadStreamString(stream.Get(), text.Out()))) return false;
      if (field == 0) user.name = text.View();
      if (field == 8) user.has_password = text.Length() > 0;
    }
    uint16_t never_expires = 0;
    int16_t expire_every = 0;
    int32_t max_disconnected = 0;
    double dates[3] = {};
    Bstr login_name;
    Bstr authority;
    uint32_t groups = 0;
    if (FAILED(ReadGuid(stream.Get(), &again)) || !(again == guid) ||
        FAILED(ReadU16(stream.Get(), &never_expires)) ||
        FAILED(ReadI16(stream.Get(), &expire_every)) ||
        FAILED(ReadDouble(stream.Get(), &dates[0])) ||
        FAILED(ReadI32(stream.Get(), &max_disconnected)) ||
        FAILED(ReadDouble(stream.Get(), &dates[1])) ||
        FAILED(ReadDouble(stream.Get(), &dates[2])) ||
        FAILED(ReadStreamString(stream.Get(), login_name.Out())) ||
        FAILED(ReadStreamString(stream.Get(), authority.Out())) ||
        FAILED(ReadU32(stream.Get(), &groups)) || groups > 1024) {
      return false;
    }
    for (uint32_t g = 0; g < groups; ++g) {
      GUID group{};
      if (FAILED(ReadGuid(stream.Get(), &group))) return false;
      user.groups.push_back(group);
    }
    users->push_back(std::move(user));
  }
  char extra = 0;
  ULONG read = 0;
  return SUCCEEDED(stream->Read(&extra, 1, &read)) && read == 0;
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
  HRESULT GetPermsForGroup(BSTR, GUID*, IUnknown**) override { return E_NOTIMPL; }
};

// What a save did to its document, in order ("create Groups", ..., "commit"), and the one call
// that is to fail.
struct DocumentLog {
  std::vector<std::string> calls;
  std::string fail;
  std::string cut_short;  // a stream that ends after two bytes when it is read
  // The streams the last save created, each counting the writes into it.
  std::map<std::string, ComPtr<IFaultStream>> created;

  uint64_t WritesInto(const std::string& name) const {
    auto found = created.find(name);
    return found == created.end() ? 0 : found->second->Counts(StreamOp::kWrite).calls;
  }
};

class RecordingDocument : public ComObject<RecordingDocument, IGdxStorageDocument> {
 public:
  ComPtr<IGdxStorageDocument> inner;
  DocumentLog* log = nullptr;

  HRESULT OpenStream(BSTR name, DWORD mode, IStream** stream) override {
    HRESULT hr = inner->OpenStream(name, mode, stream);
    if (FAILED(hr) || Utf8FromBstr(name) != log->cut_short) return hr;
    ComPtr<IStream> whole(*stream);
    (*stream)->Release();
    *stream = nullptr;
    ComPtr<IFaultStream> cut;
    if (HRESULT created = CreateFaultStream(whole.Get(), cut.GetAddressOf()); FAILED(created)) {
      return created;
    }
    StreamFault fault;
    fault.trigger = StreamFault::Trigger::kBytes;
    fault.after = 2;
    fault.action = StreamFault::Action::kShort;
    cut->Plan(StreamOp::kRead, fault);
    *stream = cut.Detach();
    return hr;
  }
  HRESULT CreateStream(BSTR name, DWORD mode, IStream** stream) override {
    if (Fails("create " + Utf8FromBstr(name))) {
      *stream = nullptr;
      return STG_E_WRITEFAULT;
    }
    ComPtr<IStream> created;
    if (HRESULT hr = inner->CreateStream(name, mode, created.GetAddressOf()); FAILED(hr)) {
      *stream = nullptr;
      return hr;
    }
    ComPtr<IFaultStream> counting;
    if (HRESULT hr = CreateFaultStream(created.Get(), counting.GetAddressOf()); FAILED(hr)) {
      *stream = nullptr;
      return hr;
    }
    log->created[Utf8FromBstr(name)] = counting;
    *stream = counting.Detach();
    return S_OK;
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

// The host's store and source control as the manager sees them, with the documents it hands
// out and the check-ins recorded.
class RecordingStorage : public ForwardingStorage<RecordingStorage, IGdxSourceControl> {
 public:
  DocumentLog log;
  // The next item query throws, as running out of memory in the middle of an operation would.
  bool throw_at_next_item = false;
  // The module state that the last item query ran in.
  ModuleState* state_at_item = nullptr;

  // The undo is recorded on the source control the manager reaches without the host's naming
  // of the holder.
  RecordingStorage() { offers_undo_naming_holder = false; }

  HRESULT CheckIn(BSTR folder, BSTR name, LONG keep_checked_out, LONG record_version) override {
    log.calls.push_back("check in");
    return local->CheckIn(folder, name, keep_checked_out, record_version);
  }
  HRESULT UndoCheckOut(BSTR folder, BSTR name, LONG flags) override {
    log.calls.push_back("undo");
    return local->UndoCheckOut(folder, name, flags);
  }

  HRESULT OpenDocument(BSTR folder, BSTR name, DWORD mode, LONG checkout_mode,
                       IGdxStorageDocument** document) override {
    ComPtr<IGdxStorageDocument> opened;
    const HRESULT hr =
        local->OpenDocument(folder, name, mode, checkout_mode, opened.GetAddressOf());
    return Wrap(hr, std::move(opened), document);
  }
  HRESULT CreateDocument(BSTR folder, BSTR name, DWORD mode,
                         IGdxStorageDocument** document) override {
    ComPtr<IGdxStorageDocument> created;
    const HRESULT hr = local->CreateDocument(folder, name, mode, created.GetAddressOf());
    return Wrap(hr, std::move(created), document);
  }
  HRESULT GetItem(BSTR folder, BSTR name, IGdxStorageItem** item) override {
    state_at_item = AfxGetModuleState();
    if (std::exchange(throw_at_next_item, false)) throw std::bad_alloc();
    return local->GetItem(folder, name, item);
  }

 private:
  // The host's answer, with the document it handed out recorded.
  HRESULT Wrap(HRESULT hr, ComPtr<IGdxStorageDocument> inner, IGdxStorageDocument** document) {
    *document = nullptr;
    if (FAILED(hr) || !inner) return hr;
    ComPtr<RecordingDocument> recording;
    if (HRESULT created = RecordingDocument::CreateObject(&recording); FAILED(created)) {
      return created;
    }
    recording->inner = std::move(inner);
    recording->log = &log;
    *document = recording.Detach();
    return hr;
  }
};

// The calls the manager made on its lists and settings, in order.
std::vector<std::string> g_stand_in_calls;

class OrderGroups : public TestGroupList {
 public:
  HRESULT Initialize(HWND w, IZARFrameWorkSink* s, IGdxExtensions* e, IUnknown* p) override {
    g_stand_in_calls.push_back("groups initialize");
    return TestGroupList::Initialize(w, s, e, p);
  }
  HRESULT LoadGroups(IStream* stream) override {
    g_stand_in_calls.push_back("groups load");
    return TestGroupList::LoadGroups(stream);
  }
  HRESULT AddToNavigator(LONG tab, LONG parent, LONG images) override {
    g_stand_in_calls.push_back("groups navigator");
    return TestGroupList::AddToNavigator(tab, parent, images);
  }
};

class OrderUsers : public UserListDouble {
 public:
  HRESULT Initialize(HWND w, IZARFrameWorkSink* s, IGdxExtensions* e, IUnknown* p) override {
    g_stand_in_calls.push_back("users initialize");
    return UserListDouble::Initialize(w, s, e, p);
  }
  HRESULT LoadUsers(IStream* stream) override {
    g_stand_in_calls.push_back("users load");
    return UserListDouble::LoadUsers(stream);
  }
  HRESULT AddToNavigator(LONG tab, LONG parent, LONG images) override {
    g_stand_in_calls.push_back("users navigator");
    return UserListDouble::AddToNavigator(tab, parent, images);
  }
};

class OrderWorkstations : public WorkstationListDouble {
 public:
  HRESULT Initialize(HWND w, IGdxExtensions* e) override {
    g_stand_in_calls.push_back("workstations initialize");
    return WorkstationListDouble::Initialize(w, e);
  }
  HRESULT LoadWorkstations(IStream* stream) override {
    g_stand_in_calls.push_back("workstations load");
    return WorkstationListDouble::LoadWorkstations(stream);
  }
  HRESULT AddToNavigator(LONG tab, LONG parent, LONG images) override {
    g_stand_in_calls.push_back("workstations navigator");
    return WorkstationListDouble::AddToNavigator(tab, parent, images);
  }
};

class OrderSettings : public ZARGatrixProperties {
 public:
  HRESULT Initialize(IZARGatrix* m, IZARPropertyDispatch* i, IGdxConnect* l,
                     IZARFrameWorkSink* s) override {
    g_stand_in_calls.push_back("settings initialize");
    return ZARGatrixProperties::Initialize(m, i, l, s);
  }
  HRESULT Load(IStream* stream) override {
    g_stand_in_calls.push_back("settings load");
    return ZARGatrixProperties::Load(stream);
  }
};

class DataSetTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    // These tests follow each stream's bytes through loads and saves, so the workstation list
    // keeps what it read; its own reading is the workstation tests' subject.
    ReplaceClass(CLSID_ZARACWorkstationList, &WorkstationListDouble::CreateInstance);
    busy_timeout_ms_ = 100;
    TestGroupList::loads = 0;
    TestGroupList::saves = 0;
    TestGroupList::fail_half_way = false;
    earlier_ = kEarlierButLists;
    ASSERT_TRUE(AddListsOfANewDataSet(&earlier_));
    ASSERT_TRUE(presenter_.boxes().empty()) << "the tests count the boxes from here";
    ASSERT_GE(earlier_["Groups"].size(), 4u);
    ASSERT_EQ(earlier_["Groups"].substr(0, 4), std::string("\x02\x00\x00\x00", 4))
        << "the two default groups";
    // Users that a load could not read would leave the tests below nothing to keep.
    std::vector<StoredUser> users;
    ASSERT_TRUE(ParseUsers(earlier_["Users"], &users));
    ASSERT_EQ(users.size(), 3u) << "the default users";
    EXPECT_TRUE(users[0].has_password) << "the password the fixture gave";
    EXPECT_EQ(users[0].groups.size(), 2u);
  }

  // "Groups" and "Users" as the lists write a new data set whose administrator was given a
  // password, loaded and saved once more, so that every later load and save gives the same
  // bytes (a load stamps the connection dates a new user lacks). Made in a home of its own.
  bool AddListsOfANewDataSet(Streams* streams) {
    const std::string home = home_;
    home_ = home + "/new";
    std::filesystem::create_directories(home_);
    bool made = true;
    for (int round = 0; round < 2 && made; ++round) {
      made = Start(kSpecialAdministratorName) == S_OK && manager_->CheckOut() == S_OK;
      if (made && round == 0) {
        ComPtr<IZARACUserObj> admin;
        manager_->GetZARUserObj(BstrFromUtf8("Administrator").Get(), admin.GetAddressOf());
        made = admin && admin->put_Password(Bstr(kAdministratorPassword).Get()) == S_OK;
      }
      made = made && ZARGatrixTestAccess::Save(manager_.Get()) == S_OK;
      Stop();
    }
    const Stored stored = ReadStored(home_);
    home_ = home;
    if (!made || stored.streams.count("Groups") == 0 || stored.streams.count("Users") == 0) {
      return false;
    }
    (*streams)["Groups"] = stored.streams.at("Groups");
    (*streams)["Users"] = stored.streams.at("Users");
    return true;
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
  void UseTestGroupList() { ReplaceClass(CLSID_ZARACGroupList, &TestGroupList::CreateInstance); }

  // The lists and settings of the manager started next record their calls.
  void UseOrderStandIns() {
    g_stand_in_calls.clear();
    ReplaceClass(CLSID_ZARACGroupList, &CreateDerived<OrderGroups>);
    ReplaceClass(CLSID_ZARACUserList, &CreateDerived<OrderUsers>);
    ReplaceClass(CLSID_ZARACWorkstationList, &CreateDerived<OrderWorkstations>);
    ReplaceClass(CLSID_ZARGatrixProperties, &CreateDerived<OrderSettings>);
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
    // As the host does: the user nodes find the manager, and its groups, among the extensions.
    login_->local->AddExtension(CLSID_ZARGatrix, static_cast<IZARGatrix*>(manager_.Get()));
    HRESULT hr = E_FAIL;
    if (stand_alone) {
      hr = manager_->Initialize(static_cast<IGdxConnect*>(login_.Get()));
    } else {
      framework_ = MakeFramework(login_.Get());
      HWND window = nullptr;
      framework_->main_window()->GetHwnd(&window);
      hr = manager_->Initialize(framework_->sink(), nullptr, kDataSetTab, window);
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

  // A data set as an earlier save left it.
  Streams earlier_;
  // When set, the manager started next reaches the store through it.
  ComPtr<RecordingStorage> recording_;
  ScriptedPresenter presenter_;
  PresenterScope presenter_scope_{presenter_};
  ComPtr<TestLogin> login_;
  std::unique_ptr<Framework> framework_;
  ComPtr<ZARGatrix> manager_;
};

TEST_F(DataSetTest, AGroupWriterFailingHalfWayLeavesTheStoredDocumentAsItWas) {
  Commit(home_, "alice", earlier_);
  UseTestGroupList();
  TestGroupList::fail_half_way = true;
  ASSERT_EQ(Start(), S_OK);
  ASSERT_EQ(CheckOutState(), kCheckOutByCurrentUser);

  EXPECT_EQ(ZARGatrixTestAccess::Save(manager_.Get()), STG_E_WRITEFAULT);
  EXPECT_EQ(TestGroupList::saves, 1);
  const Stored stored = ReadStored(home_);
  EXPECT_EQ(stored.version, 1);
  EXPECT_EQ(stored.streams, earlier_);
}

// The kill points of one save, dealt out to shards that ctest runs side by side: shard k kills
// after writes k+1, k+1+kKillShards, ...; the shard holding the point after the last write sees
// the save go through.
constexpr uint64_t kKillShards = 8;

class DataSetKillTest : public DataSetTest, public testing::WithParamInterface<uint64_t> {};

TEST_P(DataSetKillTest, AKillAtAnyStreamWriteOfASaveLeavesTheLastCommittedDataSet) {
  const uint64_t shard = GetParam();
  // The writes of one whole save, counted on the same data set: the two default groups with
  // every set, and the users field by field with their memberships.
  Commit(home_, "alice", earlier_);
  ASSERT_EQ(RecordingStorage::CreateObject(&recording_), S_OK);
  ASSERT_EQ(Start(), S_OK);
  ASSERT_EQ(CheckOutState(), kCheckOutByCurrentUser);
  ASSERT_EQ(ZARGatrixTestAccess::Save(manager_.Get()), S_OK);
  uint64_t writes = 0;
  for (const char* stream_name : kStreamNames) writes += recording_->log.WritesInto(stream_name);
  std::vector<StoredUser> users;
  ASSERT_TRUE(ParseUsers(earlier_.at("Users"), &users));
  uint64_t users_fields = 1;  // the count
  for (const StoredUser& user : users) users_fields += 21 + user.groups.size();
  EXPECT_GE(recording_->log.WritesInto("Users"), users_fields);
  // The settings' 19 fields one by one around the two embedded records.
  EXPECT_GE(recording_->log.WritesInto("ACProperties"), 21u);
  Stop();
  recording_.Reset();
  std::filesystem::remove(home_ + "/store.db");
  Commit(home_, "alice", earlier_);

  // The commit writes each of the four streams into the store file once more.
  const uint64_t expected_kills = writes + std::size(kStreamNames);
  const uint64_t shard_kills =
      expected_kills > shard ? (expected_kills - shard + kKillShards - 1) / kKillShards : 0;
  const bool shard_saves = expected_kills % kKillShards == shard;
  uint64_t kills = 0;
  bool saved = false;
  for (uint64_t n = 1 + shard; n <= expected_kills + 1 && !saved; n += kKillShards) {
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
      EXPECT_EQ(stored.streams, earlier_);
      continue;
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    saved = true;
    EXPECT_EQ(stored.version, 2);
    EXPECT_EQ(stored.streams, earlier_) << "the save wrote back what was loaded";
  }
  EXPECT_EQ(saved, shard_saves);
  EXPECT_EQ(kills, shard_kills) << "a kill at every write of this shard";
}

INSTANTIATE_TEST_SUITE_P(Shards, DataSetKillTest, testing::Range<uint64_t>(0, kKillShards));

TEST_F(DataSetTest, AnotherUsersHostSeesTheCheckOutAndChangesNothing) {
  const std::string host = "'" + BinPath("gatrix-host") + "' --home '" + home_ + "/host' ";
  // Each run logs in: "Administrator" with a new data set's empty password, "_Administrator"
  // with the build's.
  auto run = [&](const std::string& arguments, std::string* out) {
    const std::string login =
        arguments.starts_with("--user Administrator") ? std::string() : kAdminPassword;
    FILE* pipe = popen(("printf '%s\\n' '" + login + "' | " + host + "--password-stdin " +
                        arguments + " 2>/dev/null")
                           .c_str(),
                       "r");
    if (pipe == nullptr) return -1;
    char buffer[256];
    out->clear();
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) *out += buffer;
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // The undo's confirmation is answered Yes.
  const std::string yes = home_ + "/yes";
  std::ofstream(yes) << "yes\n";
  std::string out;
  // Administrator (a member of Administrators) and the built-in administrator may both check
  // out. Administrator's first run creates the data set and checks it in, then takes the
  // check-out.
  ASSERT_EQ(run("--user Administrator checkout", &out), 0);
  EXPECT_EQ(out, "check-out state: 1\n");
  const std::string store = home_ + "/host";
  const Stored before = ReadStored(store);
  ASSERT_EQ(before.opened, S_OK);

  EXPECT_EQ(run("--user _Administrator status", &out), 0);
  EXPECT_EQ(out, "mode: framework\nlogin state: 2\nactive: yes\ncheck-out state: 4\n");
  EXPECT_EQ(run("--user _Administrator checkout", &out), 1);
  EXPECT_EQ(out, "check-out state: 4\n");
  {
    ComPtr<GdxLocal> other = LocalFor(store, "_Administrator");
    ComPtr<IGdxStorageDocument> document;
    EXPECT_TRUE(FAILED(other->CreateDocument(BstrFromUtf8("Access Control Settings").Get(),
                                             BstrFromUtf8("Settings").Get(), 0x11042,
                                             document.GetAddressOf())));
  }
  const Stored after = ReadStored(store);
  EXPECT_EQ(after.version, before.version);
  EXPECT_EQ(after.streams, before.streams);

  // The holder ends the check-out by check-in or undo; a user with the right to override a
  // check-out may undo another user's.
  const struct {
    const char* arguments;
    int exit_code;
    const char* out;
  } steps[] = {
      {"--user _Administrator --answers '{yes}' undo-checkout", 0, "check-out state: 0\n"},
      {"--user Administrator checkin", 1, "check-out state: 0\n"},
      {"--user Administrator checkout", 0, "check-out state: 1\n"},
      {"--user Administrator checkin", 0, "check-out state: 0\n"},
      {"--user _Administrator checkout", 0, "check-out state: 1\n"},
      {"--user _Administrator --answers '{yes}' undo-checkout", 0, "check-out state: 0\n"},
      {"--login-state 1 checkout", 1, ""},
  };
  for (const auto& step : steps) {
    std::string arguments = step.arguments;
    if (const size_t at = arguments.find("{yes}"); at != std::string::npos) {
      arguments.replace(at, 5, yes);
    }
    EXPECT_EQ(run(arguments, &out), step.exit_code) << step.arguments;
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
    Commit(home_, "alice", earlier_);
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

TEST_F(DataSetTest, ANewDataSetHoldsTheDefaultUsersInTheirGroups) {
  ASSERT_EQ(Start(), S_OK);  // an empty store: a new data set, checked in
  std::map<std::string, std::string> group_names;  // formatted GUID -> name
  {
    IZARACGroupObj* groups[4] = {};
    LONG count = 0;
    ASSERT_EQ(manager_->GetGroupList(4, &count, groups), S_OK);
    for (LONG i = 0; i < count; ++i) {
      ComPtr<IZARACGroupObj> group;
      group.Attach(groups[i]);
      ComPtr<IZARGUIDIdentification> identity;
      ASSERT_EQ(ComQuery(group.Get(), &identity), S_OK);
      GUID guid{};
      identity->GetGUID(&guid);
      Bstr name;
      group->get_Name(name.Out());
      group_names[FormatGuid(guid)] = Utf8FromBstr(name.Get());
    }
  }
  auto names_of = [&](const std::vector<GUID>& guids) {
    std::vector<std::string> names;
    for (const GUID& guid : guids) names.push_back(group_names[FormatGuid(guid)]);
    return names;
  };
  const Stored stored = ReadStored(home_);
  ASSERT_EQ(stored.version, 1);
  std::vector<StoredUser> users;
  ASSERT_TRUE(ParseUsers(stored.streams.at("Users"), &users));
  ASSERT_EQ(users.size(), 3u);
  EXPECT_EQ(users[0].name, u"Administrator");
  EXPECT_FALSE(users[0].has_password);
  EXPECT_EQ(names_of(users[0].groups), (std::vector<std::string>{"Administrators", "Everyone"}));
  EXPECT_EQ(users[1].name, u"_Administrator");
  EXPECT_TRUE(users[1].has_password) << "the built-in password";
  EXPECT_EQ(names_of(users[1].groups), std::vector<std::string>{"Administrators"});
  EXPECT_EQ(users[2].name, u"Everyone");
  EXPECT_FALSE(users[2].has_password);
  EXPECT_EQ(names_of(users[2].groups), std::vector<std::string>{"Everyone"});

  // Another user's start-up reads them back as they were made.
  Stop();
  ASSERT_EQ(Start("bob"), S_OK);
  VARIANT list;
  ASSERT_EQ(manager_->GetUserList(&list), S_OK);
  ASSERT_EQ(list.vt, VT_ARRAY | VT_UNKNOWN);
  LONG upper = -1;
  EXPECT_EQ(SafeArrayGetUBound(list.parray, 1, &upper), S_OK);
  EXPECT_EQ(upper, 2);
  EXPECT_EQ(VariantClear(&list), S_OK);
  ComPtr<IZARACUserObj> built_in;
  EXPECT_EQ(manager_->GetZARUserObj(BstrFromUtf8("_ADMINISTRATOR").Get(), built_in.GetAddressOf()),
            S_OK);
  ASSERT_TRUE(built_in);
  Bstr password;
  EXPECT_EQ(built_in->get_Password(password.Out()), S_OK);
  EXPECT_GT(password.Length(), 0u);
}

TEST_F(DataSetTest, TheLoginUsersConnectionDateIsRecordedInHisRecordAtStartUp) {
  // Later than any date a real clock stamped into the registry beside the data set.
  constexpr DATE kConnected = 80000.25;
  SetClockForTesting([] { return kConnected; });
  struct ClockReset {
    ~ClockReset() { ResetClockForTesting(); }
  } clock_reset;
  const struct {
    const char* login_user;
    const char* record;
    bool recorded;
  } cases[] = {
      {"administrator", "Administrator", true},
      {"_Administrator", "_Administrator", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.login_user);
    std::filesystem::remove(home_ + "/store.db");
    ASSERT_EQ(Start(c.login_user), S_OK);  // a new data set holds the default users
    ComPtr<IZARACUserObj> user;
    ASSERT_EQ(manager_->GetZARUserObj(BstrFromUtf8(c.record).Get(), user.GetAddressOf()), S_OK);
    ASSERT_TRUE(user);
    DATE date = 0;
    EXPECT_EQ(user->GetLastDateConnected(BstrFromUtf8("SRV").Get(), &date), S_OK);
    EXPECT_EQ(date == kConnected, c.recorded) << date;
    Stop();
  }
}

TEST_F(DataSetTest, AnOlderDataSetWithoutWorkstationsLoadsAndIsSavedWhole) {
  Streams older = earlier_;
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
  Streams whole = older;
  whole["Workstations"] = kEmptyLists.at("Workstations");
  const Stored stored = ReadStored(home_);
  EXPECT_EQ(stored.version, 2);
  EXPECT_EQ(stored.streams, whole);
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
    Commit(home_, "alice", earlier_);
    ASSERT_EQ(RecordingStorage::CreateObject(&recording_), S_OK);
    recording_->log.fail = c.fail;
    ASSERT_EQ(Start(), S_OK);
    ASSERT_EQ(CheckOutState(), kCheckOutByCurrentUser);
    EXPECT_EQ(ZARGatrixTestAccess::Save(manager_.Get()), STG_E_WRITEFAULT);
    EXPECT_EQ(recording_->log.calls.size(), c.calls);
    const Stored stored = ReadStored(home_);
    EXPECT_EQ(stored.version, 1);
    EXPECT_EQ(stored.streams, earlier_);
    Stop();
    recording_.Reset();
  }
}

TEST_F(DataSetTest, AHoldersShutDownWritesTheStoredDataSetBackUnchanged) {
  Commit(home_, "alice", earlier_);
  ASSERT_EQ(Start(), S_OK);
  ASSERT_EQ(CheckOutState(), kCheckOutByCurrentUser);
  Stop();
  const Stored stored = ReadStored(home_);
  EXPECT_EQ(stored.version, 2) << "the shut-down saved";
  EXPECT_EQ(stored.streams, earlier_);
}

// Bytes that differ from one offset to the next, zero bytes included.
std::string Pattern(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed) & 0xFF);
  return bytes;
}

TEST_F(DataSetTest, ALoadFollowedByASaveKeepsEveryStreamByteForByte) {
  // The lists' and the settings' own bytes, and kept bytes longer than one read.
  const Streams stored_first = {
      {"Groups", earlier_.at("Groups")},
      {"Users", earlier_.at("Users")},
      {"ACProperties", earlier_.at("ACProperties")},
      {"Workstations", Pattern(200000, 3)},
  };
  Commit(home_, "alice", stored_first);
  // The second round loads what the first saved: it must give the same bytes again.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_EQ(Start(), S_OK);
    ASSERT_EQ(CheckOutState(), kCheckOutByCurrentUser);
    const LONG version = ReadStored(home_).version;
    EXPECT_EQ(ZARGatrixTestAccess::Save(manager_.Get()), S_OK);
    const Stored stored = ReadStored(home_);
    EXPECT_EQ(stored.version, version + 1);
    EXPECT_EQ(stored.streams, stored_first);
    Stop();
  }
}

TEST_F(DataSetTest, AStreamThatCannotBeReadWholeIsNeverWrittenBack) {
  for (const char* stream_name : kStreamNames) {
    SCOPED_TRACE(stream_name);
    std::filesystem::remove(home_ + "/store.db");
    Commit(home_, "alice", earlier_);
    ASSERT_EQ(RecordingStorage::CreateObject(&recording_), S_OK);
    recording_->log.cut_short = stream_name;
    const size_t boxes = presenter_.boxes().size();
    ASSERT_EQ(Start(), S_OK);
    ASSERT_EQ(presenter_.boxes().size(), boxes + 1);
    EXPECT_NE(presenter_.boxes().back().text.find("damaged"), std::string::npos);
    ASSERT_EQ(CheckOutState(), kCheckOutByCurrentUser);
    EXPECT_EQ(ZARGatrixTestAccess::Save(manager_.Get()), S_OK);
    Stop();
    const Stored stored = ReadStored(home_);
    EXPECT_EQ(stored.version, 1);
    EXPECT_EQ(stored.streams, earlier_);
    recording_.Reset();
  }
}

TEST_F(DataSetTest, AFailedFirstSaveFailsTheStartUpAndChecksNothingIn) {
  for (bool stand_alone : {false, true}) {
    SCOPED_TRACE(stand_alone ? "stand-alone" : "framework");
    std::filesystem::remove(home_ + "/store.db");
    ASSERT_EQ(RecordingStorage::CreateObject(&recording_), S_OK);
    recording_->log.fail = "commit";
    EXPECT_EQ(Start("alice", stand_alone), E_FAIL);
    Stop();
    // Nothing checked in, and the defaults not saved again at shut-down.
    const std::vector<std::string> calls = {"create Groups", "create Users", "create ACProperties",
                                            "create Workstations", "commit"};
    EXPECT_EQ(recording_->log.calls, calls);
    const Stored stored = ReadStored(home_);
    EXPECT_TRUE(FAILED(stored.opened));
    EXPECT_EQ(stored.version, 0);
    recording_.Reset();
  }
}

TEST_F(DataSetTest, AfterAFailedFirstSaveANormalStartUpCreatesTheDataSet) {
  ASSERT_EQ(RecordingStorage::CreateObject(&recording_), S_OK);
  recording_->log.fail = "commit";
  EXPECT_EQ(Start(), E_FAIL);
  Stop();
  recording_.Reset();

  const size_t boxes = presenter_.boxes().size();
  ASSERT_EQ(Start(), S_OK);
  EXPECT_EQ(presenter_.boxes().size(), boxes);
  EXPECT_EQ(CheckOutState(), kGdxNotCheckedOut);
  EXPECT_EQ(ReadStored(home_).version, 1);
}

TEST_F(DataSetTest, AnUnchangedDocumentIsNotReadAgain) {
  Commit(home_, "alice", earlier_);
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
  Commit(home_, "alice", earlier_);
  ASSERT_EQ(Start("bob"), S_OK);
  EXPECT_EQ(CheckOutState(), kGdxCheckedOutByOther);
  EXPECT_EQ(ZARGatrixTestAccess::Save(manager_.Get()), S_OK);
  EXPECT_EQ(ReadStored(home_).version, 1);
}

TEST_F(DataSetTest, AnEmptySettingsStreamOfAnEarlierBuildLoadsAsTheDefaultSettings) {
  Streams stored_first = earlier_;
  stored_first["ACProperties"] = "";
  Commit(home_, "alice", stored_first);
  ASSERT_EQ(Start(), S_OK);
  EXPECT_TRUE(presenter_.boxes().empty()) << "no damage";
  ASSERT_EQ(CheckOutState(), kCheckOutByCurrentUser);
  EXPECT_EQ(ZARGatrixTestAccess::Save(manager_.Get()), S_OK);
  ASSERT_EQ(manager_->CheckIn(), S_OK);
  EXPECT_EQ(CheckOutState(), kGdxNotCheckedOut);
  const Stored stored = ReadStored(home_);
  EXPECT_EQ(stored.version, 2);
  ASSERT_EQ(stored.streams.count("ACProperties"), 1u);
  EXPECT_EQ(stored.streams.at("ACProperties"), AsString(SettingsStreamBytes({})));
  EXPECT_EQ(stored.streams.at("ACProperties").size(), 140u);
}

TEST_F(DataSetTest, TheBadFileMessageShowsOnceAndStopsTheSave) {
  Commit(home_, "alice", earlier_);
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
  Commit(home_, "alice", earlier_);
  ASSERT_EQ(Start("alice", true), S_OK);
  ASSERT_EQ(CheckOutState(), kCheckOutByCurrentUser);
  EXPECT_EQ(manager_->SetBadFile(), S_OK);
  EXPECT_TRUE(presenter_.boxes().empty());
  EXPECT_EQ(ZARGatrixTestAccess::Save(manager_.Get()), S_OK);
  EXPECT_EQ(ReadStored(home_).version, 1) << "damaged data is not written back";
  Stop();
  const Stored stored = ReadStored(home_);
  EXPECT_EQ(stored.version, 1);
  EXPECT_EQ(stored.streams, earlier_);
}

// What the host reads from the manager once it is shut down.
struct HostStatusAnswer {
  HRESULT last_save = E_UNEXPECTED;
  LONG damage = -1;
};

HostStatusAnswer AskHostStatus(ZARGatrix* manager) {
  HostStatusAnswer answer;
  ComPtr<IZARGatrixHostStatus> status;
  EXPECT_EQ(ComQuery(static_cast<IZARGatrix*>(manager), &status), S_OK);
  if (!status) return answer;
  EXPECT_EQ(status->GetLastSaveResult(&answer.last_save), S_OK);
  EXPECT_EQ(status->GetDamageFound(&answer.damage), S_OK);
  return answer;
}

TEST_F(DataSetTest, AfterTheShutDownTheHostLearnsWhetherTheLastSaveFailed) {
  const struct {
    const char* what;
    const char* user;
    bool stand_alone;
    bool save_in_session;  // a save of the session's own before the shut-down's
    bool store_mends;      // the commit works again before the shut-down
    HRESULT expected;
  } cases[] = {
      {"the shut-down's save fails", "alice", false, false, false, STG_E_WRITEFAULT},
      {"a failed save, then the shut-down's succeeds", "alice", false, true, true, S_OK},
      // Stand-alone the shut-down saves nothing, so the session's failure is the last word.
      {"stand-alone, the session's save fails", "alice", true, true, true, STG_E_WRITEFAULT},
      {"another user holds the data set: nothing to save", "bob", false, true, false, S_OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(home_ + "/store.db");
    Commit(home_, "alice", earlier_);
    ASSERT_EQ(RecordingStorage::CreateObject(&recording_), S_OK);
    recording_->log.fail = "commit";
    ASSERT_EQ(Start(c.user, c.stand_alone), S_OK);
    EXPECT_EQ(AskHostStatus(manager_.Get()).last_save, S_OK) << "before any save";
    CheckOutState();
    if (c.save_in_session) ZARGatrixTestAccess::Save(manager_.Get());
    if (c.store_mends) recording_->log.fail.clear();
    ASSERT_EQ(manager_->Shutdown(), S_OK);
    const HostStatusAnswer answer = AskHostStatus(manager_.Get());
    EXPECT_EQ(answer.last_save, c.expected);
    EXPECT_EQ(answer.damage, 0);
    Stop();
    recording_.Reset();
  }
}

TEST_F(DataSetTest, DamageMetOnceStaysKnownThroughAReloadAndTheShutDown) {
  Commit(home_, "alice", earlier_);
  ASSERT_EQ(RecordingStorage::CreateObject(&recording_), S_OK);
  recording_->log.cut_short = "Users";
  ASSERT_EQ(Start(), S_OK);
  EXPECT_EQ(AskHostStatus(manager_.Get()).damage, 1);
  // Another process of alice's commits; the reload reads that whole and clears the bad mark,
  // so the data set is saved again.
  recording_->log.cut_short.clear();
  Commit(home_, "alice", earlier_);
  ASSERT_EQ(ZARGatrixTestAccess::Load(manager_.Get()), S_OK);
  ASSERT_EQ(CheckOutState(), kCheckOutByCurrentUser);
  ASSERT_EQ(ZARGatrixTestAccess::Save(manager_.Get()), S_OK);
  ASSERT_EQ(ReadStored(home_).version, 3) << "the reload cleared the bad mark";
  ASSERT_EQ(manager_->Shutdown(), S_OK);
  const HostStatusAnswer answer = AskHostStatus(manager_.Get());
  EXPECT_EQ(answer.damage, 1) << "what the session showed before the reload was incomplete";
  EXPECT_EQ(answer.last_save, S_OK);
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
  Commit(home_, "alice", earlier_);
  ASSERT_EQ(Start("bob"), S_OK);
  EXPECT_EQ(manager_->CheckOut(), STG_E_ACCESSDENIED);
  EXPECT_EQ(CheckOutState(), kGdxCheckedOutByOther);
  EXPECT_TRUE(AuditMessages().empty());
}

TEST_F(DataSetTest, StartUpInitialisesListsAndSettingsThenLoadsThenShowsTheLists) {
  const std::vector<std::string> expected = {
      "groups initialize", "users initialize", "workstations initialize", "settings initialize",
      "groups load",       "users load",       "settings load",           "workstations load",
      "groups navigator",  "users navigator",  "workstations navigator",
  };
  Commit(home_, "alice", earlier_);
  for (bool stand_alone : {false, true}) {
    SCOPED_TRACE(stand_alone ? "stand-alone" : "framework");
    UseOrderStandIns();
    ASSERT_EQ(Start("bob", stand_alone), S_OK);
    EXPECT_EQ(g_stand_in_calls, expected);
    Stop();
  }
}

TEST_F(DataSetTest, CheckInHandsTheHostTheStoredLoginOptions) {
  Commit(home_, "alice", earlier_);  // Windows authentication, both login flags on
  ASSERT_EQ(Start(), S_OK);
  ASSERT_EQ(CheckOutState(), kCheckOutByCurrentUser);
  ASSERT_EQ(manager_->CheckIn(), S_OK);
  ASSERT_EQ(login_->login_options_set.size(), 1u);
  EXPECT_EQ(login_->login_options_set[0].provider, "NTLM");
  // A true flag is handed over as 1, not as VARIANT_TRUE's -1.
  EXPECT_EQ(login_->login_options_set[0].auto_login, 1);
  EXPECT_EQ(login_->login_options_set[0].clear_previous_user_name, 1);
}

TEST_F(DataSetTest, ACheckOutThatFailsAfterItWasTakenIsGivenBack) {
  ASSERT_EQ(RecordingStorage::CreateObject(&recording_), S_OK);
  ASSERT_EQ(Start(), S_OK);  // an empty store: a new data set, checked in
  recording_->log.calls.clear();
  recording_->throw_at_next_item = true;  // inside the check-out, after the host granted it
  EXPECT_EQ(manager_->CheckOut(), E_FAIL);
  EXPECT_EQ(recording_->log.calls, std::vector<std::string>{"undo"});
  EXPECT_EQ(CheckOutState(), kGdxNotCheckedOut);
  const std::vector<std::string> audited = {
      "The check-out of the access-control data held by alice was undone."};
  EXPECT_EQ(AuditMessages(), audited);
}

TEST_F(DataSetTest, EveryEntryRunsInTheExtensionsModuleStateAndGivesTheCallersBack) {
  Commit(home_, "alice", earlier_);
  ASSERT_EQ(RecordingStorage::CreateObject(&recording_), S_OK);
  ASSERT_EQ(Start(), S_OK);
  ModuleState callers;  // a caller whose module has no resources
  ModuleStateScope caller_scope(&callers);

  // The start-up's node images left the state cached; a reload asks the host again.
  recording_->state_at_item = nullptr;
  EXPECT_EQ(manager_->OnCommand(ID_CMD_RELOAD), S_OK);
  EXPECT_EQ(recording_->state_at_item, ExtensionModuleState()) << "the host was asked in it";
  EXPECT_EQ(AfxGetModuleState(), &callers);
  LONG state = 0;
  EXPECT_EQ(manager_->IsCheckedOut(&state), S_OK);
  EXPECT_EQ(AfxGetModuleState(), &callers);

  Bstr name;
  EXPECT_EQ(manager_->GetName(name.Out()), S_OK);
  EXPECT_EQ(name.View(), u"Access Control");
  EXPECT_EQ(AfxGetModuleState(), &callers);

  EXPECT_EQ(manager_->SetBadFile(), S_OK);
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_NE(presenter_.boxes()[0].text.find("damaged"), std::string::npos);
  EXPECT_EQ(AfxGetModuleState(), &callers);
}

TEST_F(DataSetTest, TheContainerListsItsOneConnectionPoint) {
  ASSERT_EQ(Start(), S_OK);
  ComPtr<IConnectionPoint> found;
  ASSERT_EQ(manager_->FindConnectionPoint(IidOf<IZARFrameWorkSink>(), found.GetAddressOf()), S_OK);
  ComPtr<IEnumConnectionPoints> points;
  ASSERT_EQ(manager_->EnumConnectionPoints(points.GetAddressOf()), S_OK);
  IConnectionPoint* listed[2] = {};
  ULONG fetched = 0;
  EXPECT_EQ(points->Next(2, listed, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  EXPECT_EQ(listed[0], found.Get());
  IID iid{};
  EXPECT_EQ(listed[0]->GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, IidOf<IZARFrameWorkSink>());
  listed[0]->Release();
  EXPECT_EQ(manager_->EnumConnectionPoints(nullptr), E_POINTER);
}

}  // namespace
}  // namespace manager_test
