// ESignatureAuditRecord, the host's record of an electronic signature: the verifier's comment
// and each signer's name with a short and a long comment. The host fills one for signers it
// collected itself, or hands an empty one to an approval, which writes the signers into it.
#pragma once

#include "idl/zar_esignature_audit_properties.h"
#include "platform/automation/bstr.h"
#include "platform/automation/dispatch_table.h"
#include "platform/com/com_object.h"

class ESignatureAuditRecord final
    : public ComObject<ESignatureAuditRecord,
                       DualDispatch<ESignatureAuditRecord, IZARESignatureAuditProperties>,
                       Also<IZARESignatureAuditProperties, IDispatch>> {
 public:
  static constexpr bool kAggregatable = false;

  static DispatchEntries<ESignatureAuditRecord> DispatchMembers();

  // Getters hand out new BSTRs (null when unset); setters copy.
  HRESULT get_VerifierComment(BSTR* value) override;
  HRESULT put_VerifierComment(BSTR value) override;
  HRESULT get_signee1Name(BSTR* value) override;
  HRESULT put_signee1Name(BSTR value) override;
  HRESULT get_signee1ShortComment(BSTR* value) override;
  HRESULT put_signee1ShortComment(BSTR value) override;
  HRESULT get_signee1LongComment(BSTR* value) override;
  HRESULT put_signee1LongComment(BSTR value) override;
  HRESULT get_signee2Name(BSTR* value) override;
  HRESULT put_signee2Name(BSTR value) override;
  HRESULT get_signee2ShortComment(BSTR* value) override;
  HRESULT put_signee2ShortComment(BSTR value) override;
  HRESULT get_signee2LongComment(BSTR* value) override;
  HRESULT put_signee2LongComment(BSTR value) override;

 private:
  Bstr verifier_comment_;
  Bstr signee1_name_;
  Bstr signee1_short_comment_;
  Bstr signee1_long_comment_;
  Bstr signee2_name_;
  Bstr signee2_short_comment_;
  Bstr signee2_long_comment_;
};
