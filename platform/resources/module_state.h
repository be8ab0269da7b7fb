// Module states: which resource module serves the resource calls of the code running now. A
// module switches to its own state for the length of a call (`ModuleStateScope`), so that its
// menus, strings and dialogs come from its language library and not from its caller's.
#pragma once

#include "platform/modules/module.h"

struct ModuleState {
  HINSTANCE resource_handle = nullptr;
};

// Each shared object that includes this header gets its own hidden state, as each has its own
// resource library.
__attribute__((visibility("hidden"))) inline ModuleState g_this_module_state;

__attribute__((visibility("hidden"))) inline ModuleState* ThisModuleState() {
  return &g_this_module_state;
}

// Makes `state` the current one on this thread until the scope ends; scopes nest.
class ModuleStateScope {
 public:
  explicit ModuleStateScope(ModuleState* state);
  ~ModuleStateScope();
  ModuleStateScope(const ModuleStateScope&) = delete;
  ModuleStateScope& operator=(const ModuleStateScope&) = delete;

 private:
  ModuleState* previous_;  // the state the scope put aside; scopes nest strictly
};

// The innermost state of this thread; the process's own state when no scope is open.
ModuleState* AfxGetModuleState();

// The current state's resource handle: what resource calls with a null module use.
HINSTANCE AfxGetResourceHandle();
