// What a workstation, or this computer, may do in a project, asked of a manager over doubles:
// restrictions objects that log their resets, workstation groups with fixed members, a
// workstation list that merges the groups it is given, and host projects with the groups a test
// gives them. This computer's host name and addresses, and the socket library, are the
// platform's test facts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hostapi/gdx_projects.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_obj.h"
#include "idl/zar_ac_workstation_list.h"
#include "idl/zar_ac_workstn_group.h"
#include "idl/zar_list_results.h"
#include "idl/zqac_workstn_group_restrictions.h"
#include "platform/automation/utf.h"
#include "platform/com/hresult.h"
#include "platform/system/computer_name.h"
#include "platform/system/ipv4_addresses.h"
#include "platform/system/socket_library.h"
#include "tests/manager/list_doubles.h"
#include "tests/support/dispatch_stubs.h"
#include "tests/support/workstn_group_stubs.h"

namespace manager_test {
namespace {

// Every reset of a restrictions object and every merge request of the list, in order.
std::vector<std::string> calls;
// Goes up in each RestrictionsDouble constructor and down in each destructor. Ask compares it with
// one answer plus the groups' own objects, and TearDown expects zero, so a restrictions object the
// manager made and never released shows up here.
int live_restrictions = 0;

// Answers both the restrictions interface and the perms-object interface. The manager can
// therefore create it by class id and ask it for SR_Online, while the list double reaches Reset
// through IZARACPermsObj. All members other than SR_Online and Reset answer E_NOTIMPL.
class RestrictionsDouble
    : public ComObject<RestrictionsDouble, DispatchStubs<IZQACWorkStnGroupRestrictions>,
                       Also<DispatchStubs<IZQACWorkStnGroupRestrictions>, IDispatch>,
                       DispatchStubs<IZARACPermsObj>> {
 public:
  RestrictionsDouble() { ++live_restrictions; }
  ~RestrictionsDouble() { --live_restrictions; }

  HRESULT get_SR_Online(LONG* value) override {
    *value = online;
    return S_OK;
  }
  HRESULT put_SR_Online(LONG value) override {
    online = value;
    return S_OK;
  }
  HRESULT Initialize(IUnknown*, IUnknown*, IUnknown*) override { return E_NOTIMPL; }
  HRESULT Shutdown() override { return E_NOTIMPL; }
  HRESULT get_Name(BSTR*) override { return E_NOTIMPL; }
  HRESULT put_Name(BSTR) override { return E_NOTIMPL; }
  // Logs the kind of reset and sets online to match: an admin reset leaves the object online (1)
  // and an everyone reset closes it (0). The admin sequence {"Reset everyone", "Reset admin"}
  // therefore ends with online 1.
  HRESULT Reset(eResetType type) override {
    calls.push_back(type == ertAdmin ? "Reset admin" : "Reset everyone");
    online = type == ertAdmin ? 1 : 0;
    return S_OK;
  }
  HRESULT Clone(IZARACPermsObj**) override { return E_NOTIMPL; }
  HRESULT Merge(IZARACPermsObj*) override { return E_NOTIMPL; }
  HRESULT ShowHelp(IUnknown*) override { return E_NOTIMPL; }
  HRESULT ShowCompanionHelp(IUnknown*) override { return E_NOTIMPL; }
  HRESULT ShowCompanionHelpProp(IUnknown*, LONG) override { return E_NOTIMPL; }

  // A fresh object counts as online until a reset or a test changes it.
  LONG online = 1;
};

// A group with a fixed name, fixed members and, optionally, its own restrictions object. The list
// double casts group pointers back to this class to read the name and the restrictions.
class GroupDouble : public ComObject<GroupDouble, ZARACWorkstnGroupStubs,
                                     Also<ZARACWorkstnGroupStubs, IDispatch>> {
 public:
  // With has_restrictions false, restrictions stays null and GetWkstnGroupRestrictions answers
  // E_FAIL; the "Bare" group is built this way.
  static ComPtr<IUnknown> Make(const std::string& name, std::set<std::string> members,
                               LONG online, bool has_restrictions = true) {
    ComPtr<GroupDouble> group;
    EXPECT_EQ(CreateObject(&group), S_OK);
    group->name = name;
    group->members = std::move(members);
    if (has_restrictions) {
      EXPECT_EQ(RestrictionsDouble::CreateObject(&group->restrictions), S_OK);
      group->restrictions->online = online;
    }
    // The cast names one base, so the conversion to IUnknown has a single path.
    return ComPtr<IUnknown>(static_cast<IZARACWorkstnGroup*>(group.Get()));
  }

  HRESULT get_Name(BSTR* out) override {
    *out = BstrFromUtf8(name).Detach();
    return S_OK;
  }
  // Membership is an exact, case-sensitive match on the UTF-8 name. A non-member gets S_FALSE,
  // which SUCCEEDED also accepts, so callers compare with S_OK.
  HRESULT IsWkstnInWkstnGroup(BSTR workstation) override {
    return members.count(Utf8FromBstr(workstation)) != 0 ? S_OK : S_FALSE;
  }
  HRESULT GetWkstnGroupRestrictions(IUnknown** out) override {
    *out = nullptr;
    if (!restrictions) return E_FAIL;
    *out = static_cast<IZQACWorkStnGroupRestrictions*>(ComPtr(restrictions).Detach());
    return S_OK;
  }

  std::string name;
  std::set<std::string> members;
  ComPtr<RestrictionsDouble> restrictions;
};

// The list's merge: the target is reset to everyone's and let online when a given group that
// holds the workstation is. `on_merge` runs first, `merge_result` is answered.
struct ListAnswers {
  // Cleared by std::exchange before it runs, so it fires once and a nested Ask started from inside
  // it cannot start it again.
  std::function<void()> on_merge;
  // Given the workstation name, so a test can fail the merge for a single address only, such as
  // 10.0.0.2.
  std::function<HRESULT(const std::string& workstation)> merge_result;
};
// Global, so SetUp, TearDown and each table case reset it; otherwise lambdas that capture locals
// by reference would outlive their test.
ListAnswers list_answers;

// Stands in for the workstation list class. Only GetPermsFromWkstnGroups does real work; the other
// members succeed and report no groups.
class MergingListDouble
    : public ComObject<MergingListDouble, DispatchStubs<IZARACWorkstationList>,
                       Also<DispatchStubs<IZARACWorkstationList>, IDispatch>> {
 public:
  HRESULT Initialize(HWND, IGdxExtensions*) override { return S_OK; }
  HRESULT AddToNavigator(LONG, LONG, LONG) override { return S_OK; }
  HRESULT Shutdown() override { return S_OK; }
  HRESULT RemoveFromNavigator() override { return S_OK; }
  HRESULT RefreshNodes(LONG) override { return S_OK; }
  HRESULT LoadWorkstations(IStream*) override { return S_OK; }
  HRESULT SaveWorkstations(IStream* stream) override {
    static const uint8_t kNoGroups[8] = {1};
    return stream->Write(kNoGroups, sizeof kNoGroups, nullptr);
  }
  HRESULT GetWorkstnGroupCount(LONG* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetWorkstnGroupList(LONG, LONG* actual_size, IZARACWorkstnGroup**) override {
    *actual_size = 0;
    return S_OK;
  }
  // Logs "merge <workstation> <group names>" in array order and runs on_merge. It then resets the
  // target to everyone's, which logs "Reset everyone" after the merge line, and opens the target
  // when a group both holds the workstation and is online. For example, for WS1 with Lab{WS9} and
  // Office{WS1} it logs "merge WS1 Lab Office", and Office makes the target online.
  HRESULT GetPermsFromWkstnGroups(BSTR workstation, LONG size, IZARACWorkstnGroup** groups,
                                  GUID*, IUnknown** perms) override {
    const std::string name = Utf8FromBstr(workstation);
    std::string call = "merge " + name;
    // Because names are recorded in order, the expected string also checks which groups the
    // manager handed on and in what sequence.
    for (LONG i = 0; i < size; ++i) call += " " + static_cast<GroupDouble*>(groups[i])->name;
    calls.push_back(call);
    // Runs before the target is touched, so a nested request happens while the outer walk is still
    // inside its merge.
    if (list_answers.on_merge) std::exchange(list_answers.on_merge, nullptr)();
    ComPtr<IZARACPermsObj> target;
    EXPECT_EQ(ComQuery(*perms, &target), S_OK);
    target->Reset(ertEveryone);
    for (LONG i = 0; i < size; ++i) {
      auto* group = static_cast<GroupDouble*>(groups[i]);
      // Compares with S_OK because S_FALSE, the answer for a non-member, also counts as success.
      if (group->IsWkstnInWkstnGroup(workstation) == S_OK && group->restrictions->online != 0) {
        // The target is taken to be the object the manager created from the replaced restrictions
        // class.
        static_cast<RestrictionsDouble*>(target.Get())->online = 1;
      }
    }
    // The result comes after the target is set, so a failing merge still leaves its online value;
    // the "a failing merge" case expects E_FAIL together with online 1.
    return list_answers.merge_result ? list_answers.merge_result(name) : S_OK;
  }
};

// Hands out its groups in the array contract of the lists: the count, and nothing written when
// they do not fit.
class ProjectDouble : public ComObject<ProjectDouble, IGdxProjectWorkstations> {
 public:
  // May hold null entries and foreign objects, which are handed out as they are.
  std::vector<ComPtr<IUnknown>> groups;
  // A failure is returned before anything is written, with the count left at 0.
  HRESULT result = S_OK;
  // Told with success in place of the count, after filling what fits.
  std::optional<LONG> reported_count;

  // Zeroes the count first, so every early return reports 0. When the groups do not fit and no
  // count is forced, it answers ZAR_E_ARRAY_FULL with the true size and writes nothing. When a
  // count is forced, it fills what fits and reports that count with S_OK, which is how the cases
  // feed -1 or 1025 to the manager.
  HRESULT GetWorkstationGroups(BSTR, BSTR, LONG max_count, LONG* count, IUnknown** out) override {
    *count = 0;
    if (FAILED(result)) return result;
    *count = static_cast<LONG>(groups.size());
    if (!reported_count && max_count < *count) return ZAR_E_ARRAY_FULL;
    for (LONG i = 0; i < max_count && i < *count; ++i) {
      // Each entry gets its own reference for the caller to release; the RefCount check after each
      // case tests this.
      out[i] = ComPtr(groups[static_cast<size_t>(i)]).Detach();
    }
    if (reported_count) *count = *reported_count;
    return S_OK;
  }
};

// Knows the project "P1" (null: a project the host cannot describe).
class ProjectsDouble : public ComObject<ProjectsDouble, IGdxProjects> {
 public:
  // A test may replace it with a foreign object to stand for a project without workstation groups.
  ComPtr<IUnknown> project;
  HRESULT GetProjectGroups(BSTR, BSTR, LONG, LONG* count, IUnknown**) override {
    *count = 0;
    return S_OK;
  }
  // Only key "P1" is known. Any other key gets E_FAIL and a null project, which the "a project the
  // host does not know" case expects to end in the admin answer.
  HRESULT GetProject(BSTR key, BSTR, IUnknown** out) override {
    *out = nullptr;
    if (Utf8FromBstr(key) != "P1") return E_FAIL;
    *out = ComPtr(project).Detach();
    return S_OK;
  }
};

class WorkstationPermsTest : public ListDoublesTest {
 protected:
  // The lambdas capture this, so a test can change host_name or addresses between calls and the
  // next request sees the new value. Resetting the socket library zeroes its counts.
  void SetUp() override {
    ListDoublesTest::SetUp();
    calls.clear();
    list_answers = {};
    ReplaceClass(CLSID_ZARACWorkstationList, &CreateDerived<MergingListDouble>);
    classes_->Replace(CLSID_ZQACWorkStnGroupRestrictions, &CreateDerived<RestrictionsDouble>);
    ASSERT_EQ(ProjectsDouble::CreateObject(&projects), S_OK);
    ASSERT_EQ(ProjectDouble::CreateObject(&project), S_OK);
    projects->project = ComPtr<IUnknown>(static_cast<IGdxProjectWorkstations*>(project.Get()));
    projects_ = ComPtr<IUnknown>(static_cast<IGdxProjects*>(projects.Get()));
    SetComputerNameForTesting([this] { return host_name; });
    SetIPv4AddressesForTesting([this] { return addresses; });
    ResetSocketLibraryForTesting();
  }
  // The hooks are restored and list_answers is cleared before the manager stops. The live count is
  // checked only after the base teardown, so by then every restrictions object, including those
  // the manager made, must be gone.
  void TearDown() override {
    ResetComputerNameForTesting();
    ResetIPv4AddressesForTesting();
    ResetSocketLibraryForTesting();
    list_answers = {};
    StopManager();
    projects_.Reset();
    projects.Reset();
    project.Reset();
    ListDoublesTest::TearDown();
    EXPECT_EQ(live_restrictions, 0);
  }

  // The answer for `workstation` in `key`: its result, and SR_Online (-1: no object). Outside a
  // nested use, the answer is the one restrictions object alive besides the groups' own.
  HRESULT Ask(const std::string& workstation, LONG* online, const char* key = "P1",
              bool nested = false) {
    // The same key is passed for both project arguments.
    const Bstr project_key = BstrFromUtf8(key);
    const Bstr name = BstrFromUtf8(workstation);
    GUID iid = IidOf<IZQACWorkStnGroupRestrictions>();
    ComPtr<IUnknown> perms;
    const HRESULT hr = manager_->GetWkstnGroupPermsFromProject(
        name.Get(), project_key.Get(), project_key.Get(), &iid, perms.GetAddressOf());
    *online = -1;
    if (perms) {
      ComPtr<IZQACWorkStnGroupRestrictions> restrictions;
      EXPECT_EQ(ComQuery(perms.Get(), &restrictions), S_OK);
      restrictions->get_SR_Online(online);
      if (!nested) {
        // Exactly one object besides the groups' own may be alive, namely the answer. Any object
        // made for an earlier try and then replaced must have been released already. A nested
        // request skips the check because the outer request's object is still alive.
        EXPECT_EQ(live_restrictions, 1 + OwnedByGroups()) << "every replaced answer released";
      }
    }
    return hr;
  }

  // Counts the groups that answer the group interface and hold their own restrictions object.
  // Foreign objects are not counted.
  int OwnedByGroups() const {
    int owned = 0;
    for (const ComPtr<IUnknown>& group : project->groups) {
      ComPtr<IZARACWorkstnGroup> ours;
      if (SUCCEEDED(ComQuery(group.Get(), &ours)) &&
          static_cast<GroupDouble*>(ours.Get())->restrictions) {
        ++owned;
      }
    }
    return owned;
  }

 public:
  // Reached from tests' case tables.
  ComPtr<ProjectsDouble> projects;
  ComPtr<ProjectDouble> project;
  // With these defaults, this computer is tried as "build7" and then as up to three addresses.
  std::string host_name = "build7";
  std::optional<std::vector<std::string>> addresses =
      std::vector<std::string>{"10.0.0.1", "10.0.0.2", "10.0.0.3"};
};

// An object that is neither a workstation group of ours nor a project.
ComPtr<IUnknown> ForeignObject() {
  // Answers only IGdxProjects, so it is neither a workstation group nor a project that can list
  // its groups.
  ComPtr<ProjectsDouble> other;
  EXPECT_EQ(ProjectsDouble::CreateObject(&other), S_OK);
  return ComPtr<IUnknown>(static_cast<IGdxProjects*>(other.Get()));
}

TEST_F(WorkstationPermsTest, ANamedWorkstationIsRestrictedOnlyByItsProjectsGroups) {
  struct Case {
    const char* what;
    const char* key;
    std::function<void(WorkstationPermsTest&)> arrange;
    HRESULT result;
    LONG online;
    std::vector<std::string> calls;
  };
  // The expected log when the manager answers without merging: an everyone reset followed by an
  // admin reset, so online ends at 1.
  const std::vector<std::string> admin = {"Reset everyone", "Reset admin"};
  // More groups than an outside caller's array holds, the one holding the workstation last.
  constexpr int kManyGroups = 1100;
  std::string merge_many = "merge WS1";
  // The string grows to 1099 "Far" names and then "Lab", so all 1100 groups must reach a single
  // merge in their original order.
  for (int i = 1; i < kManyGroups; ++i) merge_many += " Far";
  merge_many += " Lab";
  const Case cases[] = {
      {"more groups than an outside caller's array holds",
       "P1",
       [](WorkstationPermsTest& t) {
         for (int i = 1; i < kManyGroups; ++i) {
           // The Far groups hold only WS9, so only the last group, Lab, can open WS1.
           t.project->groups.push_back(GroupDouble::Make("Far", {"WS9"}, 1));
         }
         t.project->groups.push_back(GroupDouble::Make("Lab", {"WS1"}, 1));
       },
       S_OK,
       1,
       {"Reset everyone", merge_many, "Reset everyone"}},
      {"a project the host does not know", "P2", nullptr, S_OK, 1, admin},
      {"a project without workstation groups", "P1", nullptr, S_OK, 1, admin},
      {"a group holding the workstation",
       "P1",
       [](WorkstationPermsTest& t) {
         t.project->groups = {GroupDouble::Make("Lab", {"WS9"}, 1),
                              GroupDouble::Make("Office", {"WS1"}, 1)};
       },
       S_OK,
       1,
       {"Reset everyone", "merge WS1 Lab Office", "Reset everyone"}},
      {"foreign objects and groups without restrictions are not handed on",
       "P1",
       [](WorkstationPermsTest& t) {
         // Only Closed reaches the merge, because the foreign object, the group without
         // restrictions and the null entry are skipped. Closed holds WS1 but is offline, so the
         // answer is 0.
         t.project->groups = {ForeignObject(), GroupDouble::Make("Bare", {"WS1"}, 1, false),
                              nullptr, GroupDouble::Make("Closed", {"WS1"}, 0)};
       },
       S_OK,
       0,
       {"Reset everyone", "merge WS1 Closed", "Reset everyone"}},
      {"none of the groups is ours: everything is restricted",
       "P1",
       [](WorkstationPermsTest& t) { t.project->groups = {ForeignObject()}; },
       S_OK,
       0,
       {"Reset everyone", "merge WS1", "Reset everyone"}},
      {"the groups cannot be read",
       "P1",
       [](WorkstationPermsTest& t) { t.project->result = E_FAIL; },
       E_NOINTERFACE,
       0,
       {"Reset everyone"}},
      {"a project that has no workstation groups to tell",
       "P1",
       [](WorkstationPermsTest& t) { t.projects->project = ForeignObject(); },
       E_NOINTERFACE,
       0,
       {"Reset everyone"}},
      {"a count below zero",
       "P1",
       [](WorkstationPermsTest& t) {
         t.project->groups = {GroupDouble::Make("Lab", {"WS1"}, 1)};
         // With a count of -1, the manager logs only its first reset and never merges, answering
         // E_NOINTERFACE with the closed object.
         t.project->reported_count = -1;
       },
       E_NOINTERFACE,
       0,
       {"Reset everyone"}},
      {"a count beyond the array",
       "P1",
       [](WorkstationPermsTest& t) { t.project->reported_count = 1025; },
       E_NOINTERFACE,
       0,
       {"Reset everyone"}},
      {"a failing merge",
       "P1",
       [](WorkstationPermsTest& t) {
         t.project->groups = {GroupDouble::Make("Lab", {"WS1"}, 1)};
         // The merge still opened the target, so the case expects E_FAIL together with online 1.
         list_answers.merge_result = [](const std::string&) { return E_FAIL; };
       },
       E_FAIL,
       1,
       {"Reset everyone", "merge WS1 Lab", "Reset everyone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    project->groups.clear();
    project->result = S_OK;
    project->reported_count.reset();
    // Restores the real project in case an earlier case replaced it with a foreign object.
    projects->project = ComPtr<IUnknown>(static_cast<IGdxProjectWorkstations*>(project.Get()));
    list_answers = {};
    if (c.arrange) c.arrange(*this);
    Start();
    // Cleared after Start, so only the request's own resets and merges are compared.
    calls.clear();
    LONG online = -1;
    EXPECT_EQ(Ask("WS1", &online, c.key), c.result);
    EXPECT_EQ(online, c.online);
    EXPECT_EQ(calls, c.calls);
    StopManager();
    for (const ComPtr<IUnknown>& group : project->groups) {
      if (group) {
        // With the manager stopped, project->groups must hold the only reference to each group, so
        // every reference handed out through GetWorkstationGroups was given back.
        EXPECT_EQ(RefCount(group.Get()), 1u);
      }
    }
  }
}

TEST_F(WorkstationPermsTest, WithoutTheServicesOrTheClassThereIsNoUsefulAnswer) {
  Start(kGdxLoggedOut);
  LONG online = -1;
  // The empty name stands for this computer. It is asked as well, to show that an inactive manager
  // answers it the same way.
  for (const char* workstation : {"WS1", ""}) {
    calls.clear();
    EXPECT_EQ(Ask(workstation, &online), S_OK) << "an inactive manager restricts nothing";
    EXPECT_EQ(online, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Reset everyone", "Reset admin"}));
  }
  StopManager();

  // The host's projects extension is found but does not answer as one.
  projects_ = projects->project;
  Start();
  calls.clear();
  EXPECT_EQ(Ask("WS1", &online), E_NOINTERFACE) << "no projects extension";
  EXPECT_EQ(online, 0) << "the reset object is handed out";
  StopManager();

  // Without the restrictions class nothing can be created, so no object is handed out and online
  // stays -1.
  classes_->Remove(CLSID_ZQACWorkStnGroupRestrictions);
  ResetSocketLibraryForTesting();
  Start();
  EXPECT_EQ(Ask("WS1", &online), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(online, -1);
  EXPECT_EQ(Ask("", &online), REGDB_E_CLASSNOTREG) << "this computer's first call fails too";
  EXPECT_EQ(online, -1);
  const SocketLibraryCounts counts = GetSocketLibraryCounts();
  // Across both requests the library is started and cleaned up once each, so the failing
  // this-computer request still balances its start.
  EXPECT_EQ(counts.startups, 1);
  EXPECT_EQ(counts.cleanups, 1);
}

TEST_F(WorkstationPermsTest, ThisComputerIsTriedByNameThenByEachAddressUntilOneIsOnline) {
  struct Case {
    const char* what;
    std::set<std::string> members;
    LONG online;
    std::vector<std::string> merged;
  };
  const Case cases[] = {
      {"the name matches: no address is tried", {"build7", "10.0.0.1"}, 1, {"build7"}},
      {"only the second address matches",
       {"10.0.0.2", "10.0.0.3"},
       1,
       {"build7", "10.0.0.1", "10.0.0.2"}},
      {"nothing matches: the last address's answer",
       {"WS1"},
       0,
       {"build7", "10.0.0.1", "10.0.0.2", "10.0.0.3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A single online group whose members decide at which try the walk stops.
    project->groups = {GroupDouble::Make("Lab", c.members, 1)};
    Start();
    calls.clear();
    // Zeroes the counts after Start, so they cover this request alone.
    ResetSocketLibraryForTesting();
    LONG online = -1;
    EXPECT_EQ(Ask("", &online), S_OK);
    EXPECT_EQ(online, c.online);
    std::vector<std::string> merged;
    for (const std::string& call : calls) {
      if (call.rfind("merge ", 0) == 0) merged.push_back(call.substr(6, call.find(' ', 6) - 6));
    }
    EXPECT_EQ(merged, c.merged);
    const SocketLibraryCounts counts = GetSocketLibraryCounts();
    EXPECT_EQ(counts.startups, 1);
    EXPECT_EQ(counts.cleanups, 1);
    StopManager();
  }
}

TEST_F(WorkstationPermsTest, ThisComputerWithoutNameOrSocketsHasNoAnswerWithoutAddressesItsName) {
  project->groups = {GroupDouble::Make("Lab", {"10.0.0.2"}, 1)};
  Start();
  // The caller's pointer is overwritten, never released.
  ComPtr<IUnknown> callers = ForeignObject();
  const auto ask_into_callers_pointer = [&] {
    IUnknown* out = callers.Get();
    const Bstr key = BstrFromUtf8("P1");
    const HRESULT hr =
        manager_->GetWkstnGroupPermsFromProject(nullptr, key.Get(), key.Get(), nullptr, &out);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(RefCount(callers.Get()), 1u);
    return hr;
  };

  // An empty host name gives S_FALSE and no object.
  host_name = "";
  EXPECT_EQ(ask_into_callers_pointer(), S_FALSE) << "an empty host name";
  host_name = "build7";
  addresses.reset();
  LONG online = -1;
  EXPECT_EQ(Ask("", &online), S_FALSE) << "addresses that cannot be read";
  EXPECT_EQ(online, 0) << "the host name's answer is kept";
  SocketLibraryCounts counts = GetSocketLibraryCounts();
  // Two requests so far, each of them starting and cleaning up the library once.
  EXPECT_EQ(counts.startups, 2);
  EXPECT_EQ(counts.cleanups, 2);

  ResetSocketLibraryForTesting(/*startup_fails=*/true);
  calls.clear();
  EXPECT_EQ(ask_into_callers_pointer(), S_FALSE) << "the socket library does not start";
  // A library that cannot start ends the request before any reset or merge.
  EXPECT_TRUE(calls.empty());
  counts = GetSocketLibraryCounts();
  EXPECT_EQ(counts.startups, 0);
  EXPECT_EQ(counts.cleanups, 0) << "a library that did not start is not stopped";

  ResetSocketLibraryForTesting();
  addresses = std::vector<std::string>{"10.0.0.1", "10.0.0.2"};
  EXPECT_EQ(Ask("", &online), S_OK) << "the failed start left no user behind";
  EXPECT_EQ(online, 1);
}

TEST_F(WorkstationPermsTest, AFailingCallStopsTheAddressWalkWithItsResult) {
  project->groups = {GroupDouble::Make("Lab", {"10.0.0.3"}, 1)};
  list_answers.merge_result = [](const std::string& workstation) {
    // The walk fails at the second address, so the third, which Lab holds, is never merged.
    return workstation == "10.0.0.2" ? E_ACCESSDENIED : S_OK;
  };
  Start();
  calls.clear();
  LONG online = -1;
  EXPECT_EQ(Ask("", &online), E_ACCESSDENIED);
  EXPECT_EQ(online, 0) << "the failing call's object";
  // The last log entry is that merge's own reset, so nothing ran after the failure.
  EXPECT_EQ(calls.back(), "Reset everyone");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "merge 10.0.0.3 Lab"), 0);
  const SocketLibraryCounts counts = GetSocketLibraryCounts();
  EXPECT_EQ(counts.cleanups, 1);
}

TEST_F(WorkstationPermsTest, NestedUsesStartTheSocketLibraryOnce) {
  project->groups = {GroupDouble::Make("Lab", {"10.0.0.1"}, 1)};
  Start();
  LONG inner_online = -1;
  HRESULT inner = E_UNEXPECTED;
  // Runs inside the outer request's first merge, the one for "build7". The inner request walks on
  // its own and finds its answer at 10.0.0.1.
  list_answers.on_merge = [&] {
    inner = Ask("", &inner_online, "P1", /*nested=*/true);
    const SocketLibraryCounts counts = GetSocketLibraryCounts();
    // The nested request did not start the library a second time.
    EXPECT_EQ(counts.startups, 1);
    EXPECT_EQ(counts.cleanups, 0) << "the outer use still holds the library";
  };
  LONG online = -1;
  EXPECT_EQ(Ask("", &online), S_OK);
  EXPECT_EQ(online, 1);
  EXPECT_EQ(inner, S_OK);
  EXPECT_EQ(inner_online, 1);
  const SocketLibraryCounts counts = GetSocketLibraryCounts();
  EXPECT_EQ(counts.startups, 1);
  EXPECT_EQ(counts.cleanups, 1);
}

}  // namespace
}  // namespace manager_test
