// The one-signer dialog of an approval: a member of the signers' group chooses himself, types
// his password and a comment, and the dialog writes his signature into the caller's record.
#pragma once

#include <string>

#include "manager/signer_dialog_base.h"

class OneSignerDlg : public SignerDlgBase {
 public:
  static constexpr UINT kTemplateId = 215;
  // The prompt gets a scroll bar from this many lines on.
  static constexpr size_t kPromptScrollLines = 4;

  OneSignerDlg(IZARGatrix* manager, bool windows_identity, std::string prompt,
               std::string comments, std::string excluded_user,
               IZARESignatureAuditProperties* audit, BSTR group, HWND parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  void OnSelChange(UINT id) override;
  void OnOK() override;

 private:
  std::string comments_;
  Bstr group_;
  Signer signer_{kSigner1List, kSigner1Comments, kSigner1Authority, kSigner1Password,
                 kSigner1FreeComment, {}, {}, {}, {}};
};
