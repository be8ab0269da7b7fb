#include "platform/resources/module_state.h"

#include <vector>

namespace {

// The state seen outside every scope: the host's, in effect.
ModuleState g_process_state;

// Scopes run on the thread that calls into a module, so each thread keeps its own stack.
thread_local std::vector<ModuleState*> t_states;

}  // namespace

ModuleStateScope::ModuleStateScope(ModuleState* state) {
  t_states.push_back(state != nullptr ? state : &g_process_state);
}

ModuleStateScope::~ModuleStateScope() { t_states.pop_back(); }

ModuleState* AfxGetModuleState() {
  return t_states.empty() ? &g_process_state : t_states.back();
}

HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->resource_handle; }

void AfxSetResourceHandle(HINSTANCE module) { AfxGetModuleState()->resource_handle = module; }
