// Cost of reading and writing the "Users" stream of a large data set: N users with 8-character
// passwords, each a member of all five groups, in the user list of a stand-alone manager (the
// host's login object over a store in a fresh folder), so that every membership a load announces
// goes the manager's way to the groups. Each measured load or save gets a manager of its own,
// whose groups were loaded from the same "Groups" stream first; after each load the last user is
// checked: found by name with its password, a member of every group, with a permission set.
//
// One user is made through the extension's classes and saved; the N users are that entry
// copied, each with a GUID and a name of its own (made one by one, every rename would tell
// every node there is, and the set-up alone would take minutes).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/stand_alone_manager.h"
#include "bench/stream_copies.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group.h"
#include "idl/zar_ac_group_list.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "idl/zar_ac_user.h"
#include "idl/zar_ac_user_list.h"
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_guid_identification.h"
#include "idl/zar_user_lookup.h"
#include "manager/gatrix_manager.h"
#include "module/create_in_process.h"
#include "platform/com/task_memory.h"
#include "platform/storage/memory_stream.h"
#include "platform/system/trace.h"
#include "tests/manager/manager_test_access.h"

namespace {

const char16_t* const kAddedGroups[] = {u"Operators", u"Engineers", u"Supervisors"};
constexpr int kGroups = 5;

constexpr char16_t kPassword[] = u"Pw4x9Kq2";

std::u16string UserName(int n) { return NumberedName(u"u", n); }

// The "Groups" and "Users" streams of N users in all five groups, made once per N through the
// extension's own classes.
struct DataSet {
  int users = 0;
  std::vector<uint8_t> groups;
  std::vector<uint8_t> user_bytes;
};

bool MakeDataSet(int users, DataSet* data) {
  StandAloneManager host;
  if (!host.started()) return false;
  IZARACGroupList_Priv* group_list = host.groups();
  for (const char16_t* name : kAddedGroups) {
    ComPtr<IUnknown> record;
    Bstr group(name);
    if (group_list->AddGroupInternal(group.Get(), record.GetAddressOf()) != S_OK) return false;
  }
  LONG count = 0;
  IZARACGroupObj* groups[kGroups + 1] = {};
  if (host.manager()->GetGroupList(kGroups + 1, &count, groups) != S_OK || count != kGroups) {
    return false;
  }
  std::vector<GUID> group_guids;
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IZARGUIDIdentification> identity;
    GUID guid{};
    if (SUCCEEDED(ComQuery(groups[i], &identity))) identity->GetGUID(&guid);
    group_guids.push_back(guid);
    groups[i]->Release();
  }
  // The template user, named and given its password as a person would, in all five groups.
  ComPtr<IZARACUser_Priv> node;
  if (FAILED(CreateInProcess(CLSID_ZARACUser, &node)) || host.users()->AddUser(node.Get()) != S_OK) {
    return false;
  }
  Bstr name(UserName(0));
  Bstr password(kPassword);
  ComPtr<IZARACUserObj> record;
  ComPtr<IZARGUIDIdentification> identity;
  GUID user{};
  if (FAILED(node->SetName(name.Get())) || node->SetPassword(password.Get()) != S_OK ||
      FAILED(node->GetUserObject(record.GetAddressOf())) ||
      FAILED(ComQuery(record.Get(), &identity)) || FAILED(identity->GetGUID(&user))) {
    return false;
  }
  for (GUID group : group_guids) host.manager()->UserAddedToGroup(&group, &user);
  ComPtr<IStream> groups_out;
  ComPtr<IStream> users_out;
  CreateMemoryStream(nullptr, 0, groups_out.GetAddressOf());
  CreateMemoryStream(nullptr, 0, users_out.GetAddressOf());
  if (host.groups()->SaveGroups(groups_out.Get()) != S_OK ||
      host.users()->SaveUsers(users_out.Get()) != S_OK) {
    return false;
  }
  // The template's entry is the last; the N copies take its place.
  std::vector<uint8_t> saved = Bytes(users_out.Get());
  const std::vector<uint8_t> template_guid = GuidBytes(user);
  const auto entry = std::search(saved.begin(), saved.end(), template_guid.begin(),
                                 template_guid.end());
  if (saved.size() < 4 || entry == saved.end()) return false;
  const std::vector<uint8_t> head(saved.begin() + 4, entry);
  const std::vector<uint8_t> one(entry, saved.end());
  const uint32_t total = ReadU32At(saved, 0) - 1 + static_cast<uint32_t>(users);
  std::vector<uint8_t>& out = data->user_bytes;
  AppendU32(&out, total);
  out.insert(out.end(), head.begin(), head.end());
  for (int n = 0; n < users; ++n) {
    if (!AppendCopy(&out, one, user, UserName(0), 2, NewGuid(), UserName(n))) return false;
  }
  data->users = users;
  data->groups = Bytes(groups_out.Get());
  return true;
}

const DataSet* DataSetFor(int users) {
  static std::vector<DataSet> made;
  for (const DataSet& data : made) {
    if (data.users == users) return &data;
  }
  DataSet data;
  if (!MakeDataSet(users, &data)) return nullptr;
  made.push_back(std::move(data));
  return &made.back();
}

// The last user after a load: found by name with its password, in every group, with a set.
bool LastUserIsWhole(const StandAloneManager& host, int users) {
  ComPtr<IZARUserLookup> lookup;
  if (FAILED(ComQuery(static_cast<IZARGatrix*>(host.manager()), &lookup))) return false;
  Bstr name(UserName(users - 1));
  ComPtr<IZARACUserObj> user;
  if (lookup->FindUserByName(name.Get(), user.GetAddressOf()) != S_OK) return false;
  Bstr password;
  if (FAILED(user->get_Password(password.Out())) ||
      password.View() != std::u16string_view(kPassword)) {
    return false;
  }
  LONG count = 0;
  IZARACGroupObj* groups[kGroups + 1] = {};
  if (host.manager()->GetGroupList(kGroups + 1, &count, groups) != S_OK) return false;
  bool member_of_all = count == kGroups;
  for (LONG i = 0; i < count; ++i) {
    Bstr group;
    groups[i]->get_Name(group.Out());
    ComPtr<IZARACGroup_Priv> node;
    member_of_all = member_of_all &&
                    host.groups()->GetGroupPriv(group.Get(), node.GetAddressOf()) == S_OK &&
                    node->IsUserInGroup(name.Get()) == S_OK;
    groups[i]->Release();
  }
  ComPtr<IUnknown> perms;
  GUID perm_type = IidOf<IZARACPermsLMManager>();
  return member_of_all &&
         host.manager()->GetPerms(name.Get(), &perm_type, perms.GetAddressOf()) == S_OK && perms;
}

// A started manager whose groups are the data set's and whose user list is empty, as a host's
// start-up leaves them before it reads "Users"; null after a skip.
std::unique_ptr<StandAloneManager> ManagerWithGroups(const DataSet& data,
                                                     benchmark::State& state) {
  auto host = std::make_unique<StandAloneManager>();
  const std::vector<uint8_t> no_users(4, 0);
  if (!host->started() || host->groups()->LoadGroups(StreamOf(data.groups).Get()) != S_OK ||
      host->users()->LoadUsers(StreamOf(no_users).Get()) != S_OK) {
    state.SkipWithError("the manager or its groups could not be started");
    return nullptr;
  }
  return host;
}

const DataSet* Prepared(benchmark::State& state) {
  const DataSet* data = PrepareExtension() ? DataSetFor(static_cast<int>(state.range(0)))
                                           : nullptr;
  if (data == nullptr) state.SkipWithError("the data set could not be made");
  return data;
}

void BM_LoadUsers(benchmark::State& state) {
  ScopedTraceSink quiet([](std::string_view) {});
  const DataSet* data = Prepared(state);
  if (data == nullptr) return;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<StandAloneManager> host = ManagerWithGroups(*data, state);
    if (!host) break;
    ComPtr<IStream> stream = StreamOf(data->user_bytes);
    state.ResumeTiming();
    const HRESULT loaded = host->users()->LoadUsers(stream.Get());
    state.PauseTiming();
    const bool whole = loaded == S_OK && LastUserIsWhole(*host, data->users);
    host.reset();
    state.ResumeTiming();
    if (!whole) {
      state.SkipWithError("the load failed or lost the last user");
      break;
    }
  }
  state.counters["stream_bytes"] = static_cast<double>(data->user_bytes.size());
}
// 5,000 and 20,000 users: a load linear in the users takes four times as long for four times
// as many.
BENCHMARK(BM_LoadUsers)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_SaveUsers(benchmark::State& state) {
  ScopedTraceSink quiet([](std::string_view) {});
  const DataSet* data = Prepared(state);
  if (data == nullptr) return;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<StandAloneManager> host = ManagerWithGroups(*data, state);
    if (!host) break;
    if (host->users()->LoadUsers(StreamOf(data->user_bytes).Get()) != S_OK ||
        !LastUserIsWhole(*host, data->users)) {
      state.SkipWithError("the load failed or lost the last user");
      break;
    }
    ComPtr<IStream> out;
    CreateMemoryStream(nullptr, 0, out.GetAddressOf());
    state.ResumeTiming();
    const HRESULT saved = host->users()->SaveUsers(out.Get());
    state.PauseTiming();
    // Connection and change dates never set load as the time of loading, so only the size
    // must agree.
    const bool same = saved == S_OK && Bytes(out.Get()).size() == data->user_bytes.size();
    host.reset();
    state.ResumeTiming();
    if (!same) {
      state.SkipWithError("the save failed or wrote another amount than it read");
      break;
    }
  }
  state.counters["stream_bytes"] = static_cast<double>(data->user_bytes.size());
}
BENCHMARK(BM_SaveUsers)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
