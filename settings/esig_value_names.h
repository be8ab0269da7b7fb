// The names under which the audit trail and the inspector show the values of the e-signature
// settings: one text per known value, the unknown-value text for any other.
#pragma once

#include <string>

#include "platform/com/types.h"

// ApprovalLevel: 1 one approver, 2 two approvers.
std::string ApprovalLevelName(LONG level);
// DefaultESigType: 0 to 3.
std::string ESigTypeName(LONG type);
// ESigStatus: 0 off, 1 signatures by dialog, 2 external signatures.
std::string ESigStatusName(LONG status);
// An approval's action bit: 1 check-in, 2 destroy.
std::string ApprovalActionName(LONG action_bit);
