// Cost of the permission query a product area asks most: IZARGatrix::GetPerms for one user who
// belongs to 1, 5, 25 or 100 groups whose sets differ (every other group has everyone's rights,
// the others the administrators'), answered by a manager started as the host starts it, with
// the extension's own Users nodes holding the memberships. The built-in administrator is logged
// in, who may add the user.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/started_manager.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "idl/zar_ac_perms_obj.h"
#include "idl/zar_guid_identification.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_gatrix_priv.h"
#include "idl/zar_gatrix_sane.h"
#include "platform/system/trace.h"

namespace {

constexpr char16_t kUser[] = u"alice";

HRESULT GuidOf(IUnknown* record, GUID* guid) {
  ComPtr<IZARGUIDIdentification> identity;
  if (HRESULT hr = ComQuery(record, &identity); FAILED(hr)) return hr;
  return identity->GetGUID(guid);
}

// Adds the user and `count` groups with the user as their member; their sets of the queried
// area alternate between the two presets.
bool AddGroups(IUnknown* manager, int count, GUID perm_type) {
  ComPtr<IZARGatrix_Sane> sane;
  ComPtr<IZARGatrix_Priv> priv;
  if (FAILED(ComQuery(manager, &sane)) || FAILED(ComQuery(manager, &priv))) return false;
  Bstr user(kUser);
  Bstr password(u"Pw4x9Kq2");
  ComPtr<IUnknown> user_record;
  GUID user_guid{};
  if (FAILED(sane->AddUserInternal(user.Get(), password.Get(), nullptr, nullptr,
                                   user_record.GetAddressOf())) ||
      FAILED(GuidOf(user_record.Get(), &user_guid))) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    std::u16string name = u"Bench";
    for (char digit : std::to_string(i)) name += static_cast<char16_t>(digit);
    Bstr group(name);
    ComPtr<IUnknown> record;
    GUID group_guid{};
    if (FAILED(sane->AddGroupInternal(group.Get(), record.GetAddressOf())) ||
        FAILED(GuidOf(record.Get(), &group_guid))) {
      return false;
    }
    ComPtr<IUnknown> found;
    ComPtr<IZARACPermsObj> set;
    if (FAILED(sane->GetPermsForGroup(group.Get(), &perm_type, found.GetAddressOf())) ||
        FAILED(ComQuery(found.Get(), &set)) ||
        FAILED(set->Reset(i % 2 == 0 ? ertEveryone : ertAdmin))) {
      return false;
    }
    priv->UserAddedToGroup(&group_guid, &user_guid);
  }
  return true;
}

void BM_GetPerms(benchmark::State& state) {
  ScopedTraceSink quiet([](std::string_view) {});
  StartedManager host("_Administrator");
  if (!host.started()) {
    state.SkipWithError("the manager did not start");
    return;
  }
  GUID perm_type = IZARACPermsLMManager::kIID;
  const int groups = static_cast<int>(state.range(0));
  if (!AddGroups(host.manager(), groups, perm_type)) {
    state.SkipWithError("the groups could not be made");
    return;
  }
  ComPtr<IZARGatrix> manager;
  ComQuery(host.manager(), &manager);
  Bstr user(kUser);
  for (auto _ : state) {
    ComPtr<IUnknown> perms;
    if (manager->GetPerms(user.Get(), &perm_type, perms.GetAddressOf()) != S_OK) {
      state.SkipWithError("no answer");
      break;
    }
    benchmark::DoNotOptimize(perms.Get());
  }
  state.SetComplexityN(groups);
}
BENCHMARK(BM_GetPerms)->Arg(1)->Arg(5)->Arg(25)->Arg(100)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
