/*
 * Exposes the seven string fields of an electronic-signature record both through vtable accessors
 * and through IDispatch, whose calls reach those accessors through the table built in
 * DispatchMembers. Every accessor copies its field through CopyFieldOut or CopyFieldIn, so a field
 * never set reads as a null BSTR.
 */
#include "host/esignature_audit_record.h"

#include "host/bstr_fields.h"

// The static table is built once. Each entry gives the dispatch id, the name exposed to late-bound
// callers, the property getter and setter, and VT_BSTR as the type; the names are kept exactly as
// written.
DispatchEntries<ESignatureAuditRecord> ESignatureAuditRecord::DispatchMembers() {
  using R = ESignatureAuditRecord;
  using D = DispatchOf<R>;
  // Dispatch ids in type-library order.
  static constexpr DispatchEntry<R> kTable[] = {
      {1, u"VerifierComment", D::Get<&R::get_VerifierComment>, D::Put<&R::put_VerifierComment>,
       nullptr, VT_BSTR},
      {2, u"signee1Name", D::Get<&R::get_signee1Name>, D::Put<&R::put_signee1Name>, nullptr,
       VT_BSTR},
      {3, u"signee1ShortComment", D::Get<&R::get_signee1ShortComment>,
       D::Put<&R::put_signee1ShortComment>, nullptr, VT_BSTR},
      {4, u"signee1LongComment", D::Get<&R::get_signee1LongComment>,
       D::Put<&R::put_signee1LongComment>, nullptr, VT_BSTR},
      {5, u"signee2Name", D::Get<&R::get_signee2Name>, D::Put<&R::put_signee2Name>, nullptr,
       VT_BSTR},
      {6, u"signee2ShortComment", D::Get<&R::get_signee2ShortComment>,
       D::Put<&R::put_signee2ShortComment>, nullptr, VT_BSTR},
      {7, u"signee2LongComment", D::Get<&R::get_signee2LongComment>,
       D::Put<&R::put_signee2LongComment>, nullptr, VT_BSTR},
  };
  // Checks the table at compile time, so a bad entry fails the build rather than a call.
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}

HRESULT ESignatureAuditRecord::get_VerifierComment(BSTR* value) {
  return CopyFieldOut(verifier_comment_, value);
}
// A null BSTR resets the field to unset.
HRESULT ESignatureAuditRecord::put_VerifierComment(BSTR value) {
  return CopyFieldIn(value, &verifier_comment_);
}
HRESULT ESignatureAuditRecord::get_signee1Name(BSTR* value) {
  return CopyFieldOut(signee1_name_, value);
}
HRESULT ESignatureAuditRecord::put_signee1Name(BSTR value) {
  return CopyFieldIn(value, &signee1_name_);
}
HRESULT ESignatureAuditRecord::get_signee1ShortComment(BSTR* value) {
  return CopyFieldOut(signee1_short_comment_, value);
}
HRESULT ESignatureAuditRecord::put_signee1ShortComment(BSTR value) {
  return CopyFieldIn(value, &signee1_short_comment_);
}
HRESULT ESignatureAuditRecord::get_signee1LongComment(BSTR* value) {
  return CopyFieldOut(signee1_long_comment_, value);
}
HRESULT ESignatureAuditRecord::put_signee1LongComment(BSTR value) {
  return CopyFieldIn(value, &signee1_long_comment_);
}
HRESULT ESignatureAuditRecord::get_signee2Name(BSTR* value) {
  return CopyFieldOut(signee2_name_, value);
}
HRESULT ESignatureAuditRecord::put_signee2Name(BSTR value) {
  return CopyFieldIn(value, &signee2_name_);
}
HRESULT ESignatureAuditRecord::get_signee2ShortComment(BSTR* value) {
  return CopyFieldOut(signee2_short_comment_, value);
}
HRESULT ESignatureAuditRecord::put_signee2ShortComment(BSTR value) {
  return CopyFieldIn(value, &signee2_short_comment_);
}
HRESULT ESignatureAuditRecord::get_signee2LongComment(BSTR* value) {
  return CopyFieldOut(signee2_long_comment_, value);
}
HRESULT ESignatureAuditRecord::put_signee2LongComment(BSTR value) {
  return CopyFieldIn(value, &signee2_long_comment_);
}
