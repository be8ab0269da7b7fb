// Module-wide counts of the changes that can change whom a group's members are: a member joining
// or leaving a group's Users node, or a group joining or leaving the list or taking other parts;
// and of the changes of a user record's name. The group list keeps its indexes of members by
// GUID and by name only while the counts stand where they stood when it built them.
#pragma once

#include <cstdint>

uint64_t MembershipChangeCount();
void NoteMembershipChange();

uint64_t UserNameChangeCount();
void NoteUserNameChange();
