#include "users_groups/membership_changes.h"

namespace {

// Every object of the extension runs on the host's one user-interface thread.
uint64_t membership_changes = 0;
uint64_t user_name_changes = 0;

}  // namespace

uint64_t MembershipChangeCount() { return membership_changes; }

void NoteMembershipChange() { ++membership_changes; }

uint64_t UserNameChangeCount() { return user_name_changes; }

void NoteUserNameChange() { ++user_name_changes; }
