// `parts`, `add-part NAME`: the host's library parts. `part-groups PART`: the groups the part
// shows below itself and the rights the current user has on it. `part-assign PART GROUP` and
// `part-unassign PART GROUP`: the item of the part's add or remove sub-menu, picked as a person
// does once the part enables it; done when the host stored the data the part published.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/host_store.h"
#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/menu_text.h"
#include "apps/gatrix-host/offer_reason.h"
#include "apps/gatrix-host/part_session.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "host/framework_command_ui.h"
#include "hostapi/command.h"
#include "hostapi/library_part_item.h"
#include "idl/gatrix_classes.h"
#include "platform/automation/utf.h"
#include "platform/com/runtime.h"
#include "platform/text/ascii_case.h"

namespace {

// The part's sub-menus: one item per group for the first groups, within each sub-menu's range of
// command ids.
constexpr LONG kCommandFirstAddGroup = 40002;
// The remove sub-menu's ids begin right after the add range: 40002 + 1025 = 41027, so adding uses
// 40002 through 41026.
constexpr LONG kCommandFirstRemoveGroup = 41027;
// The width of each sub-menu's id range, passed to FindMenuCommand.
constexpr LONG kMostGroupItems = 1025;

// One record line per part: its name and library GUID. Callers rely on the final flush for the
// exit code, not on this return value.
bool PrintPartLine(const LibraryPart& part) {
  const std::string line = RecordLine({part.name, FormatGuid(part.library)});
  return std::fwrite(line.data(), 1, line.size(), stdout) == line.size();
}

// The command of the group's item in the part's context menu; 0 after a message.
LONG GroupCommand(PartView& view, const char* command, LONG first, const std::string& group) {
  // The menu is fetched fresh each time; anything but S_OK from GetContextMenu counts as no menu.
  ComPtr<IZARPartNode> node;
  HMENU menu = nullptr;
  if (FAILED(ComQuery(view.part, &node)) || node->GetContextMenu(0, &menu) != S_OK) {
    std::fprintf(stderr, "gatrix-host: %s: the part shows no menu\n", command);
    return 0;
  }
  // The group is matched by its item text within this sub-menu's id range; only the id is kept, so
  // the menu handle is destroyed at once.
  const LONG found = FindMenuCommand(menu, first, kMostGroupItems, Utf8ToUtf16(group));
  DestroyMenu(menu);
  if (found == 0) {
    std::fprintf(stderr, "gatrix-host: %s: the part's menu has no group named %s\n", command,
                 QuotedField(group).c_str());
  }
  return found;
}

// Asks for the command's UI state the way a menu would; any failed step, or an enabled value of 0,
// counts as not enabled.
bool CommandEnabled(IZARCommand* target, LONG command) {
  ComPtr<IUnknown> state;
  ComPtr<IHostCommandState> read;
  LONG enabled = 0, checked = 0;
  return SUCCEEDED(target->OnUpdateCommandUI(command, state.GetAddressOf())) &&
         SUCCEEDED(ComQuery(state.Get(), &read)) &&
         SUCCEEDED(read->GetState(&enabled, &checked)) && enabled != 0;
}

// What the part's add or remove item for `group` needs: the part held here, the right to edit
// its group list, and the group shown below the part (not fixed to it) or not shown.
OfferNeeds PartGroupNeeds(PartView& view, const std::string& group, bool adding) {
  // Starts from the data set's defaults; the lines below point the check-out and the right at the
  // part's store item, so messages name the part.
  OfferNeeds needs;
  needs.item_folder = Utf16ToUtf8(kLibraryPartFolder);
  needs.item_name = Utf16ToUtf8(LibraryPartItemName(view.record.library));
  needs.item_text = "the part";
  needs.right = {"Kelvane", "EditGroupList", NamelessUser::kAsked};
  needs.object_name = group;
  // Before the shown groups are looked at, adding assumes no object rule refuses it, and removing
  // assumes the group is not assigned.
  needs.object = adding ? ObjectRule::kNone : ObjectRule::kNotAssigned;
  // Names are compared ignoring ASCII case. A shown group turns adding into kAssignedAlready. For
  // removing it gives kFixedGroup when fixed, else kNone, which leaves the refusal to the other
  // needs. Example: removing a group the part does not show keeps kNotAssigned.
  for (const LibraryPartSite::Item& item : view.site.items()) {
    ComPtr<IZARPartNode> node;
    ComPtr<IZARPartItem> shown;
    Bstr name;
    if (FAILED(ComQuery(item.object.Get(), &node)) || FAILED(ComQuery(item.object.Get(), &shown)) ||
        FAILED(node->GetName(name.Out())) ||
        !EqualsIgnoringAsciiCase(name.View(), Utf8ToUtf16(group))) {
      continue;
    }
    if (adding) {
      needs.object = ObjectRule::kAssignedAlready;
    } else {
      needs.object = shown->IsFixed() == S_OK ? ObjectRule::kFixedGroup : ObjectRule::kNone;
    }
  }
  return needs;
}

// Shared by part-assign and part-unassign; `first` picks the sub-menu, and its equality with the
// add range's first id is what marks the change as adding.
int ChangePartGroups(const HostOptions& options, const CommandArgs& args, const char* command,
                     LONG first, const char* change) {
  // `true` makes this a change, so the part's store item is checked out before the part opens.
  return RunWithPart(options, command, args.at(0), true, [&](PartView& view) {
    const LONG id = GroupCommand(view, command, first, args.at(1));
    if (id == 0) return kExitFailed;
    const std::string what =
        std::string(change) + " " + QuotedField(args.at(1)) + " for the part " +
        QuotedField(view.record.name);
    ComPtr<IZARCommand> target;
    // The item is picked only when the part enables it; otherwise the message derives its reason
    // from this group's needs.
    if (FAILED(ComQuery(view.part, &target)) || !CommandEnabled(target.Get(), id)) {
      ReportNotOffered(command, what,
                       PartGroupNeeds(view, args.at(1), first == kCommandFirstAddGroup));
      return kExitFailed;
    }
    // The command's own return is not used; the outcome is read from what the site recorded about
    // the data the part published.
    target->OnCommand(id);
    switch (view.site.data_outcome()) {
      case LibraryPartSite::DataOutcome::kCommitted:
        return kExitDone;
      case LibraryPartSite::DataOutcome::kRefused:
        std::fprintf(stderr, "gatrix-host: %s: the host refused the part's data for %s\n",
                     command, what.c_str());
        return kExitFailed;
      case LibraryPartSite::DataOutcome::kFailed:
        std::fprintf(stderr, "gatrix-host: %s: the part's data for %s was not stored: %s\n",
                     command, what.c_str(), ResultText(view.site.data_result()).c_str());
        return kExitFailed;
      // The part stored no data, so control falls through to the "was not done" message.
      case LibraryPartSite::DataOutcome::kNone:
        break;
    }
    std::fprintf(stderr, "gatrix-host: %s: %s was not done\n", command, what.c_str());
    return kExitFailed;
  });
}

int ListParts(const HostOptions& options) {
  ComPtr<GdxLocal> local;
  std::string error;
  if (!OpenHostStore(options, StoreUse::kRead, &local, &error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return kExitFailed;
  }
  std::vector<LibraryPart> parts;
  // The store is shut down before anything prints, on success and failure alike.
  const HRESULT hr = LibraryParts(local->store().database()).ListParts(&parts);
  local->Shutdown();
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: parts: %s\n", ResultText(hr).c_str());
    return kExitFailed;
  }
  // Individual line writes are not checked; the exit code rests on the final flush.
  for (const LibraryPart& part : parts) PrintPartLine(part);
  return std::fflush(stdout) == 0 ? kExitDone : kExitFailed;
}

int AddPart(const HostOptions& options, const std::string& name) {
  static constexpr char kName[] = "add-part";
  ComPtr<GdxLocal> local;
  std::string error;
  if (!OpenHostStore(options, StoreUse::kWrite, &local, &error)) {
    std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
    return kExitFailed;
  }
  LibraryPart added;
  const HRESULT hr = LibraryParts(local->store().database()).AddPart(name, &added);
  local->Shutdown();
  // A taken name gets its own message instead of a result code.
  if (hr == STG_E_FILEALREADYEXISTS) {
    std::fprintf(stderr, "gatrix-host: %s: a part has the name %s\n", kName,
                 QuotedField(name).c_str());
    return kExitFailed;
  }
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: %s: %s\n", kName, ResultText(hr).c_str());
    return kExitFailed;
  }
  PrintPartLine(added);
  return std::fflush(stdout) == 0 ? kExitDone : kExitFailed;
}

}  // namespace

int RunPartsCommand(const HostOptions& options, const CommandArgs&) {
  // Not logged in, the list is read without touching anything else of the home.
  if (!LogsIn(options)) return ListParts(options);
  // Logged in, the same listing runs through RunLoggedIn with the options it passes on.
  return RunLoggedIn(options, ListParts);
}

int RunAddPartCommand(const HostOptions& options, const CommandArgs& args) {
  // Checked before any login, so an empty name is a usage error whether or not the options log in.
  if (args.at(0).empty()) {
    std::fputs("gatrix-host: add-part: NAME may not be empty\n", stderr);
    return kExitUsage;
  }
  if (!LogsIn(options)) return RefuseWithoutLogin("add-part");
  return RunLoggedIn(options,
                     [&](const HostOptions& logged_in) { return AddPart(logged_in, args.at(0)); });
}

int RunPartGroupsCommand(const HostOptions& options, const CommandArgs& args) {
  static constexpr char kName[] = "part-groups";
  // `false` makes this a read, so the part opens without its check-out.
  return RunWithPart(options, kName, args.at(0), false, [&](PartView& view) {
    // Each shown item prints its name with "fixed" or "-"; a nameless item stops the listing after
    // the earlier lines were already written.
    for (const LibraryPartSite::Item& item : view.site.items()) {
      ComPtr<IZARPartNode> node;
      ComPtr<IZARPartItem> group;
      Bstr name;
      if (FAILED(ComQuery(item.object.Get(), &node)) ||
          FAILED(ComQuery(item.object.Get(), &group)) || FAILED(node->GetName(name.Out()))) {
        std::fprintf(stderr, "gatrix-host: %s: an item of the part has no name\n", kName);
        return kExitFailed;
      }
      // The name's own units are escaped, so that one which is no text shows as it is.
      const std::string line = EscapeField(name.View()) +
                               (group->IsFixed() == S_OK ? "\tfixed\n" : "\t-\n");
      std::fwrite(line.data(), 1, line.size(), stdout);
    }
    ComPtr<IZARPartCreate> evaluate;
    LONG rights = 0;
    // A separate helper instance evaluates the part's rights against the same site and committed
    // data that the opened part uses.
    HRESULT hr = CoCreateInstance(CLSID_ZKACPartHelper, nullptr, CLSCTX_INPROC_SERVER,
                                  IidOf<IZARPartCreate>(), evaluate.ReleaseAndGetVoidAddress());
    if (SUCCEEDED(hr)) {
      hr = evaluate->EvaluatePart(view.record.part, static_cast<IZARPartContainer*>(&view.site),
                                  view.data, &rights);
    }
    if (FAILED(hr)) {
      std::fprintf(stderr, "gatrix-host: %s: the part's rights cannot be told: %s\n", kName,
                   ResultText(hr).c_str());
      return kExitFailed;
    }
    // The rights come back as a single number and print in decimal, as they stand.
    std::printf("rights\t%ld\n", static_cast<long>(rights));
    return std::fflush(stdout) == 0 ? kExitDone : kExitFailed;
  });
}

int RunPartAssignCommand(const HostOptions& options, const CommandArgs& args) {
  return ChangePartGroups(options, args, "part-assign", kCommandFirstAddGroup, "adding");
}

int RunPartUnassignCommand(const HostOptions& options, const CommandArgs& args) {
  return ChangePartGroups(options, args, "part-unassign", kCommandFirstRemoveGroup, "removing");
}
