// Why a node or the manager does not offer a command, told from the facts its enabling rule
// reads: the login, damage found in the data set, the security provider, the check-out of the
// store item and its holder, the object's own rule, and the login user's right as the manager's
// permission query answers it. Every "not available" message of the command line takes its
// reason from here, so that they all say the same thing in the same words.
#pragma once

#include <string>

#include "apps/gatrix-host/framework_session.h"
#include "host/data_set_item.h"

// The check-out of the item that a command needs.
enum class CheckOutNeed {
  kNone,
  kHeldHere,       // held by the login user on this machine
  kFree,           // held by nobody (to take it)
  kUndoable,       // held by the login user anywhere, or by another user and the right is held
  kNotElsewhere,   // held by nobody or by the login user on this machine
};

// The object's own rule, when the caller found that it is what refuses the command.
enum class ObjectRule {
  kNone,
  kBuiltInGroup,         // never renamed or deleted
  kBuiltInUser,          // never renamed or deleted
  kEveryoneGroup,        // nobody leaves it
  kAdministratorStays,   // the built-in administrator never leaves the administrators group
  kAssignedAlready,      // the group is assigned to the part already
  kNotAssigned,          // the group is not assigned to the part
  kFixedGroup,           // the group is fixed to the part
  kAdminGroupAssigned,   // the administrators group stays assigned to the project
};

// How a rule treats the built-in administrator, for whom the manager names no current user.
enum class NamelessUser {
  kLacks,  // the rule finds no user, so no right
  kHolds,  // the rule counts every right as granted
  kAsked,  // the rule asks the permission query all the same
};

struct RightNeed {
  const char* area = "Melcor";  // the product area's display name (idl/perm_areas.h)
  const char* name = nullptr;   // the right's name in its set's type information; null: none
  NamelessUser nameless = NamelessUser::kLacks;
};

struct OfferNeeds {
  bool online = false;            // login state 2
  bool intact = false;            // no damage found in the data set
  bool windows_accounts = false;  // the security provider is Windows accounts
  CheckOutNeed check_out = CheckOutNeed::kHeldHere;
  // The store item whose check-out counts, and how a message names it.
  std::string item_folder = kDataSetItemFolder;
  std::string item_name = kDataSetItemName;
  const char* item_text = "the data set";
  ObjectRule object = ObjectRule::kNone;
  std::string object_name;  // what the object rule concerns, as the command was given it
  // Every edit through the navigator needs the right to edit access control.
  RightNeed right = {"Melcor", "EditGatrix", NamelessUser::kLacks};
};

// The first need in the order above that the facts do not meet, as a clause for a message;
// empty when they meet every one (the rule then refused for a reason of its own).
std::string UnmetNeed(const OfferNeeds& needs);

// UnmetNeed, else `otherwise`.
std::string NotOfferedReason(const OfferNeeds& needs,
                             const char* otherwise = "its node does not offer it");

// What the root node's data-set command `command` (navigator_walk.h) needs.
OfferNeeds RootCommandNeeds(LONG command);
// What the navigator command `command` of `node` needs: the check-out here and the right to edit
// access control, and for a rename or delete the rule of a built-in object or membership that
// the node shows.
OfferNeeds NodeCommandNeeds(FrameworkView& view, LONG node, LONG command);
// What the change-password command of the user node `user_node` needs: the right to change
// one's own password or everyone's, and unless the users are Windows accounts no check-out
// elsewhere.
OfferNeeds PasswordChangeNeeds(FrameworkView& view, LONG user_node);

// "gatrix-host: COMMAND is not available[ for WHERE]: REASON" on stderr.
void ReportNotOffered(const std::string& command, const std::string& where,
                      const OfferNeeds& needs);
// For a command the node took and then refused (S_FALSE): "gatrix-host: WHAT was not done: "
// with the unmet need, else "(refused or not confirmed)".
void ReportNotDone(const std::string& what, const OfferNeeds& needs);
