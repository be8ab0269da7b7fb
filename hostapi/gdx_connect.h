// The host's login object: who is logged in, to which server, and the login options that the
// data set's settings hand back to the host at check-in. Answered by GdxLocal.
#pragma once

#include "platform/automation/bstr.h"
#include "platform/com/unknown.h"

// Login states: 0 and 1 not logged in, 2 logged in with a server connection, 3 logged in
// without one.
inline constexpr LONG kGdxLoggedOut = 0;
inline constexpr LONG kGdxLoginPending = 1;
inline constexpr LONG kGdxLoggedInOnline = 2;
inline constexpr LONG kGdxLoggedInOffline = 3;

// The class of the host's local service object.
inline constexpr CLSID CLSID_GdxLocal = {
    0xE136B831, 0xF76D, 0x11D0, {0xA3, 0xDF, 0x00, 0xC0, 0xF0, 0x14, 0x7F, 0x2A}};

struct IGdxConnect : IUnknown {
  GATRIX_IID(0x1E60A209, 0x0990, 0x42AB, 0x83, 0x6C, 0x5B, 0x52, 0xF7, 0xE3, 0xC1, 0x93);
  // Every string output is a new BSTR (null when the host has none); the caller frees them.
  virtual HRESULT GetLoginState(LONG* state, BSTR* user, BSTR* server, BSTR* server_alias) = 0;
};

struct IGdxConnectSettings : IUnknown {
  GATRIX_IID(0xB6802196, 0x9F19, 0x4A04, 0x86, 0xCC, 0xDD, 0x45, 0xDE, 0xB8, 0x5A, 0xDD);
  // provider: "" for the own password check, "NTLM" for Windows authentication; the two flags
  // are 1 or 0.
  virtual HRESULT SetLoginOptions(BSTR provider, LONG auto_login,
                                  LONG clear_previous_user_name) = 0;
  virtual HRESULT GetLoginOptions(BSTR* provider, LONG* auto_login,
                                  LONG* clear_previous_user_name) = 0;
};
