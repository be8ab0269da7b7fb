/*
 * Runs the approval signature call on a manager. It makes a fresh signature record and writes the
 * optional verifier comment into it, converts the group positionals and the --exclude option to
 * BSTRs, and picks the Ex call when a product name is given. It then prints the outcome and the
 * signers the record holds.
 */
#include "apps/gatrix-host/approval_call.h"

#include <cstdio>

#include "apps/gatrix-host/result_text.h"
#include "apps/gatrix-host/signature_output.h"
#include "apps/gatrix-host/signature_session.h"
#include "host/esignature_audit_record.h"
#include "platform/automation/utf.h"

int CallApproval(IZARGatrix5* manager, const ApprovalName* name, const CommandArgs& args,
                 size_t first_group, BSTR verifier_comment) {
  ComPtr<ESignatureAuditRecord> record;
  if (HRESULT hr = ESignatureAuditRecord::CreateObject(&record); FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: cannot create the signature record: %s\n",
                 ResultText(hr).c_str());
    return kExitFailed;
  }
  // The comment goes into the record before the call, so the record already holds it when the
  // manager adds the signers.
  if (verifier_comment != nullptr) record->put_VerifierComment(verifier_comment);
  const Bstr group1 = BstrFromUtf8(args.at(first_group));
  // When no second group is given, an empty Bstr is passed in its place.
  const Bstr group2 = args.size() > first_group + 1 ? BstrFromUtf8(args[first_group + 1]) : Bstr();
  const Bstr exclude = OptionBstr(args, "--exclude");
  const HRESULT hr =
      name != nullptr
          ? manager->GetApprovalSignatureEx(name->product_type, name->project, group1.Get(),
                                            group2.Get(), exclude.Get(), record.Get())
          : manager->GetApprovalSignature(group1.Get(), group2.Get(), exclude.Get(),
                                          record.Get());
  // The exit code comes from the call's result alone; the signers are printed whatever that result
  // was.
  const int exit_code = PrintSignatureOutcome(hr);
  PrintSigners(record.Get());
  return exit_code;
}
