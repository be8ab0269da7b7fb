// The large data set: 5,000 groups with a set of every product area, 20,000 users in five groups
// each and 2,000 workstation groups of ten workstations. Measured: the manager's start-up, which
// loads the data set from the store of a home that holds it checked in, and its save into that
// store after a check-out; each on a stand-alone manager logged in as the built-in
// administrator.
//
// With --write-streams=DIR the program measures nothing: it writes the data set's "Groups",
// "Users" and "Workstations" files into DIR, built on the "Groups" and "Users" files there (a
// home's export, whose built-in groups and users stay), for bench/large_data_set.sh to import.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "bench/stand_alone_manager.h"
#include "bench/stream_copies.h"
#include "idl/zar_ac_group_list.h"
#include "idl/zar_ac_user.h"
#include "idl/zar_ac_user_list.h"
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_ac_workstation_list.h"
#include "idl/zar_guid_identification.h"
#include "hostapi/gdx_storage.h"
#include "module/create_in_process.h"
#include "platform/automation/utf.h"
#include "platform/system/trace.h"

namespace {

constexpr int kGroups = 5000;
constexpr int kUsers = 20000;
constexpr int kGroupsPerUser = 5;
constexpr int kWorkstationGroups = 2000;
constexpr int kWorkstationsPerGroup = 10;

struct LargeStreams {
  std::vector<uint8_t> groups;
  std::vector<uint8_t> users;
  std::vector<uint8_t> workstations;
};

HRESULT GuidOf(IUnknown* record, GUID* guid) {
  ComPtr<IZARGUIDIdentification> identity;
  if (HRESULT hr = ComQuery(record, &identity); FAILED(hr)) return hr;
  return identity->GetGUID(guid);
}

// Splits a saved list stream at the template's entry, which the save wrote last: the entries
// before it (without the count) and the template's own entry.
bool SplitAtTemplate(const std::vector<uint8_t>& saved, const GUID& guid,
                     std::vector<uint8_t>* head, std::vector<uint8_t>* entry) {
  const std::vector<uint8_t> leading = GuidBytes(guid);
  const auto at = std::search(saved.begin() + 4, saved.end(), leading.begin(), leading.end());
  if (saved.size() < 4 || at == saved.end()) return false;
  head->assign(saved.begin() + 4, at);
  entry->assign(at, saved.end());
  return true;
}

// The large streams, built on the groups and users the manager's lists hold: one group and one
// user (in no group) are made through the lists and their entries copied.
bool MakeLargeStreams(const StandAloneManager& host, LargeStreams* out) {
  IZARACGroupList_Priv* group_list = host.groups();
  const std::u16string group_name = NumberedName(u"G", 0);
  ComPtr<IUnknown> group_record;
  GUID group_guid{};
  ComPtr<IStream> saved_groups = EmptyStream();
  if (group_list->AddGroupInternal(Bstr(group_name).Get(), group_record.GetAddressOf()) != S_OK ||
      FAILED(GuidOf(group_record.Get(), &group_guid)) ||
      group_list->SaveGroups(saved_groups.Get()) != S_OK) {
    return false;
  }
  const std::vector<uint8_t> groups_saved = Bytes(saved_groups.Get());
  std::vector<uint8_t> head;
  std::vector<uint8_t> entry;
  if (!SplitAtTemplate(groups_saved, group_guid, &head, &entry)) return false;
  AppendU32(&out->groups, ReadU32At(groups_saved, 0) - 1 + kGroups);
  out->groups.insert(out->groups.end(), head.begin(), head.end());
  std::vector<GUID> groups;
  for (int i = 0; i < kGroups; ++i) {
    groups.push_back(NewGuid());
    if (!AppendCopy(&out->groups, entry, group_guid, group_name, 2, groups.back(),
                    NumberedName(u"G", i))) {
      return false;
    }
  }

  const std::u16string user_name = NumberedName(u"u", 0);
  ComPtr<IZARACUser_Priv> node;
  ComPtr<IZARACUserObj> user_record;
  GUID user_guid{};
  ComPtr<IStream> saved_users = EmptyStream();
  if (FAILED(CreateInProcess(CLSID_ZARACUser, &node)) ||
      host.users()->AddUser(node.Get()) != S_OK || FAILED(node->SetName(Bstr(user_name).Get())) ||
      node->SetPassword(Bstr(u"Pw4x9Kq2").Get()) != S_OK ||
      FAILED(node->GetUserObject(user_record.GetAddressOf())) ||
      FAILED(GuidOf(user_record.Get(), &user_guid)) ||
      host.users()->SaveUsers(saved_users.Get()) != S_OK) {
    return false;
  }
  const std::vector<uint8_t> users_saved = Bytes(saved_users.Get());
  if (!SplitAtTemplate(users_saved, user_guid, &head, &entry) || entry.size() < 4 ||
      ReadU32At(entry, entry.size() - 4) != 0) {
    return false;
  }
  // The template is in no group: its entry ends with a membership count of 0, which each copy
  // replaces with its own five groups.
  entry.resize(entry.size() - 4);
  AppendU32(&out->users, ReadU32At(users_saved, 0) - 1 + kUsers);
  out->users.insert(out->users.end(), head.begin(), head.end());
  for (int n = 0; n < kUsers; ++n) {
    if (!AppendCopy(&out->users, entry, user_guid, user_name, 2, NewGuid(),
                    NumberedName(u"u", n))) {
      return false;
    }
    AppendU32(&out->users, kGroupsPerUser);
    for (int k = 0; k < kGroupsPerUser; ++k) {
      AppendGuid(&out->users, groups[(kGroupsPerUser * n + k) % kGroups]);
    }
  }
  out->workstations = WorkstationsStream(kWorkstationGroups, kWorkstationsPerGroup);
  return true;
}

// The three lists of the manager loaded from the streams.
bool LoadLists(const StandAloneManager& host, const LargeStreams& streams) {
  IZARACWorkstationList* workstations = ZARGatrixTestAccess::WorkstationList(host.manager());
  return host.groups()->LoadGroups(StreamOf(streams.groups).Get()) == S_OK &&
         host.users()->LoadUsers(StreamOf(streams.users).Get()) == S_OK &&
         workstations != nullptr &&
         workstations->LoadWorkstations(StreamOf(streams.workstations).Get()) == S_OK;
}

LONG GroupCount(const StandAloneManager& host) {
  LONG count = 0;
  host.manager()->GetGroupList(0, &count, nullptr);
  return count;
}

// A home whose store holds the large data set, checked out by the built-in administrator; made
// once per run and removed at its end.
class LargeHome {
 public:
  LargeHome() {
    LargeStreams streams;
    char folder[] = "/tmp/gatrix-bench-large-XXXXXX";
    if (!PrepareExtension() || mkdtemp(folder) == nullptr) return;
    folder_ = folder;
    {
      StandAloneManager maker;
      if (!maker.started() || !MakeLargeStreams(maker, &streams)) return;
    }
    StandAloneManager writer(folder_);
    made_ = writer.started() && SUCCEEDED(writer.manager()->CheckOut()) &&
            LoadLists(writer, streams) && ZARGatrixTestAccess::Save(writer.manager()) == S_OK;
    // Checked in: every manager started later reads it.
    ComPtr<IGdxSourceControl> source_control;
    made_ = made_ &&
            SUCCEEDED(ComQuery(static_cast<IGdxConnect*>(writer.local()), &source_control)) &&
            SUCCEEDED(source_control->CheckIn(BstrFromUtf8("Access Control Settings").Get(),
                                              BstrFromUtf8("Settings").Get(), 0, 1));
  }
  ~LargeHome() {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  LargeHome(const LargeHome&) = delete;
  LargeHome& operator=(const LargeHome&) = delete;

  // Empty when the home could not be made.
  std::string folder() const { return made_ ? folder_ : std::string(); }

 private:
  std::string folder_;
  bool made_ = false;
};

std::string LargeHomeFolder() {
  static const LargeHome home;
  return home.folder();
}

void BM_StartUpWithLoad(benchmark::State& state) {
  ScopedTraceSink quiet([](std::string_view) {});
  const std::string home = LargeHomeFolder();
  if (home.empty()) {
    state.SkipWithError("the large data set could not be made");
    return;
  }
  for (auto _ : state) {
    auto host = std::make_unique<StandAloneManager>(home);
    state.PauseTiming();
    const bool whole = host->started() && GroupCount(*host) > kGroups;
    host.reset();
    state.ResumeTiming();
    if (!whole) {
      state.SkipWithError("the manager did not load the data set");
      break;
    }
  }
}
BENCHMARK(BM_StartUpWithLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveDataSet(benchmark::State& state) {
  ScopedTraceSink quiet([](std::string_view) {});
  const std::string home = LargeHomeFolder();
  if (home.empty()) {
    state.SkipWithError("the large data set could not be made");
    return;
  }
  StandAloneManager host(home);
  if (!host.started() || GroupCount(host) <= kGroups || FAILED(host.manager()->CheckOut())) {
    state.SkipWithError("the manager did not load and check out the data set");
    return;
  }
  for (auto _ : state) {
    if (ZARGatrixTestAccess::Save(host.manager()) != S_OK) {
      state.SkipWithError("the save failed");
      break;
    }
  }
}
BENCHMARK(BM_SaveDataSet)->Unit(benchmark::kMillisecond)->Iterations(3);

bool ReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The --write-streams mode: 0 when the three files were written.
int WriteStreams(const std::string& dir) {
  ScopedTraceSink quiet([](std::string_view) {});
  if (!PrepareExtension()) return 1;
  LargeStreams exported;
  LargeStreams streams;
  {
    StandAloneManager host;
    if (!host.started() || !ReadFile(dir + "/Groups", &exported.groups) ||
        !ReadFile(dir + "/Users", &exported.users) ||
        host.groups()->LoadGroups(StreamOf(exported.groups).Get()) != S_OK ||
        host.users()->LoadUsers(StreamOf(exported.users).Get()) != S_OK ||
        !MakeLargeStreams(host, &streams)) {
      return 1;
    }
  }
  return WriteFile(dir + "/Groups", streams.groups) && WriteFile(dir + "/Users", streams.users) &&
                 WriteFile(dir + "/Workstations", streams.workstations)
             ? 0
             : 1;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view kWrite = "--write-streams=";
  if (argc == 2 && std::string_view(argv[1]).starts_with(kWrite)) {
    return WriteStreams(std::string(argv[1] + kWrite.size()));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
