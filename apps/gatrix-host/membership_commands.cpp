// `join USER GROUP` and `leave USER GROUP`: a membership changed through the user node as a
// person does it. Joining is the item of the join pop-up in the node's context menu (the node
// builds the pop-up's items on each right-click and keeps them for the command); leaving is the
// remove command of the membership node below the user. Success is read back from the tree.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/menu_text.h"
#include "apps/gatrix-host/navigator_walk.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "idl/zar_ac_group_shadow.h"
#include "platform/automation/utf.h"

namespace {

// The join pop-up's items: one per group, for the first this many groups (the menu's limit).
constexpr LONG kCommandFirstJoin = 51301;
constexpr LONG kMostJoinItems = 1024;

LONG MembershipNode(FrameworkView& view, LONG user, const std::string& group) {
  return ChildLabelled(view.navigator, view.tab, user, IidOf<IZARACGroupShadow>(),
                       Utf8ToUtf16(group));
}

}  // namespace

int RunJoinCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "join";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG user = FindUserNode(view, kName, args[0]);
    if (user == 0) return kExitFailed;
    const std::string membership = QuotedField(args[0]) + " in " + QuotedField(args[1]);
    if (MembershipNode(view, user, args[1]) != 0) {
      std::fprintf(stderr, "gatrix-host: %s: %s is a member of %s already\n", kName,
                   QuotedField(args[0]).c_str(), QuotedField(args[1]).c_str());
      return kExitFailed;
    }
    const LONG command = MenuCommandFor(view.navigator, user, kCommandFirstJoin, kMostJoinItems,
                                        Utf8ToUtf16(args[1]));
    if (command == 0) {
      std::fprintf(stderr, "gatrix-host: %s: no group named %s\n", kName,
                   QuotedField(args[1]).c_str());
      return kExitFailed;
    }
    HRESULT hr = S_OK;
    if (!ClickEnabled(view, kName, user, command, std::nullopt, membership, &hr)) {
      return kExitFailed;
    }
    if (MembershipNode(view, user, args[1]) == 0) {
      std::fprintf(stderr, "gatrix-host: %s: %s did not join %s%s%s\n", kName,
                   QuotedField(args[0]).c_str(), QuotedField(args[1]).c_str(),
                   FAILED(hr) ? ": " : "", FAILED(hr) ? ResultText(hr).c_str() : "");
      return kExitFailed;
    }
    return kExitDone;
  });
}

int RunLeaveCommand(const HostOptions& options, const CommandArgs& args) {
  constexpr char kName[] = "leave";
  return RunInFramework(options, {kName, true, true}, [&](FrameworkView& view) {
    const LONG user = FindUserNode(view, kName, args[0]);
    if (user == 0) return kExitFailed;
    const LONG membership = MembershipNode(view, user, args[1]);
    if (membership == 0) {
      std::fprintf(stderr, "gatrix-host: %s: %s is no member of %s\n", kName,
                   QuotedField(args[0]).c_str(), QuotedField(args[1]).c_str());
      return kExitFailed;
    }
    HRESULT hr = S_OK;
    if (!ClickEnabled(view, kName, membership, kCommandDelete, std::nullopt,
                      "the membership of " + QuotedField(args[0]) + " in " +
                          QuotedField(args[1]),
                      &hr)) {
      return kExitFailed;
    }
    if (view.navigator.Find(membership)) {
      std::fprintf(stderr, "gatrix-host: %s: %s is still a member of %s%s%s\n", kName,
                   QuotedField(args[0]).c_str(), QuotedField(args[1]).c_str(),
                   FAILED(hr) ? ": " : "", FAILED(hr) ? ResultText(hr).c_str() : "");
      return kExitFailed;
    }
    return kExitDone;
  });
}
