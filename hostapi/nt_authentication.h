// The Windows account service: lists domains and accounts, checks and changes passwords and
// answers the password-age rules. The host provides it (NTAuthentication, created in process).
#pragma once

#include "platform/automation/variant.h"

inline constexpr CLSID CLSID_NTAuthentication = {
    0x1FC73875, 0x4A8B, 0x48E2, {0x90, 0x52, 0xF3, 0x5D, 0x00, 0xAC, 0x3E, 0x93}};

struct INTAuthentication : IUnknown {
  GATRIX_IID(0xE31AA212, 0x9EAA, 0x44B8, 0xB1, 0x46, 0x3C, 0x85, 0x13, 0x68, 0xA7, 0x86);
  virtual HRESULT GetLocalName(BSTR* name) = 0;
  virtual HRESULT GetDomainInfo(BSTR* domain, BSTR* server) = 0;
  // S_OK with a SAFEARRAY of BSTR names in `names`; `more` non-zero asks for another call with
  // the same cookie (0 at first).
  virtual HRESULT EnumAccounts(BSTR source, LONG* cookie, LONG* more, VARIANT* names) = 0;
  // 0 when the account may be used.
  virtual HRESULT CheckAccount(BSTR authority, BSTR login) = 0;
  virtual HRESULT ValidateUser(BSTR user, BSTR password, BSTR domain) = 0;
  // Text of the last failed call.
  virtual HRESULT GetLastError(BSTR* text) = 0;
};

struct INTAuthentication2 : INTAuthentication {
  GATRIX_IID(0x059BB836, 0x250C, 0x4331, 0xB8, 0x6D, 0xCF, 0xF1, 0xB4, 0xFC, 0xCD, 0x28);
  // On failure `error_text` (may be empty) and `error_value` (a Win32 code) say why.
  virtual HRESULT ChangePassword(BSTR domain, BSTR user, BSTR old_password, BSTR new_password,
                                 BSTR* error_text, LONG* error_value) = 0;
  // The domain's rules; ages in seconds, 0 for "no rule".
  virtual HRESULT GetDomainPasswordPolicy(BSTR domain, LONG* min_length, LONG* max_age,
                                          LONG* min_age, LONG* history_length) = 0;
  // `age`: seconds since the account's password was last changed.
  virtual HRESULT GetAccountPasswordInfo(BSTR user, BSTR domain, LONG* never_expires,
                                         DATE* last_changed, LONG* age) = 0;
};
