// IDispatch: late-bound access to an object's properties and methods by dispatch id.
#pragma once

#include "platform/automation/variant.h"
#include "platform/system/locale.h"

// Only pointers to ITypeInfo appear here, so the type is declared but not defined.
struct ITypeInfo;

// The call kinds are separate bits so a caller can combine them; one that cannot tell a method
// from a property passes DISPATCH_METHOD | DISPATCH_PROPERTYGET.
inline constexpr WORD DISPATCH_METHOD = 0x1;
inline constexpr WORD DISPATCH_PROPERTYGET = 0x2;
inline constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
inline constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr DISPID DISPID_VALUE = 0;
// A property put receives its new value as the single named argument with this dispid.
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

// Arguments arrive in reverse order: rgvarg[cArgs - 1] is the first.
struct DISPPARAMS {
  VARIANTARG* rgvarg;
  // One dispid for each of the cNamedArgs named arguments.
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  void* pvReserved;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*);
  HRESULT scode;
};

struct IDispatch : IUnknown {
  GATRIX_IID(0x00020400, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
  virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                DISPID* ids) = 0;
  // result and arg_error may be null; on a failed conversion, arg_error gets the rgvarg index of
  // the argument.
  virtual HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO* exception, UINT* arg_error) = 0;
};
inline constexpr const IID& IID_IDispatch = IDispatch::kIID;
