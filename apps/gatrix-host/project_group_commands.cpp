// The data-set groups a host project is restricted to, through the project's Groups node as a
// person works it in the host: `project-groups` lists its group nodes, `assign` picks the group
// from the node's context menu, `unassign` deletes a group node, `project-perms` asks the node
// for a user's rights, and the groups are exchanged as XML files through the node's own XML
// form. Changes go through the project session's check-out and commit.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/navigator_walk.h"
#include "apps/gatrix-host/offer_reason.h"
#include "apps/gatrix-host/outside_files.h"
#include "apps/gatrix-host/perms_output.h"
#include "apps/gatrix-host/project_session.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_guid_identification.h"
#include "platform/automation/safearray.h"
#include "platform/automation/utf.h"
#include "platform/automation/variant.h"
#include "platform/com/com_ptr.h"
#include "platform/xml/xml_document.h"
#include "platform/xml/xml_dom.h"

namespace {

// The Groups node's add menu: one item per group, for the first this many (the menu's limit).
constexpr LONG kCommandFirstAddGroup = 51301;
constexpr LONG kMostAddGroupItems = 1024;

constexpr FileLimit kGroupsFileLimit = {kXmlMaxDocumentBytes, "a project groups file may hold",
                                        "the limit for a project groups file"};

std::string Quoted(const std::string& text) { return "\"" + EscapeField(text) + "\""; }

int PrintGroupNodes(ProjectView& view) {
  for (LONG node : ProjectGroupNodes(view)) {
    const std::string line = EscapeField(NodeLabel(view.framework.navigator, node)) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? kExitDone : kExitFailed;
}

// The group nodes the Groups node holds, borrowed from `groups`, which keeps them; false when
// they cannot be read.
bool HeldGroupNodes(ProjectView& view, Variant* groups, std::vector<IUnknown*>* nodes) {
  if (FAILED(view.groups->GetGroups(groups->Get()))) return false;
  if ((*groups)->vt == VT_UNKNOWN) {
    nodes->push_back((*groups)->punkVal);
  } else if ((*groups)->vt == (VT_ARRAY | VT_UNKNOWN)) {
    LONG low = 0;
    LONG high = -1;
    SafeArrayGetLBound((*groups)->parray, 1, &low);
    SafeArrayGetUBound((*groups)->parray, 1, &high);
    for (LONG i = low; i <= high; ++i) {
      IUnknown* node = nullptr;
      if (FAILED(SafeArrayGetElement((*groups)->parray, &i, &node))) return false;
      nodes->push_back(node);
      // The array keeps its own reference for as long as `groups` lives.
      if (node != nullptr) node->Release();
    }
  }
  return true;
}

// Puts the group nodes a restore loaded below the Groups node, as a host shows a reloaded list;
// false when one cannot be shown.
bool ShowLoadedGroupNodes(ProjectView& view) {
  Variant groups;
  std::vector<IUnknown*> nodes;
  if (!HeldGroupNodes(view, &groups, &nodes)) return false;
  for (IUnknown* unknown : nodes) {
    ComPtr<IZARACGroupNode> node;
    if (FAILED(ComQuery(unknown, &node)) ||
        FAILED(node->AddToNavigator(kProjectTab, view.groups_node, nullptr))) {
      return false;
    }
  }
  return true;
}

// The GUID of the group a group node of the project shows; false when it cannot be read.
bool GroupNodeGuid(IUnknown* shown, GUID* guid) {
  ComPtr<IZARACGroupNode> node;
  ComPtr<IZARACGroupObj> group;
  ComPtr<IZARGUIDIdentification> identity;
  return SUCCEEDED(ComQuery(shown, &node)) &&
         SUCCEEDED(node->GetGroupObject(group.GetAddressOf())) &&
         SUCCEEDED(ComQuery(group.Get(), &identity)) && SUCCEEDED(identity->GetGUID(guid));
}

// The GUIDs of the groups the Groups node holds.
std::vector<GUID> HeldGroupGuids(ProjectView& view) {
  Variant groups;
  std::vector<IUnknown*> nodes;
  std::vector<GUID> guids;
  HeldGroupNodes(view, &groups, &nodes);
  for (IUnknown* node : nodes) {
    GUID guid{};
    if (GroupNodeGuid(node, &guid)) guids.push_back(guid);
  }
  return guids;
}

// The text of every group element of a project groups file, in document order, read as the
// Groups node reads it: the element's first child. The element's name is the file format's.
std::vector<std::u16string> GroupEntryTexts(IUnknown* document) {
  std::vector<std::u16string> texts;
  ComPtr<IXMLDOMNode> root;
  ComPtr<IXMLDOMNodeList> elements;
  LONG length = 0;
  if (FAILED(ComQuery(document, &root)) ||
      FAILED(root->getElementsByTagName(Bstr(u"Group").Get(), elements.GetAddressOf())) ||
      !elements || FAILED(elements->get_length(&length))) {
    return texts;
  }
  for (LONG i = 0; i < length; ++i) {
    ComPtr<IXMLDOMNode> element;
    ComPtr<IXMLDOMNode> text;
    Variant value;
    if (elements->get_item(i, element.GetAddressOf()) != S_OK || !element) break;
    if (element->get_firstChild(text.GetAddressOf()) == S_OK && text &&
        SUCCEEDED(text->get_nodeValue(value.Get())) && value->vt == VT_BSTR) {
      texts.emplace_back(value->bstrVal, SysStringLen(value->bstrVal));
    } else {
      texts.emplace_back();
    }
  }
  return texts;
}

// Names on stderr each entry of the file that the Groups node dropped while loading it: one that
// is no GUID, or whose GUID is no group's.
void ReportDroppedEntries(const char* command, ProjectView& view, IUnknown* document) {
  const std::vector<GUID> held = HeldGroupGuids(view);
  for (const std::u16string& text : GroupEntryTexts(document)) {
    const std::optional<GUID> guid = ParseGuid(text);
    if (guid && std::find(held.begin(), held.end(), *guid) != held.end()) continue;
    std::fprintf(stderr, "gatrix-host: %s: the entry %s was dropped: %s\n", command,
                 QuotedField(Utf16ToUtf8(text)).c_str(),
                 guid ? "it names no group" : "it is no GUID");
  }
}

LONG AssignedGroupNode(ProjectView& view, const std::string& group) {
  return ChildLabelled(view.framework.navigator, kProjectTab, view.groups_node,
                       IidOf<IZARACGroupNode>(), Utf8ToUtf16(group));
}

// What a project group command needs besides the project's check-out, which the session
// takes: the right to edit the project list, and for a removal a group other than the
// administrators group.
OfferNeeds ProjectGroupNeeds(ProjectView& view, LONG node, LONG id) {
  OfferNeeds needs;
  needs.check_out = CheckOutNeed::kNone;
  needs.right = {"Melcor", "EditProjectList", NamelessUser::kAsked};
  ComPtr<IUnknown> object;
  ComPtr<IZARACGroupNodeParent> parent;
  GUID guid{};
  if (id == kCommandDelete &&
      SUCCEEDED(view.framework.navigator.GetNode(kProjectTab, node, object.GetAddressOf())) &&
      GroupNodeGuid(object.Get(), &guid) && SUCCEEDED(ComQuery(view.groups, &parent)) &&
      parent->IsAdminGroup(&guid) == S_OK) {
    needs.object = ObjectRule::kAdminGroupAssigned;
  }
  return needs;
}

// Sends a command the node enables; false after a message naming `item` when it does not, or
// when the node refuses or fails it.
bool ClickProjectCommand(ProjectView& view, const char* command, LONG node, LONG id,
                         const std::string& item) {
  bool enabled = false;
  const HRESULT hr = ClickCommand(view.framework.navigator, kProjectTab, node, id, &enabled);
  if (!enabled) {
    ReportNotOffered(command, item, ProjectGroupNeeds(view, node, id));
    return false;
  }
  if (hr != S_OK) {
    std::fprintf(stderr, "gatrix-host: %s: %s was refused%s%s\n", command, item.c_str(),
                 FAILED(hr) ? ": " : "", FAILED(hr) ? ResultText(hr).c_str() : "");
    return false;
  }
  return true;
}

}  // namespace

int RunProjectGroupsCommand(const HostOptions& options, const CommandArgs& args) {
  return RunOnProject(options, {"project-groups", false}, args.at(0), PrintGroupNodes);
}

int RunAssignCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "assign";
  const std::string& group = args.at(1);
  return RunOnProject(options, {kName, true}, args.at(0), [&](ProjectView& view) {
    if (AssignedGroupNode(view, group) != 0) {
      std::fprintf(stderr, "gatrix-host: %s: %s is assigned to the project already\n", kName,
                   Quoted(group).c_str());
      return kExitFailed;
    }
    const LONG command = MenuCommandFor(view.framework.navigator, view.groups_node,
                                        kCommandFirstAddGroup, kMostAddGroupItems,
                                        Utf8ToUtf16(group));
    if (command == 0) {
      std::fprintf(stderr, "gatrix-host: %s: no group named %s\n", kName, Quoted(group).c_str());
      return kExitFailed;
    }
    if (!ClickProjectCommand(view, kName, view.groups_node, command,
                             "the menu item " + Quoted(group))) {
      return kExitFailed;
    }
    if (AssignedGroupNode(view, group) == 0) {
      std::fprintf(stderr, "gatrix-host: %s: %s was not assigned\n", kName,
                   Quoted(group).c_str());
      return kExitFailed;
    }
    return kExitDone;
  });
}

int RunUnassignCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "unassign";
  const std::string& group = args.at(1);
  return RunOnProject(options, {kName, true}, args.at(0), [&](ProjectView& view) {
    const LONG node = AssignedGroupNode(view, group);
    if (node == 0) {
      std::fprintf(stderr, "gatrix-host: %s: %s is not assigned to the project\n", kName,
                   Quoted(group).c_str());
      return kExitFailed;
    }
    if (!ClickProjectCommand(view, kName, node, kCommandDelete,
                             "removing " + Quoted(group))) {
      return kExitFailed;
    }
    if (view.framework.navigator.Find(node)) {
      std::fprintf(stderr, "gatrix-host: %s: %s was not removed\n", kName, Quoted(group).c_str());
      return kExitFailed;
    }
    return kExitDone;
  });
}

int RunProjectPermsCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "project-perms";
  const std::optional<PermArea> area = FindPermArea(kName, args.at(2));
  if (!area) return kExitUsage;
  return RunOnProject(options, {kName, false}, args.at(0), [&](ProjectView& view) {
    GUID iid = area->iid;
    ComPtr<IUnknown> set;
    HRESULT hr = view.groups->GetPermsForUser(BstrFromUtf8(args.at(1)).Get(), &iid,
                                              set.GetAddressOf());
    // A project without groups gives nobody rights, as a user in no group has none.
    if (hr == S_FALSE) hr = E_NOINTERFACE;
    return PrintPermissionQuery(kName, hr, set.Get());
  });
}

int RunExportProjectGroupsCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "export-project-groups";
  const std::string& path = args.at(1);
  return RunOnProject(options, {kName, false}, args.at(0), [&](ProjectView& view) {
    ComPtr<IUnknown> document;
    std::string text;
    HRESULT hr = CreateXmlDocument(document.GetAddressOf());
    if (SUCCEEDED(hr)) hr = view.groups->SaveXML(document.Get());
    if (SUCCEEDED(hr)) hr = SerializeXmlDocument(document.Get(), &text);
    if (FAILED(hr)) {
      std::fprintf(stderr, "gatrix-host: %s: the groups cannot be written as XML: %s\n", kName,
                   ResultText(hr).c_str());
      return kExitFailed;
    }
    std::string error;
    if (!WriteOutsideFile(path, std::vector<uint8_t>(text.begin(), text.end()), &error)) {
      std::fprintf(stderr, "gatrix-host: %s: %s\n", kName, error.c_str());
      return kExitFailed;
    }
    return kExitDone;
  });
}

int RunImportProjectGroupsCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "import-project-groups";
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadOutsideFile(args.at(1), kGroupsFileLimit, &bytes, &error)) {
    std::fprintf(stderr, "gatrix-host: %s: %s\n", kName, error.c_str());
    return kExitFailed;
  }
  ComPtr<IUnknown> document;
  if (HRESULT hr = ParseXmlDocument(bytes.data(), bytes.size(), document.GetAddressOf());
      FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: %s: %s is no project groups file: %s\n", kName,
                 EscapeField(args.at(1)).c_str(), ResultText(hr).c_str());
    return kExitFailed;
  }
  return RunOnProject(options, {kName, true}, args.at(0), [&](ProjectView& view) {
    // Like a restore, the whole list is replaced at once and no change is audited: the host
    // asks the node itself whether this user may change the list.
    ComPtr<IZARACGroupNodeParent> parent;
    if (FAILED(ComQuery(view.groups, &parent)) || parent->CanAddDeleteGroups() != S_OK) {
      ReportNotOffered(kName, "", ProjectGroupNeeds(view, view.groups_node, 0));
      return kExitFailed;
    }
    if (HRESULT hr = view.groups->LoadXML(document.Get()); FAILED(hr)) {
      std::fprintf(stderr, "gatrix-host: %s: the groups were not loaded: %s\n", kName,
                   ResultText(hr).c_str());
      return kExitFailed;
    }
    if (!ShowLoadedGroupNodes(view)) {
      std::fprintf(stderr, "gatrix-host: %s: the loaded groups could not be shown\n", kName);
      return kExitFailed;
    }
    ReportDroppedEntries(kName, view, document.Get());
    return PrintGroupNodes(view);
  });
}
