// Module-state scopes: the innermost scope's resource handle serves resource calls made with a
// null module, and leaving a scope restores the state around it.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <thread>

#include "platform/resources/module_state.h"
#include "platform/resources/string_resources.h"
#include "tests/support/bin_path.h"

namespace {

// Fake handles: the scopes only carry them, nothing dereferences them.
HINSTANCE FakeHandle(uintptr_t n) { return reinterpret_cast<HINSTANCE>(n); }

TEST(ModuleState, ScopesNestAndRestore) {
  ModuleState* process = AfxGetModuleState();
  const HINSTANCE process_handle = AfxGetResourceHandle();
  ModuleState outer{FakeHandle(0x10)};
  ModuleState inner{FakeHandle(0x20)};
  {
    ModuleStateScope outer_scope(&outer);
    EXPECT_EQ(AfxGetModuleState(), &outer);
    EXPECT_EQ(AfxGetResourceHandle(), FakeHandle(0x10));
    {
      ModuleStateScope inner_scope(&inner);
      EXPECT_EQ(AfxGetResourceHandle(), FakeHandle(0x20));
      inner.resource_handle = FakeHandle(0x30);  // the scope reads the state, not a copy
      EXPECT_EQ(AfxGetResourceHandle(), FakeHandle(0x30));
      {
        ModuleStateScope again(&outer);  // a module called back from another keeps its state
        EXPECT_EQ(AfxGetResourceHandle(), FakeHandle(0x10));
      }
      EXPECT_EQ(AfxGetResourceHandle(), FakeHandle(0x30));
    }
    EXPECT_EQ(AfxGetResourceHandle(), FakeHandle(0x10));
  }
  EXPECT_EQ(AfxGetModuleState(), process);
  EXPECT_EQ(AfxGetResourceHandle(), process_handle);
}

TEST(ModuleState, EachThreadHasItsOwnStack) {
  ModuleState state{FakeHandle(0x40)};
  ModuleStateScope scope(&state);
  HINSTANCE seen_by_other = FakeHandle(1);
  std::thread other([&] { seen_by_other = AfxGetModuleState() == &state ? FakeHandle(2) : nullptr; });
  other.join();
  EXPECT_EQ(seen_by_other, nullptr);
  EXPECT_EQ(AfxGetResourceHandle(), FakeHandle(0x40));
}

TEST(ModuleState, NullModuleLoadsFromTheCurrentResourceHandle) {
  HMODULE language = LoadLibrary(BinPath("Gatrix.ENU").c_str());
  ASSERT_NE(language, nullptr);
  std::string text;
  {
    ModuleState extension{language};
    ModuleStateScope scope(&extension);
    EXPECT_TRUE(LoadString(nullptr, 1000, &text));
    EXPECT_EQ(text, "Access Control");
  }
  // Outside the scope the process state has no resource module.
  EXPECT_FALSE(LoadString(nullptr, 1000, &text));
  EXPECT_EQ(text, "");
  FreeLibrary(language);
}

}  // namespace
