// The manager's start-up and shut-down against the host's real services: what each missing
// piece does to framework start-up, that Shutdown gives back every reference whatever happened
// before, the logged-out answers of both modes, the optional host extensions of Initialize2,
// and the security-update value that only a logged-in framework start-up resets.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "idl/gatrix_classes.h"
#include "manager/gatrix_manager.h"
#include "manager/module_values.h"
#include "manager/security_update_warning.h"
#include "platform/com/runtime.h"
#include "platform/registry/registry.h"
#include "tests/manager/manager_fixture.h"

namespace manager_test {
namespace {

// The tab passed to every framework-mode Initialize; the navigator is queried under the same tab
// for the root node.
constexpr LONG kTab = 1;

// Everything of the host the manager may hold a reference to.
std::vector<IUnknown*> HostServices(TestLogin* login, Framework* framework) {
  // Both login objects are always listed; each framework service is added only when it is
  // non-null, so a piece the config left out adds no entry.
  std::vector<IUnknown*> services = {static_cast<IGdxConnect*>(login),
                                     static_cast<IGdxConnect*>(login->local.Get())};
  for (IUnknown* s : std::initializer_list<IUnknown*>{
           framework->sink(), static_cast<IZARNavigator*>(framework->navigator()),
           framework->inspector(), static_cast<IZARHelp*>(framework->help()),
           framework->tool_manager(), framework->required_tool()}) {
    if (s != nullptr) services.push_back(s);
  }
  return services;
}

// One count per object in the same order, so two snapshots compare element by element.
std::vector<ULONG> Counts(const std::vector<IUnknown*>& objects) {
  std::vector<ULONG> counts;
  for (IUnknown* o : objects) counts.push_back(RefCount(o));
  return counts;
}

// The parent window for Initialize; GetHwnd's result is ignored, and the window stays null if it
// fails.
HWND MainWindow(Framework* framework) {
  HWND window = nullptr;
  framework->main_window()->GetHwnd(&window);
  return window;
}

// name becomes the instance's suffix; remove disables one piece, through the config or through the
// test itself, before the framework is made; no_gdx_local makes the framework without the login
// object.
struct MissingPiece {
  const char* name;
  std::function<void(FrameworkConfig&, ManagerTest&)> remove;
  bool no_gdx_local = false;
};

// The using declaration makes the protected DropLanguageLibrary public, so a table lambda that
// receives only a ManagerTest& can call it after a static_cast.
class FrameworkStartUpWithout : public ManagerTest,
                                public testing::WithParamInterface<MissingPiece> {
 public:
  // Reached from the table's functions.
  using ManagerTest::DropLanguageLibrary;
};

// Every missing piece must make framework Initialize return E_FAIL. Shutdown must still succeed
// twice, and afterwards module objects, host reference counts, navigator nodes and the first image
// must all be back to their starting values.
TEST_P(FrameworkStartUpWithout, FailsAndShutdownGivesBackEveryReference) {
  const MissingPiece& piece = GetParam();
  ComPtr<TestLogin> login = MakeLogin(kGdxLoggedInOnline);
  FrameworkConfig config;
  // Runs before MakeFramework so the edited config and the revoked factories are in place when the
  // framework is built.
  piece.remove(config, *this);
  auto framework = MakeFramework(piece.no_gdx_local ? nullptr : login.Get(), config);
  const std::vector<IUnknown*> services = HostServices(login.Get(), framework.get());
  const std::vector<ULONG> before = Counts(services);
  // Taken after the framework exists, so any difference comes from the manager alone.
  const long objects_before = ThisModule().objects;

  ComPtr<ZARGatrix> manager;
  ASSERT_EQ(ZARGatrix::CreateObject(&manager), S_OK);
  EXPECT_EQ(manager->Initialize(framework->sink(), nullptr, kTab, MainWindow(framework.get())),
            E_FAIL);
  EXPECT_EQ(manager->Shutdown(), S_OK);
  EXPECT_EQ(manager->Shutdown(), S_OK);
  // Dropping the last reference before comparing, so anything held until final release is counted
  // too.
  manager.Reset();

  EXPECT_EQ(ThisModule().objects, objects_before) << "extension objects left alive";
  EXPECT_EQ(Counts(services), before);
  if (framework->navigator() != nullptr) {
    EXPECT_EQ(framework->navigator()->node_count(), 0u);
  }
  EXPECT_EQ(ModuleFirstImage(), 0);
}

void Revoke(REFCLSID clsid) { ASSERT_EQ(RevokeClassFactory(clsid), S_OK); }

const MissingPiece kMissingPieces[] = {
    {"GdxLocal", [](FrameworkConfig&, ManagerTest&) {}, true},
    {"ToolManager", [](FrameworkConfig& c, ManagerTest&) { c.tool_manager = false; }},
    {"Help", [](FrameworkConfig& c, ManagerTest&) { c.help = false; }},
    {"Navigator", [](FrameworkConfig& c, ManagerTest&) { c.navigator = false; }},
    {"RequiredTool", [](FrameworkConfig& c, ManagerTest&) { c.required_tool = false; }},
    {"PropertyInspector", [](FrameworkConfig& c, ManagerTest&) { c.property_inspector = false; }},
    {"Bitmap201",
     [](FrameworkConfig&, ManagerTest& t) {
       // Unloads the language library that the framework start-up would otherwise read from.
       static_cast<FrameworkStartUpWithout&>(t).DropLanguageLibrary();
     }},
    {"GroupList", [](FrameworkConfig&, ManagerTest&) { Revoke(CLSID_ZARACGroupList); }},
    {"UserList", [](FrameworkConfig&, ManagerTest&) { Revoke(CLSID_ZARACUserList); }},
    {"WorkstationList", [](FrameworkConfig&, ManagerTest&) { Revoke(CLSID_ZARACWorkstationList); }},
    {"Settings", [](FrameworkConfig&, ManagerTest&) { Revoke(CLSID_ZARGatrixProperties); }},
};

// The name generator gives each instance its piece as suffix, e.g.
// EachPiece/FrameworkStartUpWithout.FailsAndShutdownGivesBackEveryReference/Help.
INSTANTIATE_TEST_SUITE_P(EachPiece, FrameworkStartUpWithout, testing::ValuesIn(kMissingPieces),
                         [](const auto& info) { return std::string(info.param.name); });

// Both logged-in states must add exactly one root node under the tab, labelled from the language
// library, with children and the module's first image; Shutdown removes it, and all objects and
// references return afterwards.
TEST_F(ManagerTest, FrameworkStartUpShowsTheRootNodeAndShutdownRemovesIt) {
  for (LONG state : {kGdxLoggedInOnline, kGdxLoggedInOffline}) {
    ComPtr<TestLogin> login = MakeLogin(state);
    auto framework = MakeFramework(login.Get());
    const std::vector<IUnknown*> services = HostServices(login.Get(), framework.get());
    const std::vector<ULONG> before = Counts(services);
    const long objects_before = ThisModule().objects;
    // Relative to this pass, since the counter keeps rising across both states.
    const int created_before = StandInsCreated();
    {
      ComPtr<ZARGatrix> manager;
      ASSERT_EQ(ZARGatrix::CreateObject(&manager), S_OK);
      ASSERT_EQ(manager->Initialize(framework->sink(), nullptr, kTab, MainWindow(framework.get())),
                S_OK);
      EXPECT_EQ(manager->Initialize2(), S_OK);
      // Parent 0 asks for the tab's top-level nodes.
      const std::vector<LONG> roots = framework->navigator()->Children(kTab, 0);
      ASSERT_EQ(roots.size(), 1u) << "state " << state;
      const auto node = framework->navigator()->Find(roots[0]);
      ASSERT_TRUE(node.has_value());
      EXPECT_EQ(node->label, u"Access Control");
      EXPECT_TRUE(node->has_children);
      EXPECT_EQ(node->parent, 0);
      EXPECT_NE(node->image_list, 0);
      // Nonzero and equal to ModuleFirstImage: the node draws from the images the manager added,
      // which Shutdown must then take away.
      EXPECT_EQ(node->image_list, ModuleFirstImage());
      LONG id = 0;
      manager->GetNodeID(&id);
      EXPECT_EQ(id, roots[0]);
      EXPECT_EQ(StandInsCreated() - created_before, 4);  // three lists and the settings

      Bstr user;
      EXPECT_EQ(manager->GetCurrentUser(user.Out()), S_OK);
      EXPECT_EQ(user.View(), u"alice");
      LONG in_undo = -1;
      EXPECT_EQ(manager->InUndo(&in_undo), S_OK);
      EXPECT_EQ(in_undo, 0);

      // After the first Shutdown the node and the image are gone; the second call must still
      // return S_OK.
      EXPECT_EQ(manager->Shutdown(), S_OK);
      EXPECT_EQ(framework->navigator()->node_count(), 0u);
      EXPECT_EQ(ModuleFirstImage(), 0);
      EXPECT_EQ(manager->Shutdown(), S_OK);
    }
    // Checked after the scope ended and the manager was released.
    EXPECT_EQ(ThisModule().objects, objects_before);
    EXPECT_EQ(Counts(services), before);
  }
}

// Neither a logged-out nor a pending login activates the manager: framework mode answers S_OK and
// stand-alone S_FALSE, neither creates lists, settings or a root node, and Initialize2 then
// succeeds without looking up any extension.
TEST_F(ManagerTest, LoggedOutManagerStaysInactiveInBothModes) {
  struct Case {
    bool framework_mode;
    LONG state;
    HRESULT expected;
  } cases[] = {
      {true, kGdxLoggedOut, S_OK},
      {true, kGdxLoginPending, S_OK},
      {false, kGdxLoggedOut, S_FALSE},
      {false, kGdxLoginPending, S_FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.framework_mode ? "framework" : "stand-alone") + ", state " +
                 std::to_string(c.state));
    ComPtr<TestLogin> login = MakeLogin(c.state);
    auto framework = MakeFramework(login.Get());
    const int created_before = StandInsCreated();
    ComPtr<ZARGatrix> manager;
    ASSERT_EQ(ZARGatrix::CreateObject(&manager), S_OK);
    const HRESULT hr =
        c.framework_mode
            ? manager->Initialize(framework->sink(), nullptr, kTab, MainWindow(framework.get()))
            : manager->Initialize(static_cast<IGdxConnect*>(login.Get()));
    EXPECT_EQ(hr, c.expected);
    EXPECT_EQ(StandInsCreated(), created_before) << "no list, no settings";
    EXPECT_EQ(framework->navigator()->node_count(), 0u) << "no root node";
    // Cleared so only look-ups made by Initialize2 are seen.
    login->extensions_looked_up.clear();
    EXPECT_EQ(manager->Initialize2(), S_OK);
    EXPECT_TRUE(login->extensions_looked_up.empty());
    EXPECT_EQ(manager->Shutdown(), S_OK);
  }
}

TEST_F(ManagerTest, StandAloneStartUpNeedsOnlyTheLoginObject) {
  ComPtr<TestLogin> login = MakeLogin(kGdxLoggedInOnline);
  const ULONG login_refs = RefCount(static_cast<IGdxConnect*>(login.Get()));
  {
    ComPtr<ZARGatrix> manager;
    ASSERT_EQ(ZARGatrix::CreateObject(&manager), S_OK);
    EXPECT_EQ(manager->Initialize(static_cast<IGdxConnect*>(login.Get())), S_OK);
    EXPECT_EQ(StandInsCreated(), 4);
    EXPECT_EQ(manager->Initialize2(), S_OK);
    LONG state = 0;
    EXPECT_EQ(manager->IsCheckedOut(&state), S_OK);
    // The empty store got a new data set, checked in at once.
    EXPECT_EQ(state, kGdxNotCheckedOut);
    EXPECT_EQ(manager->Shutdown(), S_OK);
  }
  EXPECT_EQ(RefCount(static_cast<IGdxConnect*>(login.Get())), login_refs);
}

// Each extension hidden alone and then both together; Initialize2 must still succeed and look each
// one up exactly once.
TEST_F(ManagerTest, InitializeTwoGoesOnWithoutTheOptionalHostExtensions) {
  const std::vector<std::vector<CLSID>> hidden = {{CLSID_GdxManagerExtension},
                                                  {CLSID_GdxProjects},
                                                  {CLSID_GdxManagerExtension, CLSID_GdxProjects}};
  for (const auto& h : hidden) {
    ComPtr<TestLogin> login = MakeLogin(kGdxLoggedInOnline);
    login->hidden_extensions = h;
    auto framework = MakeFramework(login.Get());
    ComPtr<ZARGatrix> manager;
    ASSERT_EQ(ZARGatrix::CreateObject(&manager), S_OK);
    EXPECT_EQ(manager->Initialize(framework->sink(), nullptr, kTab, MainWindow(framework.get())),
              S_OK);
    login->extensions_looked_up.clear();
    EXPECT_EQ(manager->Initialize2(), S_OK);
    // Each once; the node images find the manager itself there as well.
    const std::vector<CLSID>& asked = login->extensions_looked_up;
    EXPECT_EQ(std::count(asked.begin(), asked.end(), CLSID_GdxManagerExtension), 1);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), CLSID_GdxProjects), 1);
    EXPECT_EQ(manager->Shutdown(), S_OK);
  }
}

// A missing value reads as 0xDEAD, which no case expects, so absence fails every case.
DWORD ReadSecurityUpdateValue() { return ReadSecurityUpdateWarningValue().value_or(0xDEAD); }

// Each case first stores 1; only a framework start-up with the login online rewrites it to
// 0xFFFFFFFF, the ask-again value, while a pending login or a stand-alone start-up leaves 1.
TEST_F(ManagerTest, OnlyALoggedInFrameworkStartUpAsksAgainAboutSecurityUpdates) {
  struct Case {
    bool framework_mode;
    LONG state;
    DWORD expected;
  } cases[] = {
      {true, kGdxLoggedInOnline, 0xFFFFFFFF},
      {true, kGdxLoginPending, 1},
      {false, kGdxLoggedInOnline, 1},
  };
  for (const Case& c : cases) {
    WriteSuppressSecurityUpdateWarning(1);  // a remembered "use the account"
    ComPtr<TestLogin> login = MakeLogin(c.state);
    auto framework = MakeFramework(login.Get());
    ComPtr<ZARGatrix> manager;
    ASSERT_EQ(ZARGatrix::CreateObject(&manager), S_OK);
    if (c.framework_mode) {
      // The HRESULT is ignored; only the registry value left after Initialize is checked.
      manager->Initialize(framework->sink(), nullptr, kTab, MainWindow(framework.get()));
    } else {
      manager->Initialize(static_cast<IGdxConnect*>(login.Get()));
    }
    EXPECT_EQ(ReadSecurityUpdateValue(), c.expected)
        << (c.framework_mode ? "framework" : "stand-alone") << ", state " << c.state;
    manager->Shutdown();
  }
  // Removes the vendor tree so the stored value does not reach later tests.
  RegDeleteTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvel");
}

}  // namespace
}  // namespace manager_test
