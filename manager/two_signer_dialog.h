// The two-signer dialog of an approval: signer 1 signs first (button 1100), then signer 2, who
// must be another person, signs with OK; the dialog writes both signatures into the caller's
// record.
#pragma once

#include <string>

#include "manager/signer_dialog_base.h"

class TwoSignerDlg : public SignerDlgBase {
 public:
  static constexpr UINT kTemplateId = 216;
  static constexpr size_t kPromptScrollLines = 3;
  static constexpr UINT kSigner2List = 1106;
  static constexpr UINT kSigner2Comments = 1099;
  static constexpr UINT kSigner2Authority = 1047;
  static constexpr UINT kSigner2Password = 1093;
  static constexpr UINT kSigner2FreeComment = 1097;
  static constexpr UINT kSignFirst = 1100;

  TwoSignerDlg(IZARGatrix* manager, bool windows_identity, std::string prompt,
               std::string comments1, std::string comments2, std::string excluded_user,
               IZARESignatureAuditProperties* audit, BSTR group1, BSTR group2,
               HWND parent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  void OnSelChange(UINT id) override;
  void OnClicked(UINT id) override;
  void OnOK() override;

 private:
  void SignFirst();
  // Whether the entry's user is the person who signed first.
  bool IsFirstSigner(IZARACUserObj* user) const;
  void EnableSigner(const Signer& signer, bool enable);

  std::string comments1_;
  std::string comments2_;
  Bstr group1_;
  Bstr group2_;
  bool first_signed_ = false;
  std::vector<GUID> first_signer_guids_;
  Signer first_{kSigner1List, kSigner1Comments, kSigner1Authority, kSigner1Password,
                kSigner1FreeComment, {}, {}, {}, {}};
  Signer second_{kSigner2List, kSigner2Comments, kSigner2Authority, kSigner2Password,
                 kSigner2FreeComment, {}, {}, {}, {}};
};
