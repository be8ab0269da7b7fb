/*
 * Explains in one clause why a command was not offered or not carried out. An OfferNeeds lists
 * what the command requires. UnmetNeed checks those needs in a fixed order: online login, intact
 * data set, Windows accounts, check-out state, the object's own rule, then a right. It returns the
 * first need that is not met as text, or empty when all are met. RootCommandNeeds,
 * NodeCommandNeeds and PasswordChangeNeeds build the needs for the root's data-set commands, for
 * rename and delete on labels the node keeps, and for password changes. The Report functions print
 * the result to stderr.
 */
#include "apps/gatrix-host/offer_reason.h"

#include <cstdio>

#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/manager_status.h"
#include "apps/gatrix-host/navigator_walk.h"
#include "apps/gatrix-host/record_text.h"
#include "host/framework.h"
#include "host/gdx_local.h"
#include "hostapi/gdx_connect.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/gdx_storage.h"
#include "idl/gatrix_classes.h"
#include "idl/perm_areas.h"
#include "idl/zar_ac_group.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_ac_group_shadow.h"
#include "idl/zar_ac_user.h"
#include "idl/zar_ac_user_obj.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_gatrix_priv.h"
#include "idl/zar_guid_identification.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"
#include "platform/com/runtime.h"
#include "platform/text/ascii_case.h"

namespace {

// The manager the host started, found as its nodes find it.
ComPtr<IUnknown> RunningManager(GdxLocal* login) {
  // Stays null when there is no login or the extension is not found; every clause below accepts a
  // null manager.
  ComPtr<IUnknown> manager;
  if (login != nullptr) {
    static_cast<IGdxExtensions*>(login)->FindGdxExtension(CLSID_ZARGatrix,
                                                          manager.GetAddressOf());
  }
  return manager;
}

std::string CurrentUserName(IUnknown* manager) {
  ComPtr<IZARGatrix_Priv> priv;
  Bstr user;
  // The name is empty when the private interface is missing, and empty names get their own
  // handling in RightClause and PasswordChangeNeeds.
  if (SUCCEEDED(ComQuery(manager, &priv))) priv->GetCurrentUser(user.Out());
  return Utf8FromBstr(user.Get());
}

std::string LoginClause(GdxLocal* login) {
  LONG state = kGdxLoggedOut;
  Bstr user, server, alias;
  if (login != nullptr) login->GetLoginState(&state, user.Out(), server.Out(), alias.Out());
  // An empty clause means the need is met.
  if (state == kGdxLoggedInOnline) return {};
  if (state == kGdxLoggedInOffline) {
    return "the login is disconnected (login state 3); it needs the online login (2)";
  }
  return "nobody is logged in";
}

std::string ProviderClause(IUnknown* manager) {
  ComPtr<IZARGatrix_Priv> priv;
  // Defaults to the own user list, so a manager without the private interface gets the non-Windows
  // clause.
  int type = kAuthTypeOwnUserList;
  Bstr shown;
  if (SUCCEEDED(ComQuery(manager, &priv))) {
    priv->GetSecurityProvider2(&type);
    priv->GetSecurityProvider(shown.Out());
  }
  if (type == kAuthTypeWindows) return {};
  return "the users are not Windows accounts (the security provider is " +
         QuotedField(Utf8FromBstr(shown.Get())) + ")";
}

struct CheckOutFacts {
  // kCheckOutNoState is kept when the store lookup fails, and HeldClause then reports that the
  // state cannot be read.
  LONG state = kCheckOutNoState;
  std::string holder;
  std::string machine;
};

CheckOutFacts ReadCheckOut(GdxLocal* login, const OfferNeeds& needs) {
  CheckOutFacts facts;
  if (login == nullptr) return facts;
  StoreItemRecord record;
  const HRESULT hr = login->store().FindItem(needs.item_folder, needs.item_name, &record);
  // A missing item in the store counts as not checked out.
  if (hr == GDX_E_ITEMNOTFOUND) {
    facts.state = kGdxNotCheckedOut;
  } else if (SUCCEEDED(hr)) {
    facts.state = login->store().CheckOutStateOf(record);
    // Missing holder fields become empty strings.
    facts.holder = record.holder_user.value_or("");
    facts.machine = record.holder_machine.value_or("");
  }
  return facts;
}

// The clause for a state the need does not take.
std::string HeldClause(const OfferNeeds& needs, const CheckOutFacts& facts) {
  const std::string item = needs.item_text;
  switch (facts.state) {
    case kGdxNotCheckedOut:
      return item + " is not checked out";
    case kGdxCheckedOutByMe:
      return "you hold " + item + " already";
    case kGdxCheckedOutByMeElsewhere:
      return "you hold " + item + " on another machine (" + EscapeField(facts.machine) + ")";
    case kGdxCheckedOutByOther:
      return item + " is held by " + EscapeField(facts.holder);
    default:
      return "the check-out state of " + item + " cannot be read";
  }
}

bool CheckOutTaken(CheckOutNeed need, LONG state) {
  switch (need) {
    case CheckOutNeed::kNone: return true;
    case CheckOutNeed::kHeldHere: return state == kGdxCheckedOutByMe;
    case CheckOutNeed::kFree: return state == kGdxNotCheckedOut;
    // Undo accepts any held state: held here, held by me elsewhere, or held by another user.
    case CheckOutNeed::kUndoable:
      return state == kGdxCheckedOutByMe || state == kGdxCheckedOutByMeElsewhere ||
             state == kGdxCheckedOutByOther;
    case CheckOutNeed::kNotElsewhere:
      // Accepts a data set that is free or held on this machine, and refuses one held by me
      // elsewhere or by another user.
      return state == kGdxNotCheckedOut || state == kGdxCheckedOutByMe;
  }
  // Reached only for a value outside the enum, which counts as not met.
  return false;
}

std::string ObjectClause(const OfferNeeds& needs) {
  const std::string name = QuotedField(needs.object_name);
  switch (needs.object) {
    case ObjectRule::kNone: return {};
    case ObjectRule::kBuiltInGroup: return name + " is a built-in group, never renamed or deleted";
    case ObjectRule::kBuiltInUser: return name + " is a built-in user, never renamed or deleted";
    case ObjectRule::kEveryoneGroup: return name + " is the everyone group, which nobody leaves";
    case ObjectRule::kAdministratorStays:
      return "the built-in administrator never leaves the administrators group";
    case ObjectRule::kAssignedAlready: return name + " is assigned to the part already";
    case ObjectRule::kNotAssigned: return name + " is not assigned to the part";
    case ObjectRule::kFixedGroup: return name + " is fixed to the part";
    case ObjectRule::kAdminGroupAssigned:
      return "the administrators group stays assigned to the project";
  }
  return {};
}

const PermArea* AreaNamed(const char* name) {
  for (const PermArea& area : kPermAreas) {
    // Finds the area by display name, ignoring ASCII case. An unknown name gives null, and
    // RightClause then treats the need as met.
    if (EqualsIgnoringAsciiCase(name, area.display_name)) return &area;
  }
  return nullptr;
}

// The right's row in the set, as the host's inspector lists it: its display name and value.
bool ReadRightRow(IUnknown* set, const char* right, std::string* shown, bool* granted) {
  ComPtr<IDispatch> object;
  ComPtr<PropertyInspector> inspector;
  // A null set, or an inspector that cannot show the object, answers false so that the caller
  // falls back.
  if (set == nullptr || FAILED(ComQuery(set, &object)) ||
      FAILED(PropertyInspector::CreateObject(&inspector)) ||
      FAILED(inspector->ShowObject(object.Get(), nullptr, -1))) {
    return false;
  }
  bool found = false;
  for (const PropertyInspector::Property& row : inspector->all_properties()) {
    // Rows are matched by their type name and reported under their display name.
    if (!EqualsIgnoringAsciiCase(row.type_name, Utf8ToUtf16(right))) continue;
    *shown = Utf16ToUtf8(row.name);
    *granted = row.has_value && row.value.Get()->vt == VT_BOOL &&
               row.value.Get()->boolVal != VARIANT_FALSE;
    found = true;
    break;
  }
  inspector->Shutdown();
  return found;
}

std::string RightClause(IUnknown* manager, const RightNeed& need) {
  // A need with no right name requires no right.
  if (need.name == nullptr) return {};
  const PermArea* area = AreaNamed(need.area);
  if (area == nullptr) return {};
  const std::string user = CurrentUserName(manager);
  // Under kHolds, a user with no name holds every right.
  if (user.empty() && need.nameless == NamelessUser::kHolds) return {};
  ComPtr<IZARGatrix> gatrix;
  ComPtr<IUnknown> set;
  bool granted = false;
  std::string shown;
  // Under kAsked, the manager is asked for a user with no name through a null name.
  if ((!user.empty() || need.nameless == NamelessUser::kAsked) &&
      SUCCEEDED(ComQuery(manager, &gatrix))) {
    GUID iid = area->iid;
    const Bstr name = user.empty() ? Bstr() : BstrFromUtf8(user);
    // On failure the set stays null, so ReadRightRow fails and the fallback below runs.
    if (FAILED(gatrix->GetPerms(name.Get(), &iid, set.GetAddressOf()))) set.Reset();
  }
  if (!ReadRightRow(set.Get(), need.name, &shown, &granted)) {
    // No set to ask: the right's name is read from an empty set of the area.
    granted = false;
    bool unused = false;
    ComPtr<IUnknown> blank;
    // The display name comes from a blank object of the area's class, or failing that from the
    // right's own name.
    if (FAILED(CoCreateInstance(area->clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                blank.ReleaseAndGetVoidAddress())) ||
        !ReadRightRow(blank.Get(), need.name, &shown, &unused)) {
      shown = need.name;
    }
  }
  if (granted) return {};
  // A user with no name is reported as the built-in administrator.
  return EscapeField(user.empty() ? std::string(kBuiltInAdministrator) : user) +
         " does not hold the right " + QuotedField(shown) + " (" + area->display_name + ")";
}

// A record node keeps its label, while the data set is held here, only for a built-in name.
bool KeepsLabel(FrameworkView& view, LONG node) {
  ComPtr<IUnknown> object;
  ComPtr<IZARNavigatorLabelEdit> edit;
  // allow starts at 1, so only an explicit S_OK with allow set to 0 counts as keeping the label.
  LONG allow = 1;
  return SUCCEEDED(view.navigator.GetNode(view.tab, node, object.GetAddressOf())) &&
         SUCCEEDED(ComQuery(object.Get(), &edit)) && edit->CanEditLabel(node, &allow) == S_OK &&
         allow == 0;
}

template <typename Node, typename Record>
bool RecordGuidOf(FrameworkView& view, LONG node, HRESULT (Node::*get)(Record**), GUID* guid) {
  ComPtr<IUnknown> object;
  ComPtr<Node> shown;
  ComPtr<Record> record;
  ComPtr<IZARGUIDIdentification> identity;
  return SUCCEEDED(view.navigator.GetNode(view.tab, node, object.GetAddressOf())) &&
         SUCCEEDED(ComQuery(object.Get(), &shown)) &&
         SUCCEEDED((shown.Get()->*get)(record.GetAddressOf())) &&
         SUCCEEDED(ComQuery(record.Get(), &identity)) && SUCCEEDED(identity->GetGUID(guid));
}

// A membership keeps its label for both built-in groups; of the administrators group only the
// built-in administrator's membership stays.
ObjectRule MembershipRule(FrameworkView& view, LONG membership) {
  ComPtr<IZARGatrix> gatrix;
  GUID group{}, admin_group{}, user{}, admin{};
  const auto shown = view.navigator.Find(membership);
  // Any lookup that fails gives no rule, and so no clause.
  if (!shown || FAILED(ComQuery(view.manager, &gatrix)) ||
      !RecordGuidOf(view, membership, &IZARACGroupShadow_Priv::GetGroupObject, &group) ||
      FAILED(gatrix->GetAdminGroupGuid(&admin_group))) {
    return ObjectRule::kNone;
  }
  // A membership in any group other than the administrators group is reported as the everyone
  // group's.
  if (group != admin_group) return ObjectRule::kEveryoneGroup;
  const bool administrator =
      RecordGuidOf(view, shown->parent, &IZARACUser_Priv::GetUserObject, &user) &&
      SUCCEEDED(gatrix->GetAdminGuid(&admin)) && user == admin;
  return administrator ? ObjectRule::kAdministratorStays : ObjectRule::kNone;
}

}  // namespace

std::string UnmetNeed(const OfferNeeds& needs) {
  GdxLocal* login = RunningLogin();
  const ComPtr<IUnknown> manager = RunningManager(login);
  if (needs.online) {
    if (std::string clause = LoginClause(login); !clause.empty()) return clause;
  }
  if (needs.intact && ManagerFoundDamage(manager.Get())) return "the data set was found damaged";
  if (needs.windows_accounts) {
    if (std::string clause = ProviderClause(manager.Get()); !clause.empty()) return clause;
  }
  // With no check-out need the store is not read, and the facts are set to a state that
  // CheckOutTaken accepts.
  const CheckOutFacts facts = needs.check_out == CheckOutNeed::kNone
                                  ? CheckOutFacts{kGdxNotCheckedOut, {}, {}}
                                  : ReadCheckOut(login, needs);
  if (!CheckOutTaken(needs.check_out, facts.state)) return HeldClause(needs, facts);
  if (std::string clause = ObjectClause(needs); !clause.empty()) return clause;
  // Another user's check-out is undone only with the right to override it.
  if (needs.check_out == CheckOutNeed::kUndoable && facts.state == kGdxCheckedOutByOther) {
    const std::string clause =
        RightClause(manager.Get(), {"Melcor", "OverrideCheckout", needs.right.nameless});
    // An empty clause means the override right is held, so the undo is met. This branch returns
    // before needs.right is checked.
    return clause.empty() ? clause : HeldClause(needs, facts) + " and " + clause;
  }
  return RightClause(manager.Get(), needs.right);
}

std::string NotOfferedReason(const OfferNeeds& needs, const char* otherwise) {
  std::string reason = UnmetNeed(needs);
  // Uses the fallback text when every need is met, so the caller always has a reason to print.
  return reason.empty() ? otherwise : reason;
}

OfferNeeds RootCommandNeeds(LONG command) {
  // The root node counts every right as granted to the built-in administrator.
  OfferNeeds needs;
  needs.online = true;
  needs.intact = true;
  // The root treats a user with no name as holding every right.
  needs.right.nameless = NamelessUser::kHolds;
  switch (command) {
    case kCommandCheckOut:
      needs.check_out = CheckOutNeed::kFree;
      break;
    case kCommandCheckIn:
      needs.right.name = nullptr;
      break;
    case kCommandUndoCheckOut:
      needs.check_out = CheckOutNeed::kUndoable;
      needs.right.name = nullptr;
      break;
    // Other root commands need only the online login.
    default:
      needs.intact = false;
      needs.check_out = CheckOutNeed::kNone;
      needs.right.name = nullptr;
      break;
  }
  return needs;
}

OfferNeeds NodeCommandNeeds(FrameworkView& view, LONG node, LONG command) {
  OfferNeeds needs;
  // Only rename and delete have object rules; every other command needs nothing.
  if (command != kCommandRename && command != kCommandDelete) return needs;
  if (!KeepsLabel(view, node)) return needs;
  needs.object_name = Utf16ToUtf8(NodeLabel(view.navigator, node));
  if (NodeAnswers(view.navigator, view.tab, node, IidOf<IZARACGroupShadow>())) {
    needs.object = MembershipRule(view, node);
  } else if (NodeAnswers(view.navigator, view.tab, node, IidOf<IZARACGroup>())) {
    needs.object = ObjectRule::kBuiltInGroup;
  } else if (NodeAnswers(view.navigator, view.tab, node, IidOf<IZARACUser>())) {
    needs.object = ObjectRule::kBuiltInUser;
  }
  return needs;
}

OfferNeeds PasswordChangeNeeds(FrameworkView& view, LONG user_node) {
  OfferNeeds needs;
  ComPtr<IZARGatrix_Priv> priv;
  int type = kAuthTypeOwnUserList;
  if (SUCCEEDED(ComQuery(view.manager, &priv))) priv->GetSecurityProvider2(&type);
  // Windows accounts need no check-out. The own user list needs a data set that is not held
  // elsewhere.
  needs.check_out = type == kAuthTypeWindows ? CheckOutNeed::kNone : CheckOutNeed::kNotElsewhere;
  const std::string current = CurrentUserName(view.manager);
  // The node is the user's own when its label equals the current user's name, ignoring ASCII case.
  // An empty name never matches.
  const bool own = !current.empty() &&
                   EqualsIgnoringAsciiCase(NodeLabel(view.navigator, user_node),
                                           Utf8ToUtf16(current));
  needs.right = {"Melcor", own ? "ChangePassword" : "ChangeAllPasswords", NamelessUser::kAsked};
  return needs;
}

void ReportNotOffered(const std::string& command, const std::string& where,
                      const OfferNeeds& needs) {
  // An empty `where` leaves out the " for " part. For example, this prints "gatrix-host: X is not
  // available: REASON".
  std::fprintf(stderr, "gatrix-host: %s is not available%s%s: %s\n", command.c_str(),
               where.empty() ? "" : " for ", where.c_str(), NotOfferedReason(needs).c_str());
}

void ReportNotDone(const std::string& what, const OfferNeeds& needs) {
  const std::string reason = UnmetNeed(needs);
  // An empty reason is replaced by a general note that the command was refused or not confirmed.
  std::fprintf(stderr, "gatrix-host: %s was not done%s%s\n", what.c_str(),
               reason.empty() ? " (refused or not confirmed)" : ": ", reason.c_str());
}
