/*
 * Tests the framework that a FrameworkConfig builds, and the host framework COM object a script
 * creates on top of it. Flags in the config decide which tools, services and extensions exist;
 * tests find them through the framework's sink and through the host object's accessors. The host
 * object is only created after RegisterHostClasses and once SetCurrentFramework has named a
 * framework, so that process-wide state is reset on teardown. Window, tool, busy and help services
 * record their calls (tabs, shown, history, requests) so tests can inspect them. Authentication
 * mode is process-wide state, set through the security settings class and read back with
 * HostAuthenticationMode.
 */
#include "host/framework.h"

#include <gtest/gtest.h>

#include "host/framework_classes.h"
#include "host/framework_security_settings.h"
#include "hostapi/host_framework.h"
#include "hostapi/security_settings.h"
#include "platform/automation/utf.h"
#include "tests/host/framework_test_node.h"

namespace {

// One service a test can switch off: its config flag, how the sink looks it up, its id (empty for
// accessor-only entries), and the number of host accessors that then come back empty.
struct Absent {
  const char* name;
  bool FrameworkConfig::*flag;
  enum { kTool, kService, kExtension, kAccessorOnly } where;
  GUID id;
  size_t accessors;  // how many of the host framework object's accessors give it
};

// The navigator counts 2 because both GetNavigator and GetNavigatorMenu return it. The required
// tool counts 0 because no accessor gives it.
const Absent kServices[] = {
    {"navigator", &FrameworkConfig::navigator, Absent::kTool, kToolNavigator, 2},
    {"inspector", &FrameworkConfig::property_inspector, Absent::kTool, kToolPropertyInspector, 1},
    {"required tool", &FrameworkConfig::required_tool, Absent::kTool, kToolRequiredTool, 0},
    {"output window", &FrameworkConfig::output_window, Absent::kTool, kToolOutputWindow, 1},
    {"help", &FrameworkConfig::help, Absent::kService, kServiceHelp, 1},
    {"tool manager", &FrameworkConfig::tool_manager, Absent::kExtension, kExtensionToolManager, 1},
    {"main window", &FrameworkConfig::main_window, Absent::kAccessorOnly, {}, 1},
    {"busy indicator", &FrameworkConfig::busy_indicator, Absent::kAccessorOnly, {}, 1},
    {"extension notifier", &FrameworkConfig::extension_notifier, Absent::kAccessorOnly, {}, 1},
};

// Accessor-only entries have no sink lookup, so they always report S_OK and count as found even
// when left out. The E_FAIL after the switch covers a value outside the enum.
HRESULT Find(IZARFrameWorkSink* sink, const Absent& s) {
  ComPtr<IUnknown> found;
  switch (s.where) {
    case Absent::kTool: return sink->FindTool(s.id, found.GetAddressOf());
    case Absent::kService: return sink->FindService(s.id, found.GetAddressOf());
    case Absent::kExtension: return sink->FindFrameWorkExtension(s.id, found.GetAddressOf());
    case Absent::kAccessorOnly: return S_OK;
  }
  return E_FAIL;
}

// Which of the host framework object's accessors give nothing.
std::vector<bool> Missing(IHostFramework* host) {
  // Every pointer starts null and the return codes are ignored, so only whether an accessor wrote
  // a pointer decides its entry among the nine.
  IZARNavigator* navigator = nullptr;
  IZARNavigatorMenu* menu = nullptr;
  IZARPropertyDispatch* inspector = nullptr;
  IZARHelp* help = nullptr;
  IZARToolManager* tools = nullptr;
  IZAROutputWindow* output = nullptr;
  IZARMainWindow* window = nullptr;
  IZARBusyIndicator* busy = nullptr;
  IUnknown* notifier = nullptr;
  host->GetNavigator(&navigator);
  host->GetNavigatorMenu(&menu);
  host->GetPropertyInspector(&inspector);
  host->GetHelp(&help);
  host->GetToolManager(&tools);
  host->GetOutputWindow(&output);
  host->GetMainWindow(&window);
  host->GetBusyIndicator(&busy);
  host->GetExtensionNotifier(&notifier);
  return {!navigator, !menu, !inspector, !help, !tools, !output, !window, !busy, !notifier};
}

class FrameworkTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(RegisterHostClasses(), S_OK); }
  void TearDown() override {
    // Clearing the current framework lets the next test start with none, which
    // HostFrameworkNeedsAFrameworkAndItsClass relies on.
    SetCurrentFramework(nullptr);
    RevokeHostClasses();
  }

  // Yields an empty pointer when creation fails. The HRESULT is dropped, so callers test the
  // pointer.
  ComPtr<IHostFramework> CreateHost() {
    ComPtr<IHostFramework> host;
    CoCreateInstance(CLSID_HostFramework, nullptr, CLSCTX_INPROC_SERVER, IidOf<IHostFramework>(),
                     host.ReleaseAndGetVoidAddress());
    return host;
  }
};

TEST_F(FrameworkTest, EachServiceCanBeLeftOut) {
  for (const Absent& left_out : kServices) {
    FrameworkConfig config;
    // Only the one entry's flag is turned off on a fresh config for each pass.
    config.*left_out.flag = false;
    std::unique_ptr<Framework> framework;
    ASSERT_EQ(Framework::Create(config, &framework), S_OK);
    for (const Absent& s : kServices) {
      // With help left out, the help entry expects failure and every other entry expects success.
      // With main window left out, every entry expects success, since Find cannot tell for
      // accessor-only entries.
      const bool expect_found = &s != &left_out || s.where == Absent::kAccessorOnly;
      EXPECT_EQ(SUCCEEDED(Find(framework->sink(), s)), expect_found)
          << s.name << " with " << left_out.name << " left out";
    }
    SetCurrentFramework(framework.get());
    ComPtr<IHostFramework> host = CreateHost();
    ASSERT_TRUE(host) << left_out.name;
    const std::vector<bool> missing = Missing(host.Get());
    // Leaving out the navigator nulls both the navigator and the menu accessors, giving 2. Leaving
    // out the required tool nulls nothing, giving 0.
    const size_t missing_count = std::count(missing.begin(), missing.end(), true);
    // The navigator is also the navigator menu; the required tool has no accessor.
    EXPECT_EQ(missing_count, left_out.accessors)
        << left_out.name;
  }
}

// GdxLocal is an object handed to the config, not a flag. Without it, FindService fails,
// GetLoginObject returns S_FALSE, and both give null.
TEST_F(FrameworkTest, GdxLocalIsWhatTheHostWasGiven) {
  ComPtr<TestNode> stand_in = MakeNode(u"GdxLocal");
  ComPtr<IUnknown> given;
  ComQuery(Unk(stand_in), &given);
  for (bool present : {false, true}) {
    FrameworkConfig config;
    if (present) config.gdx_local = given;
    std::unique_ptr<Framework> framework;
    ASSERT_EQ(Framework::Create(config, &framework), S_OK);
    ComPtr<IUnknown> found;
    HRESULT hr = framework->sink()->FindService(kServiceGdxLocal, found.GetAddressOf());
    EXPECT_EQ(SUCCEEDED(hr), present);
    EXPECT_EQ(found.Get(), present ? given.Get() : nullptr);
    SetCurrentFramework(framework.get());
    IUnknown* login = nullptr;
    EXPECT_EQ(CreateHost()->GetLoginObject(&login), present ? S_OK : S_FALSE);
    EXPECT_EQ(login, present ? given.Get() : nullptr);
  }
}

TEST_F(FrameworkTest, HostFrameworkNeedsAFrameworkAndItsClass) {
  EXPECT_FALSE(CreateHost());  // no framework in the process
  std::unique_ptr<Framework> framework;
  ASSERT_EQ(Framework::Create({}, &framework), S_OK);
  SetCurrentFramework(framework.get());
  EXPECT_TRUE(CreateHost());
  // Re-registers with the host framework class turned off. Creation then fails with
  // REGDB_E_CLASSNOTREG and no ProgID is found, even though a current framework exists.
  RegisterHostClasses({.host_framework = false});
  ComPtr<IHostFramework> host;
  EXPECT_EQ(CoCreateInstance(CLSID_HostFramework, nullptr, CLSCTX_INPROC_SERVER,
                             IidOf<IHostFramework>(), host.ReleaseAndGetVoidAddress()),
            REGDB_E_CLASSNOTREG);
  LPOLESTR prog_id = nullptr;
  EXPECT_TRUE(FAILED(ProgIDFromCLSID(CLSID_HostFramework, &prog_id)));
}

TEST_F(FrameworkTest, WindowServices) {
  std::unique_ptr<Framework> framework;
  ASSERT_EQ(Framework::Create({}, &framework), S_OK);

  HWND window = nullptr;
  ASSERT_EQ(framework->main_window()->GetHwnd(&window), S_OK);
  EXPECT_NE(window, nullptr);
  Bstr tab_name;
  ASSERT_EQ(framework->main_window()->LoadHostString(kHostStringOutputTab, tab_name.Out()), S_OK);
  EXPECT_EQ(tab_name.View(), u"Access Control");

  OutputWindow* output = framework->output_window();
  LONG tab = 0;
  LONG again = 0;
  // Finding the same tab twice gives the same number, 1. Tab numbers start at 1 while tabs() is
  // zero-based, so tab 1's lines sit in tabs()[0], and tab 2 does not exist.
  ASSERT_EQ(output->FindTab(tab_name.Get(), &tab), S_OK);
  ASSERT_EQ(output->FindTab(tab_name.Get(), &again), S_OK);
  EXPECT_EQ(tab, 1);
  EXPECT_EQ(again, tab);
  ASSERT_EQ(output->WriteLine(tab, Bstr(u"user added").Get()), S_OK);
  EXPECT_EQ(output->WriteLine(tab + 1, Bstr(u"nowhere").Get()), E_INVALIDARG);
  EXPECT_EQ(output->tabs()[0].lines, (std::vector<std::string>{"user added"}));
  Bstr other;
  // Id 1 is rejected with E_INVALIDARG.
  EXPECT_EQ(framework->main_window()->LoadHostString(1, other.Out()), E_INVALIDARG);

  ToolManager* tools = framework->tool_manager();
  EXPECT_EQ(tools->ShowTool(kToolPropertyInspector, 1), S_OK);
  EXPECT_EQ(tools->ShowTool(kToolRequiredTool, 1), E_INVALIDARG);  // not a tool one brings up
  // Only the show that succeeded is recorded.
  EXPECT_EQ(tools->shown(), (std::vector<GUID>{kToolPropertyInspector}));

  framework->busy_indicator()->SetBusy(1);
  framework->busy_indicator()->SetBusy(0);
  EXPECT_EQ(framework->busy_indicator()->history(), (std::vector<LONG>{1, 0}));

  HelpService* help = framework->help();
  EXPECT_EQ(help->ShowTopic(Bstr(u"VIZor.chm").Get(), 3200, 2), S_OK);
  EXPECT_EQ(help->ShowCompanionTopic(nullptr, 3200), E_INVALIDARG);
  help->set_failing(true);
  EXPECT_EQ(help->ShowTopic(Bstr(u"VIZor.chm").Get(), 3201, 2), E_FAIL);
  // Only the one successful request is kept: the null companion topic was rejected and the failing
  // ShowTopic left no entry.
  ASSERT_EQ(help->requests().size(), 1u);
  EXPECT_EQ(help->requests()[0].file, "VIZor.chm");
  EXPECT_EQ(help->requests()[0].topic, 3200);
}

TEST_F(FrameworkTest, NotifierRefreshesViewsAndNeverCallsExtensions) {
  std::unique_ptr<Framework> framework;
  ASSERT_EQ(Framework::Create({}, &framework), S_OK);
  ComPtr<TestNode> node = MakeNode(u"Before");
  ASSERT_EQ(framework->navigator()->AddNode(Unk(node)), S_OK);
  // The label changes after the node was added, so seeing "After" below shows the notifications
  // made the navigator refresh its view of the node.
  node->label = u"After";

  ComPtr<IGdxExtPropNotify> notifier;
  ASSERT_EQ(ComQuery(framework->extension_notifier(), &notifier), S_OK);
  GUID object = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_EQ(notifier->PropChanged(&object, 3), S_OK);
  EXPECT_EQ(notifier->ObjectDeleted(&object), S_OK);
  EXPECT_EQ(framework->navigator()->Find(node->id)->label, u"After");
  // The node answers IGdxExtPropNotify, and must not hear its own notification again.
  EXPECT_EQ(node->prop_notifications, 0);
  // Shutdown removes every node from the navigator.
  framework->Shutdown();
  EXPECT_EQ(framework->navigator()->node_count(), 0u);
}

TEST_F(FrameworkTest, SecuritySettingsKeepTheAuthenticationMode) {
  // Mode 0 is set before and after because the mode is process-wide. Mode 3 is refused and leaves
  // the earlier 2 in place, which both readers then report.
  SetHostAuthenticationMode(0);
  ComPtr<IZARSecuritySettings> settings;
  ASSERT_EQ(CoCreateInstance(CLSID_ZARSecuritySettings, nullptr, CLSCTX_INPROC_SERVER,
                             IidOf<IZARSecuritySettings>(), settings.ReleaseAndGetVoidAddress()),
            S_OK);
  ComPtr<IZARSecuritySettings2> settings2;
  ASSERT_EQ(settings.As(&settings2), S_OK);
  EXPECT_EQ(settings2->SetAuthenticationMode(2), S_OK);
  EXPECT_EQ(settings2->SetAuthenticationMode(3), E_INVALIDARG);
  LONG mode = 0;
  ASSERT_EQ(settings->GetAuthenticationMode(&mode), S_OK);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(HostAuthenticationMode(), 2);
  SetHostAuthenticationMode(0);
}

}  // namespace
