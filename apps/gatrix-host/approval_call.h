// The approval call that `esig-approve` and `esig-external` end with: the groups from the
// command's positionals, the excluded user from --exclude, a new signature record for the
// signers, then the outcome and the signers printed.
#pragma once

#include <cstddef>

#include "apps/gatrix-host/command.h"
#include "idl/zar_gatrix.h"

// What names an approval of a product: its product type and project, for GetApprovalSignatureEx.
struct ApprovalName {
  BSTR product_type;
  BSTR project;
};

// GROUP1 is positional `first_group`, GROUP2 the one after it when given. With a `name` the call
// is GetApprovalSignatureEx, else GetApprovalSignature. `verifier_comment` (null: none) is
// written into the record first. Answers the exit code.
int CallApproval(IZARGatrix5* manager, const ApprovalName* name, const CommandArgs& args,
                 size_t first_group, BSTR verifier_comment);
