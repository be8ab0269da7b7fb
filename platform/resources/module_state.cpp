#include "platform/resources/module_state.h"

namespace {

// The state seen outside every scope: the host's, in effect.
ModuleState g_process_state;

// Scopes run on the thread that calls into a module, so each thread has its own innermost state;
// the scopes themselves keep the ones put aside. Every call into the extension opens a scope, so
// this is a plain pointer in the static TLS block (the library is loaded with the program).
__attribute__((tls_model("initial-exec"))) thread_local ModuleState* t_current = nullptr;

}  // namespace

ModuleStateScope::ModuleStateScope(ModuleState* state) : previous_(t_current) {
  t_current = state != nullptr ? state : &g_process_state;
}

ModuleStateScope::~ModuleStateScope() { t_current = previous_; }

ModuleState* AfxGetModuleState() { return t_current != nullptr ? t_current : &g_process_state; }

HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->resource_handle; }
