// IPerPropertyBrowsing: the drop-down lists of predefined values that an object offers for its
// properties (text and cookie pairs, both arrays from the task allocator).
#pragma once

#include "platform/automation/variant.h"

struct CALPOLESTR {
  ULONG cElems;
  LPOLESTR* pElems;
};

struct CADWORD {
  ULONG cElems;
  DWORD* pElems;
};

struct IPerPropertyBrowsing : IUnknown {
  GATRIX_IID(0x376BD3AA, 0x3845, 0x101B, 0x84, 0xED, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13);
  virtual HRESULT GetDisplayString(DISPID id, BSTR* text) = 0;
  virtual HRESULT MapPropertyToPage(DISPID id, CLSID* page) = 0;
  virtual HRESULT GetPredefinedStrings(DISPID id, CALPOLESTR* strings, CADWORD* cookies) = 0;
  virtual HRESULT GetPredefinedValue(DISPID id, DWORD cookie, VARIANT* value) = 0;
};
