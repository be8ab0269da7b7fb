// `esig-approve GROUP1 [GROUP2] [--exclude USER] [--product-type T --project P]
// [--verifier-comment TEXT]`: an approval signed in the manager's signer dialogs.
#include "apps/gatrix-host/approval_call.h"
#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/signature_session.h"

namespace {

constexpr char kName[] = "esig-approve";

}  // namespace

int RunESigApproveCommand(const HostOptions& options, const CommandArgs& args) {
  // An approval of a product is named by both; either alone names none.
  if (args.Has("--product-type") != args.Has("--project")) {
    return SignatureUsageError(kName, "--product-type and --project go together");
  }
  return RunWithSignatures(options, kName, [&](IZARGatrix5* manager) {
    const Bstr product_type = OptionBstr(args, "--product-type");
    const Bstr project = OptionBstr(args, "--project");
    const ApprovalName name = {product_type.Get(), project.Get()};
    const Bstr verifier_comment = OptionBstr(args, "--verifier-comment");
    return CallApproval(manager, args.Has("--project") ? &name : nullptr, args, 0,
                        verifier_comment.Get());
  });
}
