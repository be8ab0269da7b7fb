// Cost of the permission query a product area asks most: IZARGatrix::GetPerms for one user who
// belongs to 1, 5, 25 or 100 groups whose sets differ (every other group has everyone's rights,
// the others the administrators'), answered by a manager started as the host starts it.
// Membership comes from a Users node double registered in this process, which wins over the
// registry.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/started_manager.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "idl/zar_ac_perms_obj.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_gatrix_sane.h"
#include "platform/com/class_factory.h"
#include "platform/system/trace.h"
#include "tests/support/users_node_double.h"

namespace {

// The Users node double in place of the registered class while it lives.
class MembershipDouble {
 public:
  MembershipDouble() {
    ComPtr<IClassFactory> factory;
    registered_ =
        SUCCEEDED(ClassFactory::Create(&UsersNodeDouble::CreateInstance, IID_IClassFactory,
                                       factory.ReleaseAndGetVoidAddress())) &&
        SUCCEEDED(RegisterClassFactory(CLSID_ZARACUserListShadow, factory.Get(), nullptr));
  }
  ~MembershipDouble() {
    if (registered_) RevokeClassFactory(CLSID_ZARACUserListShadow);
    UsersNodeDouble::members.clear();
  }
  MembershipDouble(const MembershipDouble&) = delete;
  MembershipDouble& operator=(const MembershipDouble&) = delete;

  bool registered() const { return registered_; }

 private:
  bool registered_ = false;
};

// Adds `count` groups with "alice" as their member; their sets of the queried area alternate
// between the two presets.
bool AddGroups(IUnknown* manager, int count, GUID perm_type) {
  ComPtr<IZARGatrix_Sane> sane;
  if (FAILED(ComQuery(manager, &sane))) return false;
  for (int i = 0; i < count; ++i) {
    std::u16string name = u"Bench";
    for (char digit : std::to_string(i)) name += static_cast<char16_t>(digit);
    Bstr group(name);
    ComPtr<IUnknown> record;
    if (FAILED(sane->AddGroupInternal(group.Get(), record.GetAddressOf()))) return false;
    ComPtr<IUnknown> found;
    ComPtr<IZARACPermsObj> set;
    if (FAILED(sane->GetPermsForGroup(group.Get(), &perm_type, found.GetAddressOf())) ||
        FAILED(ComQuery(found.Get(), &set)) ||
        FAILED(set->Reset(i % 2 == 0 ? ertEveryone : ertAdmin))) {
      return false;
    }
    UsersNodeDouble::members[name] = {u"alice"};
  }
  return true;
}

void BM_GetPerms(benchmark::State& state) {
  ScopedTraceSink quiet([](std::string_view) {});
  MembershipDouble membership;
  StartedManager host;
  if (!membership.registered() || !host.started()) {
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
  Bstr user(u"alice");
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
