// The root interfaces of the object model. Interfaces are abstract structs with no data and no
// virtual destructor; the order of their methods is their slot order. Each carries its IID as
// a static constant, so QueryInterface tables and ComPtr can name it from the type.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/types.h"

// Declares the IID of an interface inside its struct.
#define GATRIX_IID(l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
  static constexpr IID kIID = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}

template <typename Interface>
constexpr const IID& IidOf() {
  return Interface::kIID;
}

struct IUnknown {
  GATRIX_IID(0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
  virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
};
inline constexpr const IID& IID_IUnknown = IUnknown::kIID;

struct IClassFactory : IUnknown {
  GATRIX_IID(0x00000001, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;
};
inline constexpr const IID& IID_IClassFactory = IClassFactory::kIID;

// Class context flags of CoCreateInstance; only in-process servers exist here.
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
inline constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC | CLSCTX_LOCAL_SERVER;
