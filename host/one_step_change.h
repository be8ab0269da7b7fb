// The host's own way to change an item that nobody holds in one step: the command line's
// commands that change a project's or a library part's item through an extension object use it
// so that a crash leaves the old or the new checked-in document and never a forgotten hold.
// Not for extensions: they take the check-out as a person would.
#pragma once

#include "platform/automation/bstr.h"
#include "platform/com/unknown.h"

struct IGdxOneStepChange : IUnknown {
  GATRIX_IID(0x9C7AEF5A, 0xF5B2, 0x4E3E, 0x98, 0x66, 0x30, 0xBC, 0x2D, 0x0B, 0x47, 0x3B);
  // S_OK: until EndOneStepChange the item is this process's own (check-out state 1) without a
  // recorded hold, and every commit becomes its checked-in document. S_FALSE: the current user
  // already holds it here. STG_E_ACCESSDENIED while anyone else holds it.
  virtual HRESULT BeginOneStepChange(BSTR folder, BSTR name) = 0;
  virtual HRESULT EndOneStepChange(BSTR folder, BSTR name) = 0;
};
