// What a host extension implements so that the host can start and stop it: framework mode with
// the framework sink, or stand-alone mode with only GdxLocal. The host's extension list shuts
// its extensions down through these before it lets them go.
#pragma once

#include "platform/com/unknown.h"

struct HWND__;
using wireHWND = HWND__*;

struct IGdxExtension : IUnknown {
  GATRIX_IID(0x6907DCE2, 0x9FA7, 0x4547, 0x8B, 0x1B, 0x99, 0xE4, 0x5C, 0x64, 0xA6, 0x0C);
  virtual HRESULT Initialize(IUnknown* framework_sink, IUnknown* extensions, LONG tab_id,
                             wireHWND window) = 0;
  virtual HRESULT Initialize2() = 0;
  virtual HRESULT Shutdown() = 0;
};

struct IGdxExtensionNoTQ : IUnknown {
  GATRIX_IID(0x4A06220E, 0xC641, 0x401F, 0x9C, 0x8A, 0xED, 0x67, 0x0C, 0x65, 0xC2, 0x66);
  virtual HRESULT Initialize(IUnknown* gdx_local) = 0;
  virtual HRESULT Initialize2() = 0;
  virtual HRESULT Shutdown() = 0;
};
