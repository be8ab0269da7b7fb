// ZARGatrix's approvals: one or two signatures given in the signer dialogs by members of the
// named groups, or collected by the host itself and handed in beforehand. Whatever the outcome,
// an approval forgets the signers handed in for it.
#include <string>

#include "idl/zar_ac_group_obj.h"
#include "idl/zar_esignature_results.h"
#include "manager/gatrix_manager.h"
#include "manager/list_entries.h"
#include "manager/one_signer_dialog.h"
#include "manager/two_signer_dialog.h"
#include "manager/user_name_view.h"
#include "module/extension_module.h"
#include "module/output_pane.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/resources/module_state.h"
#include "platform/text/ascii_case.h"
#include "platform/text/checked_format.h"
#include "platform/ui/message_box.h"
#include "resources/ids.h"

namespace {

// ESigStatus 0 turns signatures off, and ApprovalSignature then returns S_OK without touching the
// audit object. Status 2 means the host collected the signers itself. Any other nonzero status
// goes to the signer dialogs.
constexpr LONG kSignaturesOff = 0;
constexpr LONG kExternalSignatures = 2;

// One signer's values as the signature record holds them.
struct SignerValues {
  Bstr name;
  Bstr short_comment;
  Bstr long_comment;
};

using Getter = HRESULT (IZARESignatureAuditProperties::*)(BSTR*);
using Putter = HRESULT (IZARESignatureAuditProperties::*)(BSTR);
// Member pointers choosing signer slot 1 or slot 2 of a signature record, so that ReadSigner and
// WriteSigner serve both signers.
struct SignerFields {
  Getter get_name, get_short, get_long;
  Putter put_name, put_short, put_long;
};
constexpr SignerFields kSigner1Fields = {
    &IZARESignatureAuditProperties::get_signee1Name,
    &IZARESignatureAuditProperties::get_signee1ShortComment,
    &IZARESignatureAuditProperties::get_signee1LongComment,
    &IZARESignatureAuditProperties::put_signee1Name,
    &IZARESignatureAuditProperties::put_signee1ShortComment,
    &IZARESignatureAuditProperties::put_signee1LongComment};
constexpr SignerFields kSigner2Fields = {
    &IZARESignatureAuditProperties::get_signee2Name,
    &IZARESignatureAuditProperties::get_signee2ShortComment,
    &IZARESignatureAuditProperties::get_signee2LongComment,
    &IZARESignatureAuditProperties::put_signee2Name,
    &IZARESignatureAuditProperties::put_signee2ShortComment,
    &IZARESignatureAuditProperties::put_signee2LongComment};

// The getters' results are not checked. An incomplete signer is turned away later by
// AcceptsExternalSigner, for example when its long comment is empty.
SignerValues ReadSigner(IZARESignatureAuditProperties* record, const SignerFields& fields) {
  SignerValues values;
  (record->*fields.get_name)(values.name.Out());
  (record->*fields.get_short)(values.short_comment.Out());
  (record->*fields.get_long)(values.long_comment.Out());
  return values;
}

// Copies one signer into the caller's record. The put results are ignored, so a signer counts as
// written once the call returns.
void WriteSigner(IZARESignatureAuditProperties* record, const SignerFields& fields,
                 const SignerValues& values) {
  (record->*fields.put_name)(values.name.Get());
  (record->*fields.put_short)(values.short_comment.Get());
  (record->*fields.put_long)(values.long_comment.Get());
}

// Shorthand for loading a resource string by id.
std::string Text(int id) { return LoadResourceString(id); }

}  // namespace

// ---- IZARGatrix3 ----

HRESULT ZARGatrix::GetApprovalSignature(BSTR group1, BSTR group2, BSTR exclude_user,
                                        IZARESignatureAuditProperties* audit) {
  // Forwards with a null product type and project. The external-mode match and the clearing of
  // handed-in signers happen in GetApprovalSignatureEx.
  return GetApprovalSignatureEx(nullptr, nullptr, group1, group2, exclude_user, audit);
}

// ---- IZARGatrix5 ----

HRESULT ZARGatrix::GetApprovalSignatureEx(BSTR product_type, BSTR project, BSTR group1,
                                          BSTR group2, BSTR exclude_user,
                                          IZARESignatureAuditProperties* audit) {
  // The scope is held for the whole call, so the resource strings and dialogs below are loaded
  // under the extension module's state.
  ModuleStateScope scope(ExtensionModuleState());
  const HRESULT hr = NothingThrown([&] {
    return ApprovalSignature(product_type, project, group1, group2, exclude_user, audit);
  });
  // Runs whatever the result was (signed, refused, cancelled or failed), so signers handed in by
  // the host serve at most one approval.
  ClearExternalAuditInfo();
  return hr;
}

// The host hands in its signers before calling GetApprovalSignatureEx with the same product type
// and project. Passing three nulls just forgets any stored signers.
HRESULT ZARGatrix::SetESigExternalAuditInfo(BSTR product_type, BSTR project,
                                            IZARESignatureAuditProperties* audit) {
  ModuleStateScope scope(ExtensionModuleState());
  if (product_type == nullptr && project == nullptr && audit == nullptr) {
    ClearExternalAuditInfo();
    return S_OK;
  }
  // Asked again for the same approval, the host keeps the signers it handed in first.
  if (!external_audit_info_.audit || !StoredApprovalIs(product_type, project)) {
    // Example: after (P, X, A), a call with (P, X, B) keeps A, while (Q, X, B) replaces it with B.
    // A null audit for a different approval also replaces the stored one, leaving nothing to sign
    // with.
    external_audit_info_.audit = audit;
  }
  // The product type and project are copied on every call, even when the stored audit object is
  // kept.
  external_audit_info_.product_type = product_type ? Bstr(UnitsOf(product_type)) : Bstr();
  external_audit_info_.project = project ? Bstr(UnitsOf(project)) : Bstr();
  return S_OK;
}

// Both the product type and the project must match, compared ignoring ASCII case.
bool ZARGatrix::StoredApprovalIs(BSTR product_type, BSTR project) const {
  return EqualsIgnoringAsciiCase(external_audit_info_.product_type.View(),
                                 UnitsOf(product_type)) &&
         EqualsIgnoringAsciiCase(external_audit_info_.project.View(), UnitsOf(project));
}

bool ZARGatrix::GroupExists(BSTR name) {
  ComPtr<IZARACGroupObj> found;
  // An empty name is refused before any lookup, and only S_OK from FindGroupByName counts as
  // found.
  return SysStringLen(name) != 0 && FindGroupByName(name, &found) == S_OK;
}

void ZARGatrix::ShowApprovalError(const std::string& reason) {
  // With no UI the box is skipped, but the caller still returns its error code.
  if (no_ui_) return;
  MessageBox(owner_window_, FormatResourceText(Text(IDS_ESIG_ERROR_TEXT), {reason}),
             Text(IDS_ESIG_ERROR_CAPTION), MB_OK | MB_ICONERROR);
}

HRESULT ZARGatrix::ApprovalSignature(BSTR product_type, BSTR project, BSTR group1, BSTR group2,
                                     BSTR exclude_user, IZARESignatureAuditProperties* audit) {
  // Read before the settings checks, so the provider query runs even when signatures turn out to
  // be off.
  const bool windows_identity = UsesWindowsIdentity();
  ComPtr<IZARGatrixProperties> settings(ActiveSettings());
  if (!settings) return E_NOTIMPL;
  LONG status = kSignaturesOff;
  if (HRESULT hr = settings->get_ESigStatus(&status); FAILED(hr)) return hr;
  if (status == kSignaturesOff) return S_OK;
  LONG level = 0;
  // Only levels 1 and 2 exist. Any other value, or a failed read, gives E_FAIL without any
  // message.
  if (FAILED(settings->get_ApprovalLevel(&level)) || (level != 1 && level != 2)) return E_FAIL;

  // Every reason that no signature can be given is told before anybody is asked to sign.
  std::string error;
  // Checks run in order and only the first failure is reported. Group 2 is checked only when the
  // level is 2, so at level 1 an empty group2 is accepted.
  if (!GroupExists(group1)) {
    error = FormatResourceText(Text(IDS_ESIG_GROUP_MISSING), {"1"});
  } else if (level == 2 && !GroupExists(group2)) {
    error = FormatResourceText(Text(IDS_ESIG_GROUP_MISSING), {"2"});
  } else if (audit == nullptr) {
    error = Text(IDS_ESIG_NO_AUDIT_OBJECT);
  }
  if (!error.empty()) {
    ShowApprovalError(error);
    return ZAR_E_CANNOT_SIGN;
  }

  // Only status 2 takes the handed-in signers; every other nonzero status opens a dialog.
  if (status == kExternalSignatures) {
    return ExternalApproval(level, product_type, project, group1, group2, exclude_user, audit);
  }
  return DialogApproval(settings.Get(), level, windows_identity, group1, group2, exclude_user,
                        audit);
}

// A handed-in signer is accepted only if all of these hold: it is not the special administrator,
// its long comment is non-empty, it is not exclude_user (ignoring ASCII case), it exists as a
// user, and IsUserInGroup returns exactly S_OK.
bool ZARGatrix::AcceptsExternalSigner(BSTR name, BSTR long_comment, BSTR group,
                                      BSTR exclude_user) {
  ComPtr<IZARACUserObj> user;
  // No dialog offers the special administrator, so neither may a host.
  if (IsSpecialAdministrator(UnitsOf(name)) || SysStringLen(long_comment) == 0 ||
      EqualsIgnoringAsciiCase(UnitsOf(name), UnitsOf(exclude_user))) {
    return false;
  }
  if (FAILED(GetZARUserObj(name, user.GetAddressOf())) || !user) return false;
  return IsUserInGroup(name, group) == S_OK;
}

HRESULT ZARGatrix::ExternalApproval(LONG level, BSTR product_type, BSTR project, BSTR group1,
                                    BSTR group2, BSTR exclude_user,
                                    IZARESignatureAuditProperties* audit) {
  ComPtr<IZARESignatureAuditProperties> stored(external_audit_info_.audit);
  // Nothing is written unless signers were stored for this same product type and project.
  if (!stored || !StoredApprovalIs(product_type, project)) return ZAR_E_SIGNERS_NOT_SATISFIED;
  const SignerValues signer1 = ReadSigner(stored.Get(), kSigner1Fields);
  if (!AcceptsExternalSigner(signer1.name.Get(), signer1.long_comment.Get(), group1,
                             exclude_user)) {
    return ZAR_E_SIGNERS_NOT_SATISFIED;
  }
  // Signer 1 is written before level 2 is even looked at, so a refused signer 2 still leaves
  // signer 1 in the caller's record.
  WriteSigner(audit, kSigner1Fields, signer1);
  // At level 1 the stored signer 2 is never read.
  if (level != 2) return S_OK;
  const SignerValues signer2 = ReadSigner(stored.Get(), kSigner2Fields);
  // Two signatures are two people; signer 1 stays written when signer 2 is refused.
  if (EqualsIgnoringAsciiCase(signer2.name.View(), signer1.name.View()) ||
      !AcceptsExternalSigner(signer2.name.Get(), signer2.long_comment.Get(), group2,
                             exclude_user)) {
    return ZAR_E_SIGNERS_NOT_SATISFIED;
  }
  WriteSigner(audit, kSigner2Fields, signer2);
  return S_OK;
}

HRESULT ZARGatrix::DialogApproval(IZARGatrixProperties* settings, LONG level,
                                  bool windows_identity, BSTR group1, BSTR group2,
                                  BSTR exclude_user, IZARESignatureAuditProperties* audit) {
  Bstr prompt;
  Bstr comments1;
  Bstr comments2;
  // Both signers' comment data are read even at level 1. A failure on either read stops the
  // approval before any dialog opens.
  if (HRESULT hr = settings->get_ApprovalPrompt(prompt.Out()); FAILED(hr)) return hr;
  if (HRESULT hr = settings->GetApprovalPromptRawData(1, comments1.Out()); FAILED(hr)) return hr;
  if (HRESULT hr = settings->GetApprovalPromptRawData(2, comments2.Out()); FAILED(hr)) return hr;

  // The dialogs get the manager as an IZARGatrix, reached through IZARGatrix6.
  IZARGatrix* self = static_cast<IZARGatrix6*>(this);
  const std::string excluded = Utf8FromBstr(exclude_user);
  if (level == 1) {
    OneSignerDlg dialog(self, windows_identity, Utf8FromBstr(prompt.Get()),
                        Utf8FromBstr(comments1.Get()), excluded, audit, group1);
    // Only IDOK counts as signed; any other end of the dialog is reported as unsigned.
    if (dialog.DoModal() == IDOK) return S_OK;
    return ReportUnsignedApproval(dialog);
  }
  TwoSignerDlg dialog(self, windows_identity, Utf8FromBstr(prompt.Get()),
                      Utf8FromBstr(comments1.Get()), Utf8FromBstr(comments2.Get()), excluded,
                      audit, group1, group2);
  if (dialog.DoModal() == IDOK) return S_OK;
  return ReportUnsignedApproval(dialog);
}

// A same-signer refusal takes precedence over the dialog's error text. A locked dialog gives "not
// given" and ZAR_E_CANNOT_SIGN; otherwise it gives "cancelled" and ZAR_E_SIGNATURE_CANCELLED.
HRESULT ZARGatrix::ReportUnsignedApproval(const SignerDlgBase& dialog) {
  // The pane is up before any box, so the outcome's line lands where the person already looks.
  const OutputPane pane = OutputPane::Open(host_framework_.Get());
  pane.Show();
  if (dialog.same_signer()) {
    ShowApprovalError(Text(IDS_ESIG_SAME_SIGNER));
  } else if (!dialog.error_text().empty()) {
    ShowApprovalError(FormatResourceText(Text(IDS_ESIG_NO_SIGNER), {dialog.error_text()}));
  }
  pane.Write(Text(dialog.locked() ? IDS_ESIG_NOT_GIVEN : IDS_ESIG_CANCELLED));
  return dialog.locked() ? ZAR_E_CANNOT_SIGN : ZAR_E_SIGNATURE_CANCELLED;
}
