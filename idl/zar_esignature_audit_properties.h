// IZARESignatureAuditProperties: the caller's record of an electronic signature: the verifier's
// comment and, for each of at most two signers, the name with a short and a long comment. The
// approval operations write the signers into it; a host that collects its signers itself hands
// one in filled. Dual, properties in type-library order. Implemented by the host.
#pragma once

#include "platform/automation/idispatch.h"

struct IZARESignatureAuditProperties : IDispatch {
  GATRIX_IID(0x5D5E8C8F, 0x5565, 0x4A75, 0xA4, 0x19, 0x53, 0x90, 0x05, 0x20, 0x63, 0x51);
  virtual HRESULT get_VerifierComment(BSTR* value) = 0;
  virtual HRESULT put_VerifierComment(BSTR value) = 0;
  virtual HRESULT get_signee1Name(BSTR* value) = 0;
  virtual HRESULT put_signee1Name(BSTR value) = 0;
  virtual HRESULT get_signee1ShortComment(BSTR* value) = 0;
  virtual HRESULT put_signee1ShortComment(BSTR value) = 0;
  virtual HRESULT get_signee1LongComment(BSTR* value) = 0;
  virtual HRESULT put_signee1LongComment(BSTR value) = 0;
  virtual HRESULT get_signee2Name(BSTR* value) = 0;
  virtual HRESULT put_signee2Name(BSTR value) = 0;
  virtual HRESULT get_signee2ShortComment(BSTR* value) = 0;
  virtual HRESULT put_signee2ShortComment(BSTR value) = 0;
  virtual HRESULT get_signee2LongComment(BSTR* value) = 0;
  virtual HRESULT put_signee2LongComment(BSTR value) = 0;
};
