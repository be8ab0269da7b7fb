// The host's running-instance object: which instance of a product runs on this machine now.
// Callers create it in process, bring it up to date and read the instance's name and id.
#pragma once

#include "platform/automation/bstr.h"
#include "platform/com/unknown.h"

inline constexpr CLSID CLSID_GdxRunningInstance = {
    0xCC756CD2, 0x4649, 0x11D1, {0x87, 0xEC, 0x00, 0xC0, 0xF0, 0x14, 0x9A, 0xC8}};

// Operations are numbered as in IGdxStorage (IUnknown's are 0 to 2): callers rely on Refresh
// being operation 17 and GetRunningInstance 18, so the slots before them are kept free.
struct IGdxRunningInstance : IUnknown {
  GATRIX_IID(0xB94CA3A0, 0x064F, 0x11D2, 0xBD, 0x99, 0x00, 0x60, 0x08, 0x2A, 0xE1, 0xA0);
  // Free slots; each answers E_NOTIMPL.
  virtual HRESULT Reserved3() = 0;
  virtual HRESULT Reserved4() = 0;
  virtual HRESULT Reserved5() = 0;
  virtual HRESULT Reserved6() = 0;
  virtual HRESULT Reserved7() = 0;
  virtual HRESULT Reserved8() = 0;
  virtual HRESULT Reserved9() = 0;
  virtual HRESULT Reserved10() = 0;
  virtual HRESULT Reserved11() = 0;
  virtual HRESULT Reserved12() = 0;
  virtual HRESULT Reserved13() = 0;
  virtual HRESULT Reserved14() = 0;
  virtual HRESULT Reserved15() = 0;
  virtual HRESULT Reserved16() = 0;
  // S_OK once the object knows which instance runs.
  virtual HRESULT Refresh() = 0;  // operation 17
  // The running instance's name (the caller frees it) and id.
  virtual HRESULT GetRunningInstance(BSTR* name, LONG* id) = 0;  // operation 18
};
