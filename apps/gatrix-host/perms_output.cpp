/*
 * Turns the outcome of a permission query into output. E_NOINTERFACE prints `no permissions`, and
 * any other failure, or a set without IDispatch, goes to stderr. Otherwise a PropertyInspector
 * shows the set's dispatch interface, and the properties it read are printed before the inspector
 * is shut down.
 */
#include "apps/gatrix-host/perms_output.h"

#include <cstdio>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/property_lines.h"
#include "apps/gatrix-host/result_text.h"
#include "host/inspector.h"
#include "platform/com/com_ptr.h"

int PrintPermissionQuery(const char* command, HRESULT hr, IUnknown* set) {
  if (hr == E_NOINTERFACE) {
    std::puts("no permissions");
    return kExitDone;
  }
  ComPtr<IDispatch> dispatch;
  // A success that brings a null set leaves `dispatch` empty, so it is reported below as a failed
  // query with E_NOINTERFACE, not as `no permissions`.
  if (SUCCEEDED(hr) && set != nullptr) ComQuery(set, &dispatch);
  if (FAILED(hr) || !dispatch) {
    std::fprintf(stderr, "gatrix-host: %s: the permission query failed: %s\n", command,
                 ResultText(FAILED(hr) ? hr : E_NOINTERFACE).c_str());
    return kExitFailed;
  }
  ComPtr<PropertyInspector> inspector;
  if (FAILED(PropertyInspector::CreateObject(&inspector)) ||
      FAILED(inspector->ShowObject(dispatch.Get(), nullptr, 1))) {
    std::fprintf(stderr, "gatrix-host: %s: the set's type information could not be read\n",
                 command);
    return kExitFailed;
  }
  PrintPropertyLines(inspector->all_properties());
  inspector->Shutdown();
  return kExitDone;
}
