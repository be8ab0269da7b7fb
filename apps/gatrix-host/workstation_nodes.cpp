#include "apps/gatrix-host/workstation_nodes.h"

#include <cstdio>
#include <vector>

#include "apps/gatrix-host/navigator_walk.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "idl/zar_ac_workstation.h"
#include "idl/zar_ac_workstation_list.h"
#include "idl/zar_ac_workstn_group.h"
#include "platform/automation/utf.h"

LONG FindWorkstationGroupsNode(FrameworkView& view, const char* command) {
  const LONG list =
      FindNodeAnswering(view.navigator, view.tab, 0, IidOf<IZARACWorkstationList>());
  if (list == 0) {
    std::fprintf(stderr, "gatrix-host: %s: the navigator shows no workstation groups\n",
                 command);
  }
  return list;
}

LONG FindWorkstationGroupNode(FrameworkView& view, const char* command,
                              const std::string& name) {
  const LONG list = FindWorkstationGroupsNode(view, command);
  if (list == 0) return 0;
  return FindNamedChild(view, command, list, IidOf<IZARACWorkstnGroup>(), "workstation group",
                        name);
}

LONG FindWorkstationNode(FrameworkView& view, const char* command, const std::string& group,
                         const std::string& name) {
  const LONG parent = FindWorkstationGroupNode(view, command, group);
  if (parent == 0) return 0;
  return FindNamedChild(view, command, parent, IidOf<IZARACWorkstation>(), "workstation", name);
}

int AddNamedChild(FrameworkView& view, const char* command, LONG parent, LONG new_command,
                  REFIID child_iid, const char* kind, const std::string& name) {
  const std::vector<LONG> before = ChildrenAnswering(view.navigator, view.tab, parent, child_iid);
  const std::u16string wanted = Utf8ToUtf16(name);
  HRESULT hr = S_OK;
  const std::string what = "\"" + EscapeField(NodeLabel(view.navigator, parent)) + "\"";
  if (!ClickEnabled(view, command, parent, new_command, wanted, what, &hr)) return kExitFailed;
  const LONG added = NewChildAnswering(view.navigator, view.tab, parent, child_iid, before);
  if (added == 0) {
    std::fprintf(stderr, "gatrix-host: %s: no %s was created: %s\n", command, kind,
                 ResultText(FAILED(hr) ? hr : E_FAIL).c_str());
    return kExitFailed;
  }
  const std::u16string label = NodeLabel(view.navigator, added);
  if (label != wanted) {
    std::fprintf(stderr, "gatrix-host: %s: the name \"%s\" was refused; the new %s is named"
                 " \"%s\"\n",
                 command, EscapeField(name).c_str(), kind, EscapeField(label).c_str());
    return kExitFailed;
  }
  return kExitDone;
}
